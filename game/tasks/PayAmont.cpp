/*
 * Offers two ways to pay that meet in Paid, which shows the chosen means and closes the choice.
 * Start switches the game's GUI off through the game manager, if there is one. A payment that
 * fails leaves the object active with a message, so the player can try again or pay the other way.
 */
#include "game/tasks/PayAmont.h"

#include "engine/serial/Registry.h"
#include "game/ads/WatchVideo.h"
#include "game/data/SavedData.h"
#include "game/level/GameManager.h"
#include "game/presentation/SoundManager.h"

namespace game {
namespace {

const hr::TypeRegistration<PayAmont> kPayAmont("PayAmont", [](hr::TypeBuilder<PayAmont>& t) {
    t.Field("CardCheckPoint", &PayAmont::CardCheckPoint);
    t.Field("DollarCheckPoint", &PayAmont::DollarCheckPoint);
    t.Field("Card", &PayAmont::Card);
    t.Field("Dollar", &PayAmont::Dollar);
    t.Field("InfoText", &PayAmont::InfoText);
    t.Operation("Pay_With_Coins", &PayAmont::Pay_With_Coins);
    t.Operation("Pay_With_WatchVideo", &PayAmont::Pay_With_WatchVideo);
});

void Click() {
    PlayButtonClick();
}

}  // namespace

void PayAmont::Start() {
    if (GameManager* gm = GameManager::Instance().Get()) gm->GuiOff();
}

void PayAmont::Pay_With_Coins() {
    Click();
    // A balance of 4999 stops here with nothing deducted; 5000 goes on to the deduction, which can
    // itself fail.
    if (SavedData::TotalCoins() < kPrice) {
        InfoText->SetText("Not enogh coins watch video to buy");
        return;
    }
    // Nothing is handed over for a payment the store did not keep.
    if (!SavedData::DeductCoins(kPrice)) {
        InfoText->SetText("The payment could not be saved. Try again later.");
        return;
    }
    Paid(Card.Get(), CardCheckPoint.Get());
}

void PayAmont::Pay_With_WatchVideo() {
    Click();
    // The callbacks hold a Ref and test it before use, so one that runs after this component is
    // destroyed does nothing.
    hr::Ref<PayAmont> self(this);
    WatchVideo::WatchRewardedVideo(
        [self] {
            if (self) self->Paid(self->Dollar.Get(), self->DollarCheckPoint.Get());
        },
        [self] {
            if (self) self->InfoText->SetText("Video Not available Please try again later");
        });
}

void PayAmont::Paid(hr::GameObject* means, hr::GameObject* checkpoint) {
    if (means) means->SetActive(true);
    if (checkpoint) checkpoint->SetActive(true);
    // Closes the choice by deactivating the component's own object, which is done last, after the
    // means and checkpoint are shown.
    GetGameObject().SetActive(false);
}

}  // namespace game
