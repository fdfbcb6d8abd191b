/*
 * Runs the character selection screen around the shop component, which it looks up in Start. It
 * keeps the coin balance current, leads back to the main menu, and offers two rewarded videos, one
 * paying coins and one unlocking the item the shop previews. Each video is started with a success
 * method and a shared failure method, and the outcomes end in the same popup. Rewards are reported
 * as given only after the save has been confirmed.
 */
#include "game/frontend/PlayerSelectionManager.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/serial/Registry.h"
#include "game/ads/WatchVideo.h"
#include "game/data/GameData.h"
#include "game/data/SavedData.h"
#include "game/frontend/AdLoad.h"
#include "game/frontend/FrontEndPieces.h"
#include "game/frontend/MessagePopup.h"
#include "game/presentation/SoundManager.h"
#include "game/shop/PlayerCustomization.h"

namespace game {
namespace {

const hr::TypeRegistration<PlayerSelectionManager> kPlayerSelectionManager(
    "PlayerSelectionManager", [](hr::TypeBuilder<PlayerSelectionManager>& t) {
        t.Field("player", &PlayerSelectionManager::player);
        t.Field("playerSelectionPanel", &PlayerSelectionManager::playerSelectionPanel);
        t.Field("coinsBar", &PlayerSelectionManager::coinsBar);
        t.Field("exitButton", &PlayerSelectionManager::exitButton);
        t.Field("select_", &PlayerSelectionManager::select_);
        t.Field("start", &PlayerSelectionManager::start);
        t.Field("buy", &PlayerSelectionManager::buy);
        t.Field("videoWatchedPopup", &PlayerSelectionManager::videoWatchedPopup);
        t.Field("videoWatchedText", &PlayerSelectionManager::videoWatchedText);
        t.Field("videoNotAvailble", &PlayerSelectionManager::videoNotAvailble);
        t.Field("videoWatched", &PlayerSelectionManager::videoWatched);
        t.Field("notEnoughCoins", &PlayerSelectionManager::notEnoughCoins);
        t.Field("confirmPurchase", &PlayerSelectionManager::confirmPurchase);
        t.Operation("GoHome", &PlayerSelectionManager::GoHome);
        t.Operation("VideoWatch", &PlayerSelectionManager::VideoWatch);
        t.Operation("BuyWatchVideo", &PlayerSelectionManager::BuyWatchVideo);
        t.Operation("VideoWatched", &PlayerSelectionManager::VideoWatched);
        t.Operation("VideoWatchedBuy", &PlayerSelectionManager::VideoWatchedBuy);
        t.Operation("VideoNotAvailable", &PlayerSelectionManager::VideoNotAvailable);
        t.Operation("NotEnoughCoins", &PlayerSelectionManager::NotEnoughCoins);
        t.Operation("HideVideoWatch", &PlayerSelectionManager::HideVideoWatch);
        t.Operation("ConfirmPurchase", &PlayerSelectionManager::ConfirmPurchase);
        t.Operation("HideConfirmPurchase", &PlayerSelectionManager::HideConfirmPurchase);
    });

void SetActive(const hr::Ref<hr::Image>& image, bool active) {
    if (hr::Image* i = image.Get()) i->GetGameObject().SetActive(active);
}

}  // namespace

void PlayerSelectionManager::Start() {
    hr::Ref<PlayerSelectionManager> self = this;
    exitButton->onClick.AddListener([self] {
        if (PlayerSelectionManager* manager = self.Get()) manager->GoHome();
    });
    playerCustomization = GetEngine().FindObjectOfType<PlayerCustomization>(true);
    // Without a shop the screen still works for coins and for going home; only the unlock video
    // has nothing to act on.
    if (!playerCustomization)
        hr::Log::Errorf("{}: PlayerSelectionManager finds no PlayerCustomization in the scene",
                        GetGameObject().Path());
}

void PlayerSelectionManager::Update() {
    // Rewritten every frame, so purchases in the shop show at once.
    SetCoinsText(coinsBar.Get(), SavedData::TotalCoins());
}

void PlayerSelectionManager::GoHome() {
    if (SoundManager* sound = SoundManager::Instance().Get()) PlayOneShot(sound->ClickSound());
    hr::Ref<PlayerSelectionManager> self = this;
    // The action may run after a panel has been shown, so it holds a handle and looks the manager
    // up again instead of capturing this.
    AdLoad::ShowPanelOrRun(
        [self] {
            PlayerSelectionManager* manager = self.Get();
            if (!manager) return;
            // The shop has to finish before the scene is replaced, while it can still be reached.
            // A missing shop doesn't keep the player from leaving.
            if (PlayerCustomization* shop = manager->playerCustomization.Get()) shop->FinishCustomization();
            manager->GetEngine().LoadScene(GameData::SceneNames().mainMenu);
        },
        true);
}

void PlayerSelectionManager::VideoWatch() {
    WatchVideo::WatchRewardedVideo(this, &PlayerSelectionManager::VideoWatched,
                                   &PlayerSelectionManager::VideoNotAvailable);
}

// Differs from VideoWatch only in the success method: this one unlocks the previewed item instead
// of paying coins.
void PlayerSelectionManager::BuyWatchVideo() {
    WatchVideo::WatchRewardedVideo(this, &PlayerSelectionManager::VideoWatchedBuy,
                                   &PlayerSelectionManager::VideoNotAvailable);
}

// The popup itself must be set, because it is passed on as a reference; the text line may be
// missing.
void PlayerSelectionManager::ShowPopup(const hr::Sprite* outcome, const std::string& message) {
    ShowMessagePopup(*videoWatchedPopup, outcome, videoWatchedText.Get(), message);
}

void PlayerSelectionManager::VideoWatched() {
    // When the coins can't be stored, the popup shows the failure picture with its own message, so
    // the player isn't told of coins that the balance lacks.
    if (!SavedData::AddCoins(SavedData::FreeCoins)) {
        ShowPopup(videoNotAvailble, SavedData::CoinsNotSaved);
        return;
    }
    ShowPopup(videoWatched, "YOU GOT " + std::to_string(SavedData::FreeCoins) + " COINS.");
}

void PlayerSelectionManager::VideoWatchedBuy() {
    // The item is read from the shop when the video ends, not when it starts, so the one unlocked
    // is whatever is selected at that moment. With no shop or no selection nothing is unlocked and
    // no popup appears.
    PlayerCustomization* shop = playerCustomization.Get();
    if (!shop || !shop->HasSelectedTexture()) {
        hr::Log::Errorf("{}: the shop previews no item for the video to unlock", GetGameObject().Path());
        return;
    }
    Player& character = *shop->player;
    character.BuyTexture(shop->selectedTextureType, shop->selectedTextureIndex);
    // The popup says unlocked only once the store holds it.
    if (!character.IsTextureUnlocked(shop->selectedTextureType, shop->selectedTextureIndex)) {
        // BuyTexture's result is checked by asking the character again. If the item is still
        // locked, the player sees the same popup as for an unavailable video, and the item is not
        // equipped.
        hr::Log::Errorf("{}: the {} item {} could not be saved as unlocked", GetGameObject().Path(),
                        TextureTypeName(shop->selectedTextureType), shop->selectedTextureIndex);
        VideoNotAvailable();
        return;
    }
    ShowPopup(videoWatched, "YOU HAVE UNLOCKED THIS ITEM.");
    // Equipping comes last, on the path where the unlock has been confirmed.
    shop->EquipCurrentTexture();
}

void PlayerSelectionManager::VideoNotAvailable() {
    ShowPopup(videoNotAvailble, "TRY AGAIN LATER.");
}

void PlayerSelectionManager::NotEnoughCoins() {
    ShowPopup(notEnoughCoins, "SORRY! YOU DON'T HAVE ENOUGH COINS FOR THIS PURCHASE.");
}

void PlayerSelectionManager::HideVideoWatch() {
    HideMessagePopup(videoWatchedPopup.Get());
}

// Only opens the question panel; nothing is bought or paid here.
void PlayerSelectionManager::ConfirmPurchase() {
    SetActive(confirmPurchase, true);
}

void PlayerSelectionManager::HideConfirmPurchase() {
    SetActive(confirmPurchase, false);
}

}  // namespace game
