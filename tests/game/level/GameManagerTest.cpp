// The level flow controller in the shipped gameplay scene, started from chosen saved state.
#include "game/level/GameManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "apps/runner/ScriptRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/serial/Dump.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/GameData.h"
#include "game/data/SavedData.h"
#include "game/player/MainCamera.h"
#include "tests/support/RefusingStore.h"
#include "tests/support/ShippedRun.h"

namespace {

// The gameplay scene of one run.
struct Level {
    // Loads MainScene with `saved` in a fresh store.
    void Begin(const std::map<std::string, int>& saved) {
        // ASSERT leaves just this helper and not the test that called it, so callers working on
        // after a failed load must check HasFatalFailure themselves.
        std::string error;
        ASSERT_TRUE(hr::test::StartShippedScene(runner, "MainScene", saved, kDt, error)) << error;
    }
    // Begin, and run to the frozen instruction of the level.
    void Start(const std::map<std::string, int>& saved) {
        Begin(saved);
        runner.RunSeconds(4.0);
        gm = game::GameManager::Instance().Get();
        ASSERT_NE(gm, nullptr);
    }
    // OK on the instruction, then the level's last link: the result panel is up 2 s later.
    void Win() {
        // The instruction is confirmed first, as a player would, and then the level is completed.
        // The extra 0.05 s over the panel's 2 s is one step of kDt.
        gm->StartOk();
        gm->LevelComplete();
        runner.RunSeconds(2.05);
    }
    // -1 stands for a key that was not written; with a default of 0 it could not be told from a
    // stored 0.
    int Saved(const char* key) const { return engine.Store().GetInt(key, -1); }
    // The path has to exist, as the result of Find is used unchecked. The object's parents must be
    // active too for this to be true.
    bool Active(const char* path) const { return engine.Find(path)->ActiveInHierarchy(); }
    bool Shown() const { return hr::Log::Contains("The interstitial ad is shown."); }

    static constexpr float kDt = 0.05f;
    hr::Engine engine;
    hr::ScriptRunner runner{engine};
    game::GameManager* gm = nullptr;
};

// Each case in an engine of its own.
class GameManagerTest : public testing::Test, protected Level {};

TEST(GameManagerCases, WinningPaysAndOpensWhatTheLevelLeadsTo) {
    struct Case {
        const char* name;
        int mode, level, progress;
        const char* panel;
        int homeProgress;       // "Home_CurrentLevel" afterwards
        int schoolUnlocked;     // "School_Unlocked" afterwards (-1: not written)
        int schoolAllLevels;    // "School_UnlockLevels" afterwards
        double interstitialAt;  // seconds after the panel
    };
    // Progress rises when the level played is the furthest one and has a successor: level 2 of 5
    // leaves 5, level 5 makes 6, and level 31 leaves 31 but opens the other mode. In the last case
    // the home progress was not saved, so it reads -1.
    for (const Case& c :
         {Case{"a replay of an earlier level", 0, 2, 5, "PopupCanvas/Win", 5, -1, -1, 1.0},
          Case{"the furthest level", 0, 5, 5, "PopupCanvas/Win", 6, -1, -1, 1.0},
          Case{"the last level, next mode available", 0, 31, 31, "PopupCanvas/Win", 31, 1, -1, 1.0},
          Case{"the last level of the last mode", 1, 9, 9, "PopupCanvas/WinEnd", -1, -1, 1, 2.0}}) {
        SCOPED_TRACE(c.name);
        Level run;
        run.Start({{"SelectedMode", c.mode},
                   {"SelectedLevel", c.level},
                   {c.mode == 0 ? "Home_CurrentLevel" : "School_CurrentLevel", c.progress}});
        if (testing::Test::HasFatalFailure()) return;
        // For example level 2 of mode 0 pays 100 + 20 = 120 coins, and level 9 of mode 1 pays 200
        // + 90 = 290.
        int reward = (c.mode == 0 ? 100 : 200) + 10 * c.level;
        run.Win();
        EXPECT_TRUE(run.Active(c.panel));
        EXPECT_EQ(run.Saved("TotalCoins"), reward);
        EXPECT_EQ(run.Saved("Home_CurrentLevel"), c.homeProgress);
        EXPECT_EQ(run.Saved("School_Unlocked"), c.schoolUnlocked);
        EXPECT_EQ(run.Saved("School_UnlockLevels"), c.schoolAllLevels);
        // The ad is bracketed by 0.1 s on either side: with 1.0 it must be absent at 0.9 s and
        // shown at 1.1 s. Time runs on until it appears.
        run.runner.RunSeconds(c.interstitialAt - 0.1);
        EXPECT_FALSE(run.Shown());
        EXPECT_EQ(run.engine.time.timeScale, 1.0f);
        run.runner.RunSeconds(0.2);
        EXPECT_TRUE(run.Shown());
        EXPECT_EQ(run.engine.time.timeScale, 0.0f) << "frozen on the result panel";
    }
}

// A coin reward the store refused is not announced as paid.
TEST_F(GameManagerTest, CoinsTheStoreRefusedAreNotAnnouncedAsPaid) {
    Start({{"TotalCoins", 10}});
    auto store = std::make_unique<hr::test::RefusingStore>();
    store->SetInt("TotalCoins", 10);
    // Refusing is turned on after the 10 coins are in, and the store is swapped in after the level
    // has started, so that loading and starting work with an ordinary store.
    store->refusing = true;
    engine.SetStore(std::move(store));
    game::GameManager* manager = gm;
    const std::function<void()> payments[] = {[manager] { manager->VideoWatched(); },
                                              [manager] { manager->DoubledCoins(); }};
    for (const std::function<void()>& paid : payments) {
        paid();
        EXPECT_EQ(engine.Find("MessageCanvas/VideoPopup/Message")->GetComponent<hr::Text>()->text,
                  "Your coins could not be saved. Try again later.");
        EXPECT_EQ(Saved("TotalCoins"), 10);
    }
}

// The level's own reward, refused by the store, is not shown as paid either.
TEST_F(GameManagerTest, ALevelRewardTheStoreRefusedShowsNothingPaid) {
    Start({});
    auto store = std::make_unique<hr::test::RefusingStore>();
    store->refusing = true;
    // Swapped in before the win, so the reward is what gets refused; the new store holds no coins,
    // which is why TotalCoins reads -1 below.
    engine.SetStore(std::move(store));
    Win();
    runner.RunSeconds(0.1);
    EXPECT_TRUE(Active("PopupCanvas/Win"));
    EXPECT_EQ(engine.Find("PopupCanvas/Win/Reward")->GetComponent<hr::Text>()->text, "0");
    EXPECT_EQ(engine.Find("MessageCanvas/VideoPopup/Message")->GetComponent<hr::Text>()->text,
              game::SavedData::CoinsNotSaved);
    EXPECT_EQ(Saved("TotalCoins"), -1);
}

TEST_F(GameManagerTest, AfterAModesLastLevelTheNextButtonGoesToTheLevelSelection) {
    Start({{"SelectedLevel", 31}, {"Home_CurrentLevel", 31}});
    Win();
    runner.RunSeconds(1.1);
    engine.Find("PopupCanvas/Win/NextButton")->GetComponent<hr::Button>()->Click();
    EXPECT_EQ(Saved("SelectedLevel"), 31) << "the level selection, not the next level";
    runner.RunSeconds(0.1);
    EXPECT_EQ(engine.SceneName(), "LevelSelector");
}

TEST_F(GameManagerTest, ASecondSuccessPaysNothingMore) {
    Start({});
    Win();
    // The second call comes after the panel is up. Level 0 paid 100 + 10 * 0 coins and brought the
    // progress to 1, and neither may grow further.
    gm->LevelComplete();
    runner.RunSeconds(3.0);
    EXPECT_EQ(Saved("TotalCoins"), 100);
    EXPECT_EQ(Saved("Home_CurrentLevel"), 1);
}

TEST(GameManagerCases, TheSkipButtonIsOfferedOnTheFurthestLevelOnlyAndNeverOnAModesLast) {
    struct Case {
        int mode, level, progress;
        bool interactable;
    };
    // The button needs the level to equal the saved progress and to have a level after it: 5 of 5
    // and 3 of 3 pass, 2 of 5 is a replay, 31 and 9 end their modes.
    for (const Case& c : {Case{0, 2, 5, false}, Case{0, 5, 5, true}, Case{0, 31, 31, false},
                          Case{1, 3, 3, true}, Case{1, 9, 9, false}}) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " level " << c.level);
        Level run;
        run.Start({{"SelectedMode", c.mode},
                   {"SelectedLevel", c.level},
                   {c.mode == 0 ? "Home_CurrentLevel" : "School_CurrentLevel", c.progress}});
        if (testing::Test::HasFatalFailure()) return;
        EXPECT_EQ(run.gm->skipLevelButton->interactable, c.interactable);
    }
}

