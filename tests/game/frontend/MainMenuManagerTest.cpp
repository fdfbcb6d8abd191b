/*
 * Builds a main menu in code and checks the daily reward calendar, the rewarded videos and the
 * panels. Enter sets a date and starts a new menu, while the store carries over, so several calls
 * play out a run of days. The calendar rests on three saved values: NextDay and NextDayYear say
 * when the next reward is due, and CollectedDay says which button is next. Collecting pays the
 * amount, moves these values on and opens the success panel, from which a video can pay the same
 * amount again.
 */
#include "game/frontend/MainMenuManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/KeyValueStore.h"
#include "engine/platform/Application.h"
#include "game/data/SavedData.h"
#include "tests/game/frontend/MenusTestSupport.h"

using game::MainMenuManager;

namespace {

// The index is the calendar day. The amounts all differ, so a balance shows which day was paid.
constexpr int kAmounts[] = {100, 200, 300, 400, 500, 600, 700};

// The main menu built in code: a seven-day calendar, the success panel with its message, the coin bar
// and the message popup. Enter(date) starts a new menu on that day, as each entry into the scene does.
class MainMenuManagerTest : public menustest::MenusTest {
protected:
    // The old menu is destroyed at once, so that it does not exist beside the new one. Pointers
    // from an earlier call are dead afterwards.
    MainMenuManager* Enter(const std::string& ymd) {
        if (root) engine.DestroyImmediate(root);
        // Set before the menu's first frame, in which the date is compared with the saved day.
        SetDate(ymd);
        root = Object("Menu");
        menu = root->AddComponent<MainMenuManager>();
        hr::Image* bar = Panel("CoinsBar", root, true);
        coins = Label("Coins", &bar->GetGameObject());
        menu->coinsBar = bar;
        menu->rewardsPanel = Panel("Rewards", root);
        for (int amount : kAmounts) {
            hr::Button* b = Button("Day", &menu->rewardsPanel->GetGameObject());
            menu->rewards.push_back({b, amount});
        }
        menu->successPanel = Panel("Success", root);
        successText = Label("Message", &menu->successPanel->GetGameObject());
        hr::Button* collect = Button("Collect", &menu->successPanel->GetGameObject());
        // A second text below the success panel, there to show that writing the message leaves
        // button labels alone.
        collectLabel = Label("Label", &collect->GetGameObject());
        collectLabel->text = "No, thanks";
        menu->videoWatchedPopup = Popup(root, popupText);
        menu->videoWatchedText = popupText;
        menu->videoWatched = &watchedSprite;
        menu->videoNotAvailable = &notAvailableSprite;
        // The component starts in this frame, so the bar, the calendar and the popup must be wired
        // up before it.
        Frames(1);
        return menu;
    }
    bool CalendarOpen() const { return menu->rewardsPanel->GetGameObject().ActiveSelf(); }
    // The days whose button can be pressed.
    std::vector<int> Pressable() const {
        std::vector<int> out;
        for (std::size_t i = 0; i < menu->rewards.size(); ++i)
            if (menu->rewards[i].rewardButton->CanClick()) out.push_back(static_cast<int>(i));
        return out;
    }
    // Expects exactly one day to be open and presses its real button, so the listener bound to it
    // is tested along with the payment.
    void Collect() {
        std::vector<int> days = Pressable();
        ASSERT_EQ(days.size(), 1u);
        menu->rewards[static_cast<std::size_t>(days[0])].rewardButton->Click();
    }
    // A missing key reads as -100, a value apart from 0 and from the damaged -3 used below.
    int Saved(const char* key) const { return engine.Store().GetInt(key, -100); }

