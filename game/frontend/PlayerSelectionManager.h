// PlayerSelectionManager: the frame of the character-selection scene around the customization shop —
// the live coin display, the home button, the purchase confirmation panel, the rewarded-video message
// popup, the free-coins video and the unlock-by-video of the item being previewed.
//
// The shop (PlayerCustomization) reads the confirm-button faces `select_`, `start` and `buy` from it
// and calls its dialog operations; it calls back into the shop to put the saved outfit on again when
// the player goes home and to equip an item a video has unlocked.
#pragma once

#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/player/Player.h"

namespace game {

class PlayerCustomization;

class PlayerSelectionManager : public hr::Component {
public:
    // --- settings, in declared order ---------------------------------------------------------------
    hr::Ref<Player> player;  // the showcase character
    hr::Ref<hr::GameObject> playerSelectionPanel;
    hr::Ref<hr::GameObject> coinsBar;  // its child text shows the balance, every frame
    hr::Ref<hr::Button> exitButton;    // home; GoHome is added to it at start
    // Faces of the shop's confirm button: equip, continue, buy.
    const hr::Sprite* select_ = nullptr;
    const hr::Sprite* start = nullptr;
    const hr::Sprite* buy = nullptr;
    // The message popup: its first child shows one of the outcome pictures.
    hr::Ref<hr::Image> videoWatchedPopup;
    hr::Ref<hr::Text> videoWatchedText;
    const hr::Sprite* videoNotAvailble = nullptr;
    const hr::Sprite* videoWatched = nullptr;
    const hr::Sprite* notEnoughCoins = nullptr;
    hr::Ref<hr::Image> confirmPurchase;  // asks to confirm a coin purchase; its yes button is the shop's
    // Run time: the scene's customization shop, found at start.
    hr::Ref<PlayerCustomization> playerCustomization;

    // --- operations ----------------------------------------------------------------------------------
    // Click; the advert-loading panel, then the saved outfit back on and the main menu.
    void GoHome();
    // The free-coins video.
    void VideoWatch();
    // The shop's video buy: a rewarded video that unlocks the previewed item.
    void BuyWatchVideo();
    void VideoWatched();
    // The previewed item is bought for nothing and equipped.
    void VideoWatchedBuy();
    void VideoNotAvailable();
    void NotEnoughCoins();
    void HideVideoWatch();
    void ConfirmPurchase();
    void HideConfirmPurchase();

    void Start() override;
    void Update() override;

private:
    void ShowPopup(const hr::Sprite* outcome, const std::string& message);
};

}  // namespace game
