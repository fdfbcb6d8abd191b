// PurchaseManager_UI: keeps the buttons of an unlock offer panel in step with what is already
// unlocked (everything, all levels, all players, no adverts). The panel's type picks what it checks
// when it wakes; the video offers call UnlockEverythingPopup again after a grant. The buttons' click
// handlers are set in the scene.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Singleton.h"
#include "engine/serial/Codec.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace game {

// Which offer a panel shows; scene files give the number.
enum class ItemType : int {
    UnlockEverything = 0,
    UnlockAllLevels = 1,
    UnlockAllPlayers = 2,
};

class PurchaseManager_UI : public hr::Component {
public:
    // The last panel to wake; missing once it is destroyed.
    static hr::Ref<PurchaseManager_UI> Instance() { return instance_.Get(); }

    // --- settings, in declared order -------------------------------------------------------------
    ItemType UIType = ItemType::UnlockEverything;
    std::vector<hr::Ref<hr::Button>> b_UnlockEverything;
    hr::Ref<hr::Button> b_UnlockAllModes;                  // not used
    std::vector<hr::Ref<hr::Button>> btn_UnlockAllLevels;  // one per mode, by mode index
    hr::Ref<hr::Button> btn_UnlockAllLevels_Ad;
    hr::Ref<hr::Button> b_UnlockAllPlayers;  // optional
    hr::Ref<hr::Button> b_UnlockAllPlayers_Ad;
    std::vector<hr::Ref<hr::Button>> b_RemoveAds;
    hr::Ref<hr::Image> i_UnlockEverything;  // the unlock-everything panel; optional
    hr::Ref<hr::Image> i_UnlockAllModes;    // not used
    hr::Ref<hr::Image> i_UnlockAllLevels;   // not used
    hr::Ref<hr::Image> i_UnlockAllPlayer;   // not used

    // The everything offer: its panel shown and its buttons live until everything is unlocked; the
    // level, player and remove-ads buttons follow their own flags.
    void UnlockEverythingPopup();
    // The all-levels buttons: all off once every level is open, else the selected mode's by its own state.
    void UnlockLevelsPopup();
    void UnlockPlayerPopup();
    void CheckRemoveAds();

    void Awake() override;
    void OnDestroy() override;

private:
    static inline hr::Singleton<PurchaseManager_UI> instance_;
};

}  // namespace game

namespace hr {
template <>
struct EnumNames<game::ItemType> {
    static constexpr const char* kind = "unlock offer type";
    static constexpr const char* names[] = {"unlock everything", "unlock all levels", "unlock all players"};
};
}  // namespace hr