    hr::GameObject* root = nullptr;
    MainMenuManager* menu = nullptr;
    hr::Text* coins = nullptr;
    hr::Text* successText = nullptr;
    hr::Text* collectLabel = nullptr;  // a button's label on the success panel
    hr::Text* popupText = nullptr;
};

TEST_F(MainMenuManagerTest, TheFirstStartEverOpensDayZeroAndCollectingPaysIt) {
    Enter("2026-04-10");  // day 100
    EXPECT_EQ(MainMenuManager::Instance().Get(), menu);
    // The first start makes today the due day: 31 + 28 + 31 + 10 = 100.
    EXPECT_EQ(Saved("NextDay"), 100);
    EXPECT_EQ(Saved("NextDayYear"), 2026);
    EXPECT_EQ(coins->text, "0");
    ASSERT_TRUE(CalendarOpen());
    EXPECT_EQ(Pressable(), std::vector<int>{0});

    Collect();
    EXPECT_EQ(game::SavedData::TotalCoins(), 100);
    // The amount is kept on its own as well, and DoubleCoins pays it a second time: 100 + 100 =
    // 200.
    EXPECT_EQ(game::SavedData::GiftCoins(), 100);
    EXPECT_EQ(coins->text, "100");
    EXPECT_EQ(successText->text, "You got 100 coins.");
    EXPECT_EQ(collectLabel->text, "No, thanks") << "the panel's buttons keep their labels";
    EXPECT_TRUE(menu->successPanel->GetGameObject().ActiveSelf());
    EXPECT_FALSE(CalendarOpen());
    // The due day moves one on and so does the button index, from 0 to 1.
    EXPECT_EQ(Saved("NextDay"), 101);
    EXPECT_EQ(Saved("NextDayYear"), 2026);
    EXPECT_EQ(Saved("CollectedDay"), 1);

    // The doubling video pays the collected amount once more and closes the success panel.
    Video(hr::RewardedOutcome::Earn, [&] { menu->DoubleCoins(); });
    EXPECT_EQ(game::SavedData::TotalCoins(), 200);
    EXPECT_FALSE(menu->successPanel->GetGameObject().ActiveSelf());
    EXPECT_EQ(popupText->text, "You daily reward have been double.");
    EXPECT_EQ(PopupSprite(menu->videoWatchedPopup.Get()), &watchedSprite);
    EXPECT_FALSE(menu->coinsBar->GetGameObject().ActiveSelf()) << "the coins hide while a video plays";
    menu->HideVideoWatch();
    EXPECT_FALSE(menu->videoWatchedPopup->GetGameObject().ActiveSelf());
    EXPECT_TRUE(menu->coinsBar->GetGameObject().ActiveSelf());
}

// Which entries open the calendar, and on which day, after a collection (or a saved state) on a date.
TEST_F(MainMenuManagerTest, TheNextRewardOpensOnTheNextCalendarDay) {
    struct Case {
        const char* what;
        const char* collectOn;        // empty: the saved state below instead of a collection
        int savedNextDay, savedYear;  // savedYear 0: no year saved
        std::vector<std::pair<const char*, bool>> entries;  // date, calendar open
    };
    // The dates are chosen around day numbers. 31 December 2026 is day 365, so the next reward
    // falls in a new year; 29 February 2028 is day 60. 1 June 2026 is day 152 and 1 March 2027 is
    // day 60, so the year has to be compared before the day. Without a saved year only the number
    // counts: day 5 is less than 101 and stays closed.
    const Case cases[] = {
        {"day 100 then 100 and 101", "2026-04-10", 0, 0, {{"2026-04-10", false}, {"2026-04-11", true}}},
        {"a missed day", "2026-04-10", 0, 0, {{"2026-04-15", true}}},
        {"31 December", "2026-12-31", 0, 0, {{"2026-12-31", false}, {"2027-01-01", true}}},
        {"31 December of a leap year", "2028-12-31", 0, 0, {{"2028-12-31", false}, {"2029-01-01", true}}},
        {"28 February of a leap year", "2028-02-28", 0, 0, {{"2028-02-28", false}, {"2028-02-29", true}}},
        {"a year later still opens", "2026-06-01", 0, 0, {{"2027-03-01", true}}},
        {"NextDay without its year: day of the year only",
         "",
         101,
         0,
         {{"2026-04-10", false}, {"2026-04-11", true}, {"2027-01-05", false}}},
        {"NextDay 366 without its year blocks the new year", "", 366, 0, {{"2027-01-01", false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A due day left by the previous case would decide this one, so the store is emptied.
        engine.Store().DeleteAll();
        if (*c.collectOn) {
            Enter(c.collectOn);
            Collect();
        } else {
            engine.Store().SetInt("NextDay", c.savedNextDay);
            if (c.savedYear) engine.Store().SetInt("NextDayYear", c.savedYear);
        }
        for (const auto& [date, open] : c.entries) {
            // Looking does not collect, so the saved values are the same for each date of a case.
            Enter(date);
            EXPECT_EQ(CalendarOpen(), open) << date;
            if (open) {
                // After one collection button 1 is next, even when days were missed. The
                // saved-state cases set no CollectedDay and so begin at button 0.
                EXPECT_EQ(Pressable(), std::vector<int>{*c.collectOn ? 1 : 0}) << date;
            }
        }
    }
}

TEST_F(MainMenuManagerTest, TheCalendarWrapsAfterItsLastDay) {
    std::string days[] = {"2026-03-01", "2026-03-02", "2026-03-03", "2026-03-04",
                          "2026-03-05", "2026-03-06", "2026-03-07", "2026-03-08"};
    int paid = 0;
    for (int d = 0; d < 7; ++d) {
        Enter(days[d]);
        EXPECT_EQ(Pressable(), std::vector<int>{d});
        Collect();
        paid += kAmounts[d];
    }
    // 100 + 200 + ... + 700 = 2800, each day paid once.
    EXPECT_EQ(game::SavedData::TotalCoins(), paid);
    // After the last collection the index stands one past the final button; the next entry brings
    // it back to 0.
    EXPECT_EQ(Saved("CollectedDay"), 7);
    Enter(days[7]);
    EXPECT_EQ(Saved("CollectedDay"), 0);
    EXPECT_EQ(Pressable(), std::vector<int>{0});
}

TEST_F(MainMenuManagerTest, DamagedCalendarValuesAreReportedAndStartOver) {
    engine.Store().SetString("NextDay", "tomorrow");
    engine.Store().SetInt("CollectedDay", -3);
    Enter("2026-05-01");
    // A value of the wrong type is reported and replaced by today, just as on a first start: 31 +
    // 28 + 31 + 30 + 1 = 121.
    EXPECT_TRUE(hr::Log::Contains("saved \"NextDay\" is not an integer"));
    EXPECT_EQ(Saved("NextDay"), 121);
    // -3 is no valid button index, so the calendar starts again from its first day.
    EXPECT_EQ(Saved("CollectedDay"), 0);
    EXPECT_EQ(Pressable(), std::vector<int>{0});

    menu->CollectReward(9);  // a bound argument past the calendar
    // Valid days are 0 to 6, so 9 is reported and pays nothing.
    EXPECT_EQ(game::SavedData::TotalCoins(), 0);
    EXPECT_TRUE(hr::Log::Contains("CollectReward(9)"));
}

TEST_F(MainMenuManagerTest, VideoOutcomesPayOnlyWhenEarned) {
    Enter("2026-04-10");
    Video(hr::RewardedOutcome::Earn, [&] { menu->VideoWatch(); });
    EXPECT_EQ(game::SavedData::TotalCoins(), 1000);
    EXPECT_EQ(coins->text, "1000");
    EXPECT_EQ(popupText->text, "You got 1000 coins.");
    // Closed here so that the popup check after the next video shows whether that video opened it.
    menu->HideVideoWatch();

    // A video closed early pays nothing and says nothing, so the popup stays shut.
    Video(hr::RewardedOutcome::Close, [&] { menu->VideoWatch(); });
    EXPECT_EQ(game::SavedData::TotalCoins(), 1000);
    EXPECT_FALSE(menu->videoWatchedPopup->GetGameObject().ActiveSelf());

    // With no video to show, the balance stays the same, but the player is told so, with a
    // different sprite.
    NoVideo([&] { menu->VideoWatch(); });
    EXPECT_EQ(game::SavedData::TotalCoins(), 1000);
    EXPECT_EQ(popupText->text, "Try again later.");
    EXPECT_EQ(PopupSprite(menu->videoWatchedPopup.Get()), &notAvailableSprite);
}

TEST_F(MainMenuManagerTest, PanelsAndQuit) {
    Enter("2026-04-10");
    // Enter leaves these three panels unset, and the menu has already started, so each method must
    // look at its panel when it is called.
    menu->exitPanel = Panel("Exit", root);
    menu->storePanel = Panel("Store", root);
    menu->settingPanel = Panel("Setting", root);
    menu->OpenExit();
    EXPECT_TRUE(menu->exitPanel->GetGameObject().ActiveSelf());
    // The coin bar gives way to the exit and setting panels and returns when they close.
    EXPECT_FALSE(menu->coinsBar->GetGameObject().ActiveSelf());
    menu->CloseExit();
    EXPECT_FALSE(menu->exitPanel->GetGameObject().ActiveSelf());
    EXPECT_TRUE(menu->coinsBar->GetGameObject().ActiveSelf());
    menu->OpenStore();
    EXPECT_TRUE(menu->storePanel->GetGameObject().ActiveSelf());
    menu->CloseStore();
    EXPECT_FALSE(menu->storePanel->GetGameObject().ActiveSelf());
    menu->OpenSetting();  // without the advert-loading overlay it opens at once
    EXPECT_TRUE(menu->settingPanel->GetGameObject().ActiveSelf());
    EXPECT_FALSE(menu->coinsBar->GetGameObject().ActiveSelf());
    menu->CloseSetting();
    EXPECT_TRUE(menu->coinsBar->GetGameObject().ActiveSelf());
    menu->RateUS();
    menu->MoreGames();
    menu->Privacy();
    // None of the three calls above opens an address in this setup.
    EXPECT_TRUE(hr::Application::Of(engine).OpenedURLs().empty());
    menu->Quit();
    // Quitting shows up as a recorded request, so the test process keeps running.
    EXPECT_TRUE(hr::Application::Of(engine).QuitRequested());
}

}  // namespace