TEST_F(GameManagerTest, NextLevelTappedTwiceMovesOnOnce) {
    Start({});
    Win();
    runner.RunSeconds(1.1);
    auto* next = engine.Find("PopupCanvas/Win/NextButton")->GetComponent<hr::Button>();
    next->Click();
    // No step runs between the clicks, so the first one must block the second itself, by making
    // the button not interactable; else the selection would read 2.
    next->Click();
    EXPECT_EQ(Saved("SelectedLevel"), 1);
    EXPECT_FALSE(next->interactable);
}

TEST_F(GameManagerTest, Level17FollowsOtherplayerWhileTheTeacherPlays) {
    Start({{"SelectedLevel", 17}, {"Home_CurrentLevel", 17}});
    EXPECT_EQ(gm->player.Get(), gm->teacher.Get());
    EXPECT_EQ(gm->mainCamera->GetComponent<game::MainCamera>()->target.Get(), gm->Otherplayer.Get());
    EXPECT_NE(gm->Otherplayer.Get(), gm->teacher.Get());
}

TEST_F(GameManagerTest, ASavedLevelPastTheScenesListGoesToTheLevelSelection) {
    // Begin and not Start: the scene is left at once, so there is no instruction to wait for.
    Begin({{"SelectedLevel", 40}});
    runner.RunSeconds(0.2);
    EXPECT_TRUE(hr::Log::Contains("the saved selection (mode 0, level 40) has no level in this scene"));
    EXPECT_EQ(engine.SceneName(), "LevelSelector");
}

TEST(GameManagerPlaythroughTest, TheSamePlaythroughGivesTheSameDump) {
    hr::Script script;
    std::string error;
    ASSERT_TRUE(hr::Script::Load(std::string(HOMEROOM_SOURCE_DIR) + "/tests/scripts/levels/home00.script",
                                 script, error))
        << error;
    auto play = [&] {
        // The cache of GameData outlives an engine; without the reset the second run could begin
        // with data kept from the first.
        game::GameData::ResetCache();
        hr::Engine engine;
        hr::ScriptRunner runner(engine);
        hr::RunOptions options;
        options.content = script.content;
        options.scene = script.scene;
        options.dt = *script.dt;
        std::string why;
        // EXPECT is used because a fatal ASSERT cannot stand in a lambda that returns a value.
        EXPECT_TRUE(runner.Start(std::move(options), why)) << why;
        EXPECT_TRUE(runner.Run(script)) << runner.Error();
        return hr::DumpText(engine);
    };
    std::string first = play();
    EXPECT_EQ(first, play());
}

}  // namespace
