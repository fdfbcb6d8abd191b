// LevelSelectionManager: the level-selection scene. Lists the levels of a mode as a scrollable row of
// buttons in three states from the mode's saved progress p: open (levels 0..p, playable), skip (level
// p + 1, opened by a rewarded video) and locked. Choosing an open level stores the selection and goes
// through the loading screen. It also offers the free-coins video, a counter of videos towards
// unlocking all levels, and the way back to the character selection.
//
// Building a row replaces its buttons' run-time click handlers, so selecting a mode again never makes
// one tap run twice. Only the selected mode's row is shown (the scroll view around its buttons). A mode
// that is not available shows `notAvailable`; a locked one is offered for a rewarded video. After the
// unlock-all grant the row on screen is built again, so its levels open at once.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"

namespace game {

class LevelSelectionManager : public hr::Component {
public:
    // One mode's row: its button, the row's scrollbar and one button per level index. A level button's
    // first child is the onboarding hint; it may carry a scale tween (pulses on the furthest open level).
    struct Mode {
        hr::Ref<hr::Button> modeButton;
        hr::Ref<hr::Scrollbar> levelsScrollBar;
        std::vector<hr::Ref<hr::Button>> levelButtons;
    };

    // --- settings, in declared order -------------------------------------------------------------
    hr::Ref<hr::GameObject> coinsBar;      // its child text shows the balance
    hr::Ref<hr::Image> videoWatchedPopup;  // its first child shows the outcome sprite
    hr::Ref<hr::Text> videoWatchedText;
    const hr::Sprite* videoNotAvailable = nullptr;
    const hr::Sprite* videoWatched = nullptr;
    hr::Ref<hr::Text> UnlcokLevels;  // "{videos} / {required}" towards unlocking all levels
    hr::Ref<hr::Image> notAvailable;
    std::vector<Mode> modes;                // by mode index, as in the configuration
    int TotalVideoLevels = 0;               // videos needed to unlock all levels
    hr::Ref<hr::Button> i_UnlockAllLevels;  // the unlock-all offer, hidden once all is unlocked

    // --- run-time state ------------------------------------------------------------------------------
    int selectedModeIndex = -1;

    // Selects a mode and builds its level row; called with 0 at start.
    void SelectMode(int index);
    // Plays open level `index` of the selected mode (through the loading screen).
    void SelectLevel(int index);
    void UpdateCoins();
    // Back to the character selection through the advert-loading overlay.
    void BackToInapp();
    void VideoWatch();
    void VideoWatched();
    void VideoNotAvailable();
    void HideVideoWatch();
    void HideNotAvailable();
    // One more video towards unlocking all levels.
    void UnlockAllLevels();
    void HideUnlockLevels();

    void Start() override;
    void DumpRuntime(nlohmann::json& out) const override;

private:
    void BuildRow(int index);
    void ShowRow(int index);
    // The skip video of level `level` of mode `mode`.
    void SkipLevel(int mode, int level);
    void SetUnlockLabel(int videos);
    void ShowOutcome(const hr::Sprite* sprite, std::string message);

    bool loading_ = false;  // a level was chosen; later taps wait for the scene change
};

}  // namespace game
