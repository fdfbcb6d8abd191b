// MainMenuManager: the hub after the splash. It shows the coin balance, opens the play, settings,
// store and exit screens, pays the free-coins video, and runs the daily-reward calendar: a row of
// reward buttons of which only the next uncollected day can be pressed, once per calendar day, with a
// video that pays the collected amount once more.
//
// The calendar keeps the day of the year of the next reward in "NextDay" and, beside it, the year that
// day belongs to in "NextDayYear", so a reward collected on 31 December opens again on 1 January. A
// "NextDay" saved without its year is compared by day of the year alone, as it always was.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Singleton.h"
#include "engine/platform/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

// One day of the calendar: its button and the coins it pays.
struct Rewards {
    hr::Ref<hr::Button> rewardButton;
    int rewardAmount = 0;
};

class MainMenuManager : public hr::Component {
public:
    // The running main menu; set when it starts, missing once it is destroyed.
    static hr::Ref<MainMenuManager> Instance() { return instance_.Get(); }

    // --- settings, in declared order -------------------------------------------------------------
    hr::Ref<hr::Canvas> mainCanvas;
    hr::Ref<hr::Canvas> unlockCanvas;  // carries the unlock popups (PurchaseManager_UI)
    hr::Ref<hr::Image> mainPanel;
    hr::Ref<hr::Image> storePanel;
    hr::Ref<hr::Image> settingPanel;
    hr::Ref<hr::Image> exitPanel;
    hr::Ref<hr::Image> rewardsPanel;
    hr::Ref<hr::Image> successPanel;  // its child text carries the reward message
    const hr::AudioClip* RewardPickClip = nullptr;
    std::vector<Rewards> rewards;          // the calendar, day 0 first; its length is the cycle
    hr::Ref<hr::Image> videoWatchedPopup;  // its first child shows the outcome sprite
    hr::Ref<hr::Text> videoWatchedText;
    const hr::Sprite* videoNotAvailable = nullptr;
    const hr::Sprite* videoWatched = nullptr;
    hr::Ref<hr::Image> coinsBar;  // its child text shows the balance

    // --- run-time state ------------------------------------------------------------------------------
    int Today = 0;    // today's day of the year
    int NextDay = 0;  // the saved first day of the next reward

    // --- buttons ---------------------------------------------------------------------------------------
    // Through the advert-loading overlay to the character selection.
    void PlayLevel();
    // Through the advert-loading overlay to the garage.
    void OpenGarage();
    void OpenSetting();
    void CloseSetting();
    void OpenExit();
    void CloseExit();
    void Quit();
    void OpenStore();
    void CloseStore();
    // Click only: no link is opened.
    void RateUS();
    void MoreGames();
    void Privacy();
    void ShowCoins();
    void HideCoins();
    void UpdateCoins();
    // Closes the unlock-everything offer.
    void HideUnlockEverything();
    // The free-coins video.
    void VideoWatch();
    // The video that pays the last daily reward once more.
    void DoubleCoins();
    void HideVideoWatch();
    void RewardsCollected();

    // --- the calendar ----------------------------------------------------------------------------------
    // Opens the calendar with the next day's button pressable, unless today's reward was taken.
    void RewardsCheck();
    // Pays day `dayToGet` and moves the calendar on to the next calendar day.
    void CollectReward(int dayToGet);

    // --- video outcomes --------------------------------------------------------------------------------
    void VideoWatched();
    void DoubledCoins();
    void VideoNotAvailable();

    void Start() override;
    void OnDestroy() override;
    void DumpRuntime(nlohmann::json& out) const override;

private:
    static inline hr::Singleton<MainMenuManager> instance_;
    // Whether the calendar still waits for the saved next day.
    bool WaitingForNextDay(const hr::LocalDate& today) const;
    // The message popup with an outcome sprite and a text.
    void ShowOutcome(const hr::Sprite* sprite, std::string message);
    void SetPanelActive(const hr::Ref<hr::Image>& panel, bool active);

    std::optional<hr::LocalDate> today_;  // the date the calendar was checked on
    std::optional<int> nextDayYear_;      // the saved year of NextDay, when there is one
};

}  // namespace game
