// PickTray: picks a tray up, or puts it down (DropTray), at its spot. The pick button (wired when the
// component starts) takes the joystick, optionally swings the camera right and then left, shows the
// tray gliding while the character's tray-carrying flags change, then switches its lists, shows the
// tray in its place and hands on to Next. Once.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"
#include "engine/ui/Button.h"

namespace game {

class PickTray : public hr::Component {
public:
    hr::Ref<hr::GameObject> Next;
    const hr::Sprite* ButtonSprite = nullptr;
    hr::Ref<hr::GameObject> Pickeditem;  // the tray as carried; glides onto DropItem
    hr::Ref<hr::GameObject> DropItem;
    std::vector<hr::Ref<hr::GameObject>> EnableObjects;
    std::vector<hr::Ref<hr::GameObject>> DisableObjects;
    bool DropTray = false;  // this is the putting-down step
    bool Right = false;     // camera moves
    bool Left = false;
    hr::Ref<hr::GameObject> Character;  // the player, recorded from the trigger volume
    bool TwoHands = false;              // held with two hands
    bool Pick = false;                  // the tray is gliding
    hr::Ref<hr::Button> pickButn;
    float DelayOnOff = 0.0f;  // seconds the tray is carried
    float ExtraDelay = 0.0f;  // not used

    // The pick button: starts the pick (or put-down), once.
    void PickDrop();
    void Enables();
    void Disables();

    void Start() override;
    void Update() override;
    void OnTriggerStay(hr::Collider& other) override;
    void OnTriggerExit(hr::Collider& other) override;
    void OnDestroy() override;

private:
    hr::Task PickDropRoutine();

    bool picking_ = false;
    std::uint64_t clickListener_ = 0;
};

}  // namespace game
