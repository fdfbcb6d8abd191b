/*
 * Switches offer buttons on or off from the saved unlock flags, where 1 means owned. Awake
 * registers the panel as the current instance and runs the one check that fits UIType. Nothing
 * polls afterwards, so code that changes a flag has to call the matching method again, as AdsWatch
 * does after a grant. The methods read the flags afresh and write only button and panel state, so
 * they can be repeated.
 */
#include "game/ads/PurchaseManager_UI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/serial/Registry.h"
#include "game/data/SavedData.h"
#include "game/frontend/FrontEndPieces.h"

namespace game {
namespace {

const hr::TypeRegistration<PurchaseManager_UI> kPurchaseManager_UI("PurchaseManager_UI", [](auto& t) {
    t.Field("UIType", &PurchaseManager_UI::UIType);
    t.Field("b_UnlockEverything", &PurchaseManager_UI::b_UnlockEverything);
    t.Field("b_UnlockAllModes", &PurchaseManager_UI::b_UnlockAllModes);
    t.Field("btn_UnlockAllLevels", &PurchaseManager_UI::btn_UnlockAllLevels);
    t.Field("btn_UnlockAllLevels_Ad", &PurchaseManager_UI::btn_UnlockAllLevels_Ad);
    t.Field("b_UnlockAllPlayers", &PurchaseManager_UI::b_UnlockAllPlayers);
    t.Field("b_UnlockAllPlayers_Ad", &PurchaseManager_UI::b_UnlockAllPlayers_Ad);
    t.Field("b_RemoveAds", &PurchaseManager_UI::b_RemoveAds);
    t.Field("i_UnlockEverything", &PurchaseManager_UI::i_UnlockEverything);
    t.Field("i_UnlockAllModes", &PurchaseManager_UI::i_UnlockAllModes);
    t.Field("i_UnlockAllLevels", &PurchaseManager_UI::i_UnlockAllLevels);
    t.Field("i_UnlockAllPlayer", &PurchaseManager_UI::i_UnlockAllPlayer);
    t.Operation("UnlockEverythingPopup", &PurchaseManager_UI::UnlockEverythingPopup);
    t.Operation("UnlockLevelsPopup", &PurchaseManager_UI::UnlockLevelsPopup);
    t.Operation("UnlockPlayerPopup", &PurchaseManager_UI::UnlockPlayerPopup);
    t.Operation("CheckRemoveAds", &PurchaseManager_UI::CheckRemoveAds);
});

void SetAllInteractable(const std::vector<hr::Ref<hr::Button>>& buttons, bool interactable) {
    for (const hr::Ref<hr::Button>& b : buttons)
        SetInteractable(b, interactable);
}

}  // namespace

void PurchaseManager_UI::Awake() {
    instance_.ReplaceOnWake(*this);
    // There is no default: a number outside the enum leaves the buttons as the scene set them.
    switch (UIType) {
        case ItemType::UnlockEverything:
            UnlockEverythingPopup();
            break;
        case ItemType::UnlockAllLevels:
            UnlockLevelsPopup();
            break;
        case ItemType::UnlockAllPlayers:
            UnlockPlayerPopup();
            break;
    }
}

void PurchaseManager_UI::OnDestroy() {
    instance_.Release(*this);
}

void PurchaseManager_UI::UnlockEverythingPopup() {
    const bool everything = SavedData::UnlockEveryThing() == 1;
    if (everything) {
        SetAllInteractable(b_UnlockEverything, false);
        SetInteractable(b_UnlockAllPlayers, false);
    } else {
        if (hr::Image* panel = i_UnlockEverything.Get()) panel->GetGameObject().SetActive(true);
        SetAllInteractable(b_UnlockEverything, true);
        // Tests that the button is assigned; without it, its _Ad partner is left alone as well.
        if (b_UnlockAllPlayers) {
            SetInteractable(b_UnlockAllPlayers, true);
            SetInteractable(b_UnlockAllPlayers_Ad, true);
        }
    }
    // Switches the buttons of all modes together by the all-levels flag, whereas UnlockLevelsPopup
    // treats the selected mode on its own.
    SetAllInteractable(btn_UnlockAllLevels, SavedData::UnlockAllLevels() != 1);
    CheckRemoveAds();
    // Has the last word over both branches above. With everything at 0 but all players at 1, the
    // branch turns the button on and this line turns it off again.
    SetInteractable(b_UnlockAllPlayers, !everything && SavedData::UnlockAllPlayer() != 1);
}

void PurchaseManager_UI::UnlockLevelsPopup() {
    // Returning here also keeps the mode lookup, and its error line, out of the case where no
    // button is needed.
    if (SavedData::UnlockAllLevels() == 1) {
        SetInteractable(btn_UnlockAllLevels_Ad, false);
        SetAllInteractable(btn_UnlockAllLevels, false);
        return;
    }
    const int mode = SavedData::SelectedModeIndex();
    // The list is indexed by mode, so with three buttons modes 0 to 2 pass, and -1 or 3 is logged
    // and changes nothing.
    if (mode < 0 || static_cast<std::size_t>(mode) >= btn_UnlockAllLevels.size()) {
        hr::Log::Errorf("{}: no unlock-levels button for the selected mode {} (there are {}); ignored",
                        GetGameObject().Path(), mode, btn_UnlockAllLevels.size());
        return;
    }
    // The other modes' buttons keep the state they had.
    SetInteractable(btn_UnlockAllLevels[static_cast<std::size_t>(mode)], !SavedData::IsLevelsUnlocked(mode));
}

void PurchaseManager_UI::UnlockPlayerPopup() {
    // The everything flag needs no test here for video grants, because AdsWatch writes the
    // all-players flag along with it.
    SetInteractable(b_UnlockAllPlayers, SavedData::UnlockAllPlayer() != 1);
}

void PurchaseManager_UI::CheckRemoveAds() {
    SetAllInteractable(b_RemoveAds, SavedData::RemoveAds() != 1);
}

}  // namespace game
