// PickDropitem: one pick-up-and-put-down at a spot. While the player stands in its trigger volume its
// pick button shows; the press takes the joystick, optionally swings the camera right and then left, shows
// the carried item gliding to its place while the player (and optionally a second character) plays the
// pick animation, then shows the item in its final place and hands on to Next. Once.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"
#include "engine/ui/Button.h"

namespace game {

class PickDropitem : public hr::Component {
public:
    hr::Ref<hr::GameObject> Next;              // activated at the end
    const hr::Sprite* ButtonSprite = nullptr;  // shown on the pick button
    hr::Ref<hr::GameObject> PickedItem;        // the item as carried; glides onto DropItem
    hr::Ref<hr::GameObject> DropItem;          // the item in its final place
    bool Pick = false;                         // the carried item is gliding
    std::string anim;                          // the player's state while picking
    float DelayOnOff = 0.0f;                   // seconds the item is carried
    float ExtraDelay = 0.0f;                   // not used
    hr::Ref<hr::Button> pickButn;
    bool Right = false;  // swing the camera right first
    bool left = false;   // then left
    bool OtherPlayerAnimaton = false;
    hr::Ref<hr::GameObject> otherPlayer;
    std::string Animatin;                    // the state otherPlayer plays
    hr::Ref<hr::GameObject> PlayerRotation;  // optional: the player turns to its rotation

    // The pick button: takes the controls and starts Picking. Acts once, for a player in the volume.
    void PickOrDropItem();

    void Start() override;
    void Update() override;
    void OnTriggerStay(hr::Collider& other) override;
    void OnTriggerExit(hr::Collider& other) override;
    void OnDestroy() override;
    // {"playerInside", "picking"}.
    void DumpRuntime(nlohmann::json& out) const override;

private:
    hr::Task Picking();
    void ShowButton(bool shown);

    bool playerInside_ = false;
    bool picking_ = false;
    std::uint64_t clickListener_ = 0;
};

}  // namespace game
