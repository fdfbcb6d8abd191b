/*
 * Handles the main menu's buttons, its coin counter and the daily reward calendar. Start fills the
 * counter and runs RewardsCheck, which decides from three saved integers whether a reward is due
 * and arms a single button for it. That button leads to CollectReward, which pays, reports, and
 * moves the saved day on. The amount stays in SavedData as the gift, so DoubledCoins can pay it a
 * second time after a video. Hiding and showing the counter is split between the methods that open
 * a panel and those that close it.
 */
#include "game/frontend/MainMenuManager.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/serial/Registry.h"
#include "game/ads/PurchaseManager_UI.h"
#include "game/ads/WatchVideo.h"
#include "game/data/GameData.h"
#include "game/data/SavedData.h"
#include "game/frontend/AdLoad.h"
#include "game/frontend/FrontEndPieces.h"
#include "game/frontend/MessagePopup.h"
#include "game/presentation/SoundManager.h"

namespace game {
namespace {

const hr::TypeRegistration<Rewards> kRewards("Rewards", [](auto& t) {
    t.Field("rewardButton", &Rewards::rewardButton);
    t.Field("rewardAmount", &Rewards::rewardAmount);
});

const hr::TypeRegistration<MainMenuManager> kMainMenuManager("MainMenuManager", [](auto& t) {
    t.Field("mainCanvas", &MainMenuManager::mainCanvas);
    t.Field("unlockCanvas", &MainMenuManager::unlockCanvas);
    t.Field("mainPanel", &MainMenuManager::mainPanel);
    t.Field("storePanel", &MainMenuManager::storePanel);
    t.Field("settingPanel", &MainMenuManager::settingPanel);
    t.Field("exitPanel", &MainMenuManager::exitPanel);
    t.Field("rewardsPanel", &MainMenuManager::rewardsPanel);
    t.Field("successPanel", &MainMenuManager::successPanel);
    t.Field("RewardPickClip", &MainMenuManager::RewardPickClip);
    t.Field("rewards", &MainMenuManager::rewards);
    t.Field("videoWatchedPopup", &MainMenuManager::videoWatchedPopup);
    t.Field("videoWatchedText", &MainMenuManager::videoWatchedText);
    t.Field("videoNotAvailable", &MainMenuManager::videoNotAvailable);
    t.Field("videoWatched", &MainMenuManager::videoWatched);
    t.Field("coinsBar", &MainMenuManager::coinsBar);

    t.Operation("PlayLevel", &MainMenuManager::PlayLevel);
    t.Operation("OpenGarage", &MainMenuManager::OpenGarage);
    t.Operation("OpenSetting", &MainMenuManager::OpenSetting);
    t.Operation("CloseSetting", &MainMenuManager::CloseSetting);
    t.Operation("OpenExit", &MainMenuManager::OpenExit);
    t.Operation("CloseExit", &MainMenuManager::CloseExit);
    t.Operation("Quit", &MainMenuManager::Quit);
    t.Operation("OpenStore", &MainMenuManager::OpenStore);
    t.Operation("CloseStore", &MainMenuManager::CloseStore);
    t.Operation("RateUS", &MainMenuManager::RateUS);
    t.Operation("MoreGames", &MainMenuManager::MoreGames);
    t.Operation("Privacy", &MainMenuManager::Privacy);
    t.Operation("ShowCoins", &MainMenuManager::ShowCoins);
    t.Operation("HideCoins", &MainMenuManager::HideCoins);
    t.Operation("UpdateCoins", &MainMenuManager::UpdateCoins);
    t.Operation("HideUnlockEverything", &MainMenuManager::HideUnlockEverything);
    t.Operation("VideoWatch", &MainMenuManager::VideoWatch);
    t.Operation("DoubleCoins", &MainMenuManager::DoubleCoins);
    t.Operation("HideVideoWatch", &MainMenuManager::HideVideoWatch);
    t.Operation("RewardsCollected", &MainMenuManager::RewardsCollected);
    t.Operation("RewardsCheck", &MainMenuManager::RewardsCheck);
    t.Operation("CollectReward", &MainMenuManager::CollectReward);
    t.Operation("VideoWatched", &MainMenuManager::VideoWatched);
    t.Operation("DoubledCoins", &MainMenuManager::DoubledCoins);
    t.Operation("VideoNotAvailable", &MainMenuManager::VideoNotAvailable);
});

// Rewards taken in the current round, which is also the index of the next one: 0 means the first
// entry is still to come.
constexpr const char* kCollectedDay = "CollectedDay";
constexpr const char* kNextDay = "NextDay";
constexpr const char* kNextDayYear = "NextDayYear";  // the year NextDay belongs to
constexpr const char* kReader = "MainMenuManager";

// The calendar day after `day`.
hr::LocalDate DayAfter(const hr::LocalDate& day) {
    // Each step relies on FromYmd giving nothing for a date that does not exist. From 31 January,
    // day 32 fails and the first of month 2 is taken; from 31 December, month 13 fails as well and
    // the first day of the next year is taken.
    if (auto next = hr::LocalDate::FromYmd(day.year, day.month, day.day + 1)) return *next;
    if (auto next = hr::LocalDate::FromYmd(day.year, day.month + 1, 1)) return *next;
    if (auto next = hr::LocalDate::FromYmd(day.year + 1, 1, 1)) return *next;
    return day;  // 9999-12-31: the calendar cannot move past the end of dates
}

void SetInt(const char* key, int value) {
    // Without an engine the value is dropped, just as SavedInt then reads the key as missing.
    if (hr::Engine* engine = hr::Engine::Current()) engine->Store().SetInt(key, value);
}

}  // namespace

void MainMenuManager::Start() {
    // Paired with the Release in OnDestroy.
    instance_.ReplaceOnWake(*this);
    // The AdLoad overlay is timed by game time, so a scale of 0 left by an earlier scene would
    // keep the play and settings buttons from finishing.
    GetEngine().time.timeScale = 1.0f;
    UpdateCoins();
    RewardsCheck();
}

void MainMenuManager::OnDestroy() {
    instance_.Release(*this);
}

// --- buttons ---------------------------------------------------------------------------------------

void MainMenuManager::PlayLevel() {
    PlayButtonClick();
    AdLoad::ShowPanelThenLoad(GameData::SceneNames().playerSelection);
}

void MainMenuManager::OpenGarage() {
    PlayButtonClick();
    AdLoad::ShowPanelThenLoad(GameData::SceneNames().garage);
}

void MainMenuManager::OpenSetting() {
    PlayButtonClick();
    hr::Ref<MainMenuManager> self = this;
    // The panel opens when the overlay's phases are over, or at once without an overlay. The coin
    // counter is hidden in the same step, so it stays until the panel replaces it. The false lets
    // the overlay hide itself afterwards, since no scene change follows.
    AdLoad::ShowPanelOrRun(
        [self] {
            if (MainMenuManager* menu = self.Get()) {
                menu->HideCoins();
                menu->SetPanelActive(menu->settingPanel, true);
            }
        },
        false);
}

void MainMenuManager::CloseSetting() {
    PlayButtonClick();
    ShowCoins();
    SetPanelActive(settingPanel, false);
}

void MainMenuManager::OpenExit() {
    PlayButtonClick();
    HideCoins();
    SetPanelActive(exitPanel, true);
}

void MainMenuManager::CloseExit() {
    PlayButtonClick();
    ShowCoins();
    SetPanelActive(exitPanel, false);
}

void MainMenuManager::Quit() {
    PlayButtonClick();
    hr::Application::Quit();
}

void MainMenuManager::OpenStore() {
    // Unlike the settings and exit panels, the store leaves the coin counter showing, so
    // CloseStore has nothing to restore.
    PlayButtonClick();
    SetPanelActive(storePanel, true);
}

void MainMenuManager::CloseStore() {
    PlayButtonClick();
    SetPanelActive(storePanel, false);
}

void MainMenuManager::RateUS() {
    PlayButtonClick();
}

void MainMenuManager::MoreGames() {
    PlayButtonClick();
}

void MainMenuManager::Privacy() {
    PlayButtonClick();
}

void MainMenuManager::ShowCoins() {
    SetPanelActive(coinsBar, true);
}

void MainMenuManager::HideCoins() {
    SetPanelActive(coinsBar, false);
}

void MainMenuManager::UpdateCoins() {
    if (hr::Image* bar = coinsBar.Get()) SetCoinsText(&bar->GetGameObject(), SavedData::TotalCoins());
}

void MainMenuManager::HideUnlockEverything() {
    PlayButtonClick();
    ShowCoins();
    // The main canvas is switched off, the unlock panel is hidden, and the canvas is switched on
    // again. The last step does not depend on the panel having been found, so the menu cannot stay
    // hidden when there is none.
    hr::Canvas* canvas = mainCanvas.Get();
    if (canvas) canvas->GetGameObject().SetActive(false);
    if (hr::Canvas* unlock = unlockCanvas.Get())
        if (auto* popups = unlock->GetGameObject().GetComponentInChildren<PurchaseManager_UI>(true))
            if (hr::Image* panel = popups->i_UnlockEverything.Get()) panel->GetGameObject().SetActive(false);
    if (canvas) canvas->GetGameObject().SetActive(true);
}

void MainMenuManager::VideoWatch() {
    // The counter stays hidden through the video and the outcome popup; HideVideoWatch, which
    // closes that popup, brings it back. This holds for DoubleCoins as well.
    HideCoins();
    WatchVideo::WatchRewardedVideo(this, &MainMenuManager::VideoWatched, &MainMenuManager::VideoNotAvailable);
}

void MainMenuManager::DoubleCoins() {
    HideCoins();
    WatchVideo::WatchRewardedVideo(this, &MainMenuManager::DoubledCoins, &MainMenuManager::VideoNotAvailable);
}

void MainMenuManager::HideVideoWatch() {
    HideMessagePopup(videoWatchedPopup.Get());
    ShowCoins();
}

void MainMenuManager::RewardsCollected() {
    SetPanelActive(successPanel, false);
    ShowCoins();
}

// --- the calendar ----------------------------------------------------------------------------------

void MainMenuManager::RewardsCheck() {
    // Decides whether today's reward can be taken and arms its button. It may run again at any
    // time: it derives its state from the saved values and replaces the handlers on the buttons.
    const int days = static_cast<int>(rewards.size());
    // 1. Past the last entry (or damaged), the calendar starts over.
    int c = SavedInt(kCollectedDay, kReader).value_or(0);
    if (c < 0) hr::Log::Errorf("{}: saved \"{}\" is {}; the calendar starts over", kReader, kCollectedDay, c);
    // With 7 entries, a saved 7 means the round is complete and is written back as 0. The value is
    // read again further down, so that the reset is seen.
    if (c >= days || c < 0) SetInt(kCollectedDay, 0);

    // 2.-3. A first start can collect at once.
    const hr::LocalDate today = hr::Clock::Today();
    // CollectReward counts from this date, not from the moment of the press. A calendar opened
    // just before midnight and used just after it therefore opens the next reward on the day that
    // has just begun.
    today_ = today;
    std::optional<int> saved = SavedInt(kNextDay, kReader);
    // Saving today as the next day makes the comparison below come out as due, because only an
    // earlier day has to wait.
    if (!saved) {
        SetInt(kNextDay, today.dayOfYear);
        SetInt(kNextDayYear, today.year);
        saved = today.dayOfYear;
    }
    NextDay = *saved;
    // Stays empty when NextDay was saved without a year; WaitingForNextDay then compares day
    // numbers alone.
    nextDayYear_ = SavedInt(kNextDayYear, kReader);
    Today = today.dayOfYear;

    // 4. Today's reward was taken.
    if (WaitingForNextDay(today)) return;

    // 5. The next day's button is the only one to press.
    SetPanelActive(rewardsPanel, true);
    for (Rewards& day : rewards)
        if (hr::Button* b = day.rewardButton.Get()) {
            // All buttons are disabled before one is chosen, so the error returns below leave a
            // calendar in which nothing can be pressed.
            b->SetInteractable(false);
            b->onClick.RemoveAllListeners();  // a repeated check never stacks a second collection
        }
    c = SavedInt(kCollectedDay, kReader).value_or(0);
    // Also catches an empty calendar: with 0 entries the reset to 0 still gives an index outside
    // the list.
    if (c < 0 || c >= days) {
        hr::Log::Errorf("{}: the calendar has no day {} (it has {})", kReader, c, days);
        return;
    }
    hr::Button* button = rewards[static_cast<std::size_t>(c)].rewardButton.Get();
    if (!button) {
        hr::Log::Errorf("{}: day {} of the calendar has no button", kReader, c);
        return;
    }
    hr::Ref<MainMenuManager> self = this;
    // The handler keeps the index chosen now, so the press pays the entry this check has enabled.
    button->onClick.AddListener([self, c] {
        if (MainMenuManager* menu = self.Get()) menu->CollectReward(c);
    });
    button->SetInteractable(true);
}

// The year is compared before the day of the year, since the day number falls back to 1 at new
// year. With day 1 of the next year saved, day 366 of this year waits, although 366 is not less
// than 1, and day 1 of the next year does not.
bool MainMenuManager::WaitingForNextDay(const hr::LocalDate& today) const {
    if (nextDayYear_)
        return today.year < *nextDayYear_ || (today.year == *nextDayYear_ && today.dayOfYear < NextDay);
    return today.dayOfYear < NextDay;
}

// Pays one calendar entry, then reports it, and moves the calendar on only if the coins were
// added. The range check is needed because the method is also a registered operation and can be
// called with an index that RewardsCheck did not choose.
void MainMenuManager::CollectReward(int dayToGet) {
    if (dayToGet < 0 || static_cast<std::size_t>(dayToGet) >= rewards.size()) {
        hr::Log::Errorf("{}: CollectReward({}) with {} days in the calendar; ignored", kReader, dayToGet,
                        rewards.size());
        return;
    }
    // 1.-3. Pay it. A gift the store refused is not announced, and the day stays open for another try.
    SavedData::SetGiftCoins(rewards[static_cast<std::size_t>(dayToGet)].rewardAmount);
    // The gift is read back from SavedData, so the payment, the message and a later doubling use
    // the same number.
    const int gift = SavedData::GiftCoins();
    const bool paid = SavedData::AddCoins(gift);
    // The panel's own message: the texts on its children, not the labels of its buttons further down.
    if (hr::Image* panel = successPanel.Get())
        for (hr::GameObject* child : panel->GetGameObject().Children())
            for (hr::Text* t : child->GetComponents<hr::Text>())
                t->SetText(paid ? "You got " + std::to_string(gift) + " coins." : SavedData::CoinsNotSaved);
    UpdateCoins();
    // 4.
    PlayButtonClick();
    PlayClip(RewardPickClip);
    // 5. The next reward opens on the next calendar day.
    if (paid) {
        // Today's date is the fallback when no check has run on this object yet.
        const hr::LocalDate next = DayAfter(today_.value_or(hr::Clock::Today()));
        SetInt(kNextDay, next.dayOfYear);
        SetInt(kNextDayYear, next.year);
        // Adds to the saved count instead of using dayToGet. After the last of 7 entries it saves
        // 7, which the next RewardsCheck turns back into 0.
        SetInt(kCollectedDay, SavedInt(kCollectedDay, kReader).value_or(0) + 1);
    }
    // 6.
    SetPanelActive(successPanel, true);
    // The calendar closes after a refused payment too; as the saved day has not moved, a later
    // RewardsCheck offers the same entry again.
    SetPanelActive(rewardsPanel, false);
}

// --- video outcomes --------------------------------------------------------------------------------

void MainMenuManager::VideoWatched() {
    if (!SavedData::AddCoins(SavedData::FreeCoins)) {
        ShowOutcome(videoNotAvailable, SavedData::CoinsNotSaved);
        return;
    }
    UpdateCoins();
    ShowOutcome(videoWatched, "You got " + std::to_string(SavedData::FreeCoins) + " coins.");
}

void MainMenuManager::DoubledCoins() {
    // Adds the stored gift once more: a reward of 100 that was already paid comes to 200 in total.
    if (!SavedData::AddCoins(SavedData::GiftCoins())) {
        ShowOutcome(videoNotAvailable, SavedData::CoinsNotSaved);
        return;
    }
    UpdateCoins();
    // Closed only once the second payment is in; after a refusal the success panel stays as it
    // was.
    SetPanelActive(successPanel, false);
    ShowOutcome(videoWatched, "You daily reward have been double.");
}

void MainMenuManager::VideoNotAvailable() {
    ShowOutcome(videoNotAvailable, "Try again later.");
}

void MainMenuManager::ShowOutcome(const hr::Sprite* sprite, std::string message) {
    // Without a popup in the scene there is no message, and the coin changes made by the callers
    // stand.
    if (hr::Image* popup = videoWatchedPopup.Get())
        ShowMessagePopup(*popup, sprite, videoWatchedText.Get(), std::move(message));
}

void MainMenuManager::SetPanelActive(const hr::Ref<hr::Image>& panel, bool active) {
    if (hr::Image* image = panel.Get()) image->GetGameObject().SetActive(active);
}

void MainMenuManager::DumpRuntime(nlohmann::json& out) const {
    out["Today"] = Today;
    out["NextDay"] = NextDay;
    // Written as null when no year is saved, so a dump tells that apart from a real number.
    out["nextDayYear"] = nextDayYear_ ? nlohmann::json(*nextDayYear_) : nlohmann::json();
}

}  // namespace game
