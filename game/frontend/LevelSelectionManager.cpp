/*
 * Builds the level rows from saved progress and turns taps into saved selections, rewarded videos
 * or scene loads. Start selects mode 0; SelectMode filters out modes that cannot be shown, and
 * BuildRow gives each button its look and handler from the progress p. Video rewards write to
 * SavedData first and touch the screen only when the write succeeded, with ShowOutcome reporting
 * either result. Callbacks that outlive a call hold a handle to the component and do nothing once
 * it is gone.
 */
#include "game/frontend/LevelSelectionManager.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/serial/Registry.h"
#include "engine/ui/ScrollRect.h"
#include "game/ads/WatchVideo.h"
#include "game/data/GameData.h"
#include "game/data/SavedData.h"
#include "game/frontend/AdLoad.h"
#include "game/frontend/FrontEndPieces.h"
#include "game/frontend/MessagePopup.h"
#include "game/presentation/ScaleTween.h"
#include "game/presentation/SoundManager.h"

namespace game {
namespace {

using Mode = LevelSelectionManager::Mode;

const hr::TypeRegistration<Mode> kMode("Mode", [](auto& t) {
    t.Field("modeButton", &Mode::modeButton);
    t.Field("levelsScrollBar", &Mode::levelsScrollBar);
    t.Field("levelButtons", &Mode::levelButtons);
});

const hr::TypeRegistration<LevelSelectionManager> kLevelSelectionManager(
    "LevelSelectionManager", [](auto& t) {
        t.Field("coinsBar", &LevelSelectionManager::coinsBar);
        t.Field("videoWatchedPopup", &LevelSelectionManager::videoWatchedPopup);
        t.Field("videoWatchedText", &LevelSelectionManager::videoWatchedText);
        t.Field("videoNotAvailable", &LevelSelectionManager::videoNotAvailable);
        t.Field("videoWatched", &LevelSelectionManager::videoWatched);
        t.Field("UnlcokLevels", &LevelSelectionManager::UnlcokLevels);
        t.Field("notAvailable", &LevelSelectionManager::notAvailable);
        t.Field("modes", &LevelSelectionManager::modes);
        t.Field("TotalVideoLevels", &LevelSelectionManager::TotalVideoLevels);
        t.Field("i_UnlockAllLevels", &LevelSelectionManager::i_UnlockAllLevels);

        t.Operation("SelectMode", &LevelSelectionManager::SelectMode);
        t.Operation("SelectLevel", &LevelSelectionManager::SelectLevel);
        t.Operation("UpdateCoins", &LevelSelectionManager::UpdateCoins);
        t.Operation("BackToInapp", &LevelSelectionManager::BackToInapp);
        t.Operation("VideoWatch", &LevelSelectionManager::VideoWatch);
        t.Operation("VideoWatched", &LevelSelectionManager::VideoWatched);
        t.Operation("VideoNotAvailable", &LevelSelectionManager::VideoNotAvailable);
        t.Operation("HideVideoWatch", &LevelSelectionManager::HideVideoWatch);
        t.Operation("HideNotAvailable", &LevelSelectionManager::HideNotAvailable);
        t.Operation("UnlockAllLevels", &LevelSelectionManager::UnlockAllLevels);
        t.Operation("HideUnlockLevels", &LevelSelectionManager::HideUnlockLevels);
    });

constexpr const char* kTotalLevelsVideo = "TotalLevelsVideo";
constexpr const char* kReader = "LevelSelectionManager";
constexpr float kScrollAhead = 1.15f;  // the row scrolls a little past the current level

// The pulse on a level button: its scale tween, when it carries one.
void EnablePulse(hr::GameObject& button) {
    if (ScaleTween* pulse = button.GetComponent<ScaleTween>()) pulse->SetEnabled(true);
}

// Changes only the Image on the button's own object; a button without one keeps its look.
void SetFace(hr::Button& button, const hr::Sprite* sprite) {
    if (auto* image = button.GetGameObject().GetComponent<hr::Image>()) image->sprite = sprite;
}

}  // namespace

void LevelSelectionManager::Start() {
    // An earlier scene may have left the time scale at 0, and the AdLoad overlay behind the back
    // button would then never finish.
    GetEngine().time.timeScale = 1.0f;
    SetUnlockLabel(SavedInt(kTotalLevelsVideo, kReader).value_or(0));
    if (SavedData::UnlockAllLevels() == 1)
        if (hr::Button* offer = i_UnlockAllLevels.Get()) offer->GetGameObject().SetActive(false);
    UpdateCoins();
    SelectMode(0);
}

// The checks run from configuration to scene to save: the mode must exist, have a row in the
// scene, be available and be unlocked. Only then is a row built, so a refused choice leaves the
// row on screen and the saved selection unchanged.
void LevelSelectionManager::SelectMode(int index) {
    const GameModeData* mode = GameData::Mode(index);
    if (!mode) return;
    // BuildRow indexes modes without a check of its own, so a configuration with more modes than
    // the scene has to stop here.
    if (index >= static_cast<int>(modes.size())) {
        hr::Log::Errorf("{}: SelectMode({}) but the scene lists {} modes; ignored", GetGameObject().Path(),
                        index, modes.size());
        return;
    }
    if (!mode->isAvailable) {
        if (hr::Image* panel = notAvailable.Get()) panel->GetGameObject().SetActive(true);
        return;
    }
    if (!SavedData::IsModeUnlocked(index)) {
        // A locked mode opens for a rewarded video.
        hr::Ref<LevelSelectionManager> self = this;
        WatchVideo::WatchRewardedVideo(
            [self, index] {
                if (LevelSelectionManager* s = self.Get()) {
                    if (!SavedData::UnlockMode(index))
                        return s->ShowOutcome(s->videoNotAvailable, SavedData::UnlockNotSaved);
                    // Going through SelectMode again repeats the checks with the unlock now saved,
                    // and this time reaches BuildRow.
                    s->SelectMode(index);
                }
            },
            [self] {
                if (LevelSelectionManager* s = self.Get()) s->VideoNotAvailable();
            });
        return;
    }
    BuildRow(index);
}

// Expects an index that has passed SelectMode's checks; the other caller, UnlockAllLevels, passes
// selectedModeIndex, which is set only here.
void LevelSelectionManager::BuildRow(int index) {
    // 1.
    const GameModeData& m = *GameData::Mode(index);
    // The selection is stored before the level count is looked at, so a mode without levels still
    // becomes the selected one, though no row is shown for it.
    selectedModeIndex = index;
    SavedData::SetSelectedModeIndex(index);
    const int n = m.modeLevels;
    if (n <= 0) {
        hr::Log::Errorf("{}: mode {} has no levels", GetGameObject().Path(), index);
        return;
    }
    int p = SavedData::CurrentLevelsOfMode(index);
    // p is an index, so with 20 levels it may run from 0 to 19; a saved 25 is shown as 19. Only
    // the local value is corrected, the save is not written. The steps below rely on p lying in
    // this range.
    if (p < 0 || p >= n) {
        hr::Log::Errorf("{}: saved progress {} of mode \"{}\" lies outside its {} levels; shown as {}",
                        GetGameObject().Path(), p, m.modeName, n, std::clamp(p, 0, n - 1));
        p = std::clamp(p, 0, n - 1);
    }
    Mode& row = modes[static_cast<std::size_t>(index)];
    ShowRow(index);

    // 2. The row scrolls towards the current level (the bar clamps past its end).
    if (hr::Scrollbar* bar = row.levelsScrollBar.Get())
        bar->SetValue(static_cast<float>(p) / static_cast<float>(n) * kScrollAhead);

    // 3. Each level's state; its handlers are replaced, never added to.
    if (static_cast<int>(row.levelButtons.size()) < n)
        hr::Log::Errorf("{}: mode \"{}\" has {} levels but {} level buttons", GetGameObject().Path(),
                        m.modeName, n, row.levelButtons.size());
    // The handlers stay on the buttons after this call, so they hold a handle and plain indices
    // rather than references to the row or the mode data.
    hr::Ref<LevelSelectionManager> self = this;
    // Bounded by both counts: too few buttons leave the last levels without one, and surplus
    // buttons are not touched.
    for (int j = 0; j < n && j < static_cast<int>(row.levelButtons.size()); ++j) {
        hr::Button* b = row.levelButtons[static_cast<std::size_t>(j)].Get();
        if (!b) continue;
        if (SavedData::OnBoardingFinish() == 0 && j == 0)
            if (hr::GameObject* hint = b->GetGameObject().Child(0)) hint->SetActive(true);
        // Cleared before the state is chosen, so a button that was a skip button in an earlier
        // build does not keep its video handler when it becomes a playable one.
        b->onClick.RemoveAllListeners();
        // With p = 3, levels 0 to 3 start on a tap, level 4 offers the skip video, and levels 5
        // and up are locked. When p is the last index no j equals p + 1, so the row has no skip
        // button.
        if (j <= p) {
            SetFace(*b, m.LevelUnlockedSprite(j));
            b->onClick.AddListener([self, j] {
                if (LevelSelectionManager* s = self.Get()) s->SelectLevel(j);
            });
        } else if (j == p + 1) {
            b->SetInteractable(true);
            SetFace(*b, m.levelSkipSprite);
            b->onClick.AddListener([self, index, j] {
                if (LevelSelectionManager* s = self.Get()) s->SkipLevel(index, j);
            });
        } else {
            b->SetInteractable(false);
            SetFace(*b, m.levelLockedSprite);
        }
    }

    // 4. The furthest open level pulses.
    if (p < static_cast<int>(row.levelButtons.size()))
        if (hr::Button* furthest = row.levelButtons[static_cast<std::size_t>(p)].Get())
            EnablePulse(furthest->GetGameObject());
}

// The scroll view is found from the parent of a row's first button, so that button must sit inside
// it. A row with no buttons, an unset first button or no scroll view above it is passed over and
// keeps its active state.
void LevelSelectionManager::ShowRow(int index) {
    for (std::size_t k = 0; k < modes.size(); ++k) {
        if (modes[k].levelButtons.empty()) continue;
        hr::Button* first = modes[k].levelButtons.front().Get();
        hr::GameObject* parent = first ? first->GetGameObject().Parent() : nullptr;
        if (auto* view = parent ? parent->GetComponentInParent<hr::ScrollRect>() : nullptr)
            view->GetGameObject().SetActive(static_cast<int>(k) == index);
    }
}

// Level indices start at 0, so skipping level 4 passes 5 to UnlockLevels.
void LevelSelectionManager::SkipLevel(int mode, int level) {
    hr::Ref<LevelSelectionManager> self = this;
    WatchVideo::WatchRewardedVideo(
        [self, mode, level] {
            LevelSelectionManager* s = self.Get();
            if (!s) return;
            // A skip the store refused is said so; the row stays as it is.
            if (!SavedData::UnlockLevels(mode, level + 1))
                return s->ShowOutcome(s->videoNotAvailable, SavedData::UnlockNotSaved);
            // Loading the level-selection scene again lets a new Start read the saved progress,
            // instead of patching the buttons here.
            s->GetEngine().LoadScene(GameData::SceneNames().levelSelection);
        },
        [self] {
            if (LevelSelectionManager* s = self.Get()) s->VideoNotAvailable();
        });
}

void LevelSelectionManager::SelectLevel(int index) {
    // Stops a second tap from changing the saved level while the loading scene is already on its
    // way.
    if (loading_) return;
    const GameModeData* m = GameData::Mode(selectedModeIndex);
    if (!m) return;
    if (index < 0 || index >= m->modeLevels) {
        hr::Log::Errorf("{}: SelectLevel({}) in mode \"{}\" of {} levels; ignored", GetGameObject().Path(),
                        index, m->modeName, m->modeLevels);
        return;
    }
    // Saved before the load starts, because LoadingManager reads the selected level index to
    // decide on an interstitial.
    SavedData::SetSelectedLevelIndex(index);
    GetEngine().Store().SetString("SceneToLoad", m->sceneName);
    // The flag is set only when a load was really started; if none was, the buttons keep working.
    if (GetEngine().LoadSceneAsync(GameData::SceneNames().gameLoading)) loading_ = true;
}

void LevelSelectionManager::UpdateCoins() {
    SetCoinsText(coinsBar.Get(), SavedData::TotalCoins());
}

void LevelSelectionManager::BackToInapp() {
    // The sound is optional: without a SoundManager the scene change still goes ahead.
    if (SoundManager* sound = SoundManager::Instance().Get()) sound->FX_PlayOneShot(sound->ClickSound());
    AdLoad::ShowPanelThenLoad(GameData::SceneNames().playerSelection);
}

void LevelSelectionManager::VideoWatch() {
    WatchVideo::WatchRewardedVideo(this, &LevelSelectionManager::VideoWatched,
                                   &LevelSelectionManager::VideoNotAvailable);
}

void LevelSelectionManager::VideoWatched() {
    // The balance on screen is refreshed only after the coins were added; a refusal leaves the
    // counter alone and shows its own message.
    if (!SavedData::AddCoins(SavedData::FreeCoins))
        return ShowOutcome(videoNotAvailable, SavedData::CoinsNotSaved);
    UpdateCoins();
    ShowOutcome(videoWatched, "YOU GOT " + std::to_string(SavedData::FreeCoins) + " COINS.");
}

void LevelSelectionManager::VideoNotAvailable() {
    ShowOutcome(videoNotAvailable, "TRY AGAIN LATER.");
}

void LevelSelectionManager::ShowOutcome(const hr::Sprite* sprite, std::string message) {
    // Without a popup in the scene the message is dropped silently; the reward itself has already
    // been handled by the caller.
    if (hr::Image* popup = videoWatchedPopup.Get())
        ShowMessagePopup(*popup, sprite, videoWatchedText.Get(), std::move(message));
}

void LevelSelectionManager::HideVideoWatch() {
    HideMessagePopup(videoWatchedPopup.Get());
}

void LevelSelectionManager::HideNotAvailable() {
    if (hr::Image* panel = notAvailable.Get()) panel->GetGameObject().SetActive(false);
}

// Counts one watched video and grants the unlock when the count reaches TotalVideoLevels. With 3
// required and 1 saved, the reward saves 2 and the label reads "2 / 3"; with 2 saved, c becomes 3
// and the unlock is tried. If the store refuses it, the early return keeps the saved count at 2,
// so the next video tries again.
void LevelSelectionManager::UnlockAllLevels() {
    const int counted = SavedInt(kTotalLevelsVideo, kReader).value_or(0);  // read when the button is pressed
    hr::Ref<LevelSelectionManager> self = this;
    WatchVideo::WatchRewardedVideo(
        [self, counted] {
            LevelSelectionManager* s = self.Get();
            if (!s) return;
            const int c = counted + 1;
            if (c >= s->TotalVideoLevels) {
                // An unlock the store refused is said so, and the count waits for another try.
                if (!SavedData::UnlockAllModesAndLevels())
                    return s->ShowOutcome(s->videoNotAvailable, SavedData::UnlockNotSaved);
                s->ShowOutcome(s->videoWatched, "You have unlock all Levels; ");
                // This is also the handler of a button, so the click sound plays here too.
                s->HideUnlockLevels();
                // The row on screen shows its levels open at once (its handlers are replaced, not added).
                if (s->selectedModeIndex >= 0) s->BuildRow(s->selectedModeIndex);
            }
            // Reached both by an ordinary count and by a successful unlock, so the saved count and
            // the label stay in step.
            s->GetEngine().Store().SetInt(kTotalLevelsVideo, c);
            s->SetUnlockLabel(c);
        },
        [self] {
            if (LevelSelectionManager* s = self.Get()) s->VideoNotAvailable();
        });
}

void LevelSelectionManager::HideUnlockLevels() {
    PlayButtonClick();
    if (hr::Button* offer = i_UnlockAllLevels.Get()) offer->GetGameObject().SetActive(false);
}

void LevelSelectionManager::SetUnlockLabel(int videos) {
    if (hr::Text* label = UnlcokLevels.Get())
        label->SetText(std::to_string(videos) + " / " + std::to_string(TotalVideoLevels));
}

void LevelSelectionManager::DumpRuntime(nlohmann::json& out) const {
    // Reads -1 until a first row has been built.
    out["selectedModeIndex"] = selectedModeIndex;
}

}  // namespace game
