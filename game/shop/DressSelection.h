// DressSelection: the wardrobe inside a level. While the player stands in its trigger volume the
// action button offers it; a tap stops her at the wardrobe and opens the panel of dress cards, each
// with a price, a coin button and a video button (which pulses while the dress is not owned). An
// owned dress is chosen for free. Once a dress is chosen, an optional fade covers the change of
// clothes, the panel closes, play comes back, the next checkpoint appears and the wardrobe removes
// itself. A dress is owned when the saved key named for it holds 1; "DressKeys" is the dress worn.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/player/Player.h"

namespace game {

// One card of the panel.
struct Dress {
    hr::Ref<hr::Text> priceText;
    int dressPrice = 0;  // coins
    hr::Ref<hr::Button> buyWithCoins;
    hr::Ref<hr::Button> buyWithVideo;  // carries the pulse (ScaleTween)
};

class DressSelection : public hr::Component {
public:
    hr::Ref<hr::GameObject> nextCheckpoint;
    bool joyStickoff = false;                    // leave the joystick off at the end
    hr::Ref<hr::Button> actionButton;            // shown while the player stands in the volume
    const hr::Sprite* actionSprite = nullptr;    // its face
    const hr::AudioClip* actionSound = nullptr;  // not used
    hr::Ref<hr::GameObject> PositionSeter;       // optional: her place at the wardrobe
    bool positionset = false;
    bool rotationset = false;
    hr::Ref<hr::GameObject> cameraPosition;   // optional: the camera's place
    hr::Ref<hr::GameObject> NewFader;         // optional: a fade object that covers the change
    bool afterFade = false;                   // re-dress the teacher under a fade
    hr::Ref<hr::Image> dressSelection;        // the panel
    const hr::Sprite* buyImage = nullptr;     // coin button face of a dress not owned
    const hr::Sprite* selectImage = nullptr;  // and of one owned
    std::vector<Dress> dresses;
    std::vector<hr::Ref<hr::GameObject>> itemsToEnable;
    std::vector<hr::Ref<hr::GameObject>> itemsToDisable;
    hr::Ref<hr::GameObject> player;  // the one who walked in
    int selectedIndex = 0;
    hr::Ref<Player> playerTexture;       // the teacher's avatar, found when the component starts
    std::vector<std::string> Dresskeys;  // saved-key names, parallel to `dresses`

    // A card's coin button: an owned dress is worn at once; another is bought when the coins reach
    // its price (else the not-enough-coins popup).
    void BoughtWithCoins(int index);
    // A card's video button: the level flow controller's dress video.
    void BoughtWithVideo(int index);
    // The dress video was watched: the selected dress is owned and worn.
    void DressVideoBought();
    void DressBoughtSuccess();
    // The counter opens.
    void Action();
    // itemsToEnable on, then itemsToDisable off.
    void EnableDisable();

    void Start() override;
    void OnTriggerEnter(hr::Collider& other) override;
    void OnTriggerExit(hr::Collider& other) override;

private:
    hr::Task Chosen();
    // The card at `index`, or null (reported) when the panel has none there.
    Dress* Card(int index);
    // Its saved-key name, or null (reported) when `Dresskeys` has none for it.
    const std::string* KeyOf(int index);
    bool Owned(int index);
    // Saves the dress as owned and worn; false (with the popup) when the store refused.
    bool Own(int index);
    void Redress();

    std::uint64_t actionListener_ = 0;
};

}  // namespace game
