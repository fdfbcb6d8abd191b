/*
 * Enters the shipped level selection with chosen saved values and checks the level buttons, the
 * video offers and what ends up in the store. A button's state is read from its sprite name, its
 * interactable flag and its number of click listeners. Rewarded videos come from the adverts
 * simulator: a test marks one ready, triggers the offer and then lets the runner pass some time
 * before it looks at the outcome. Skipping a level or entering the scene again replaces the
 * manager, so the fixture's pointer must be looked up anew.
 */
#include "game/frontend/LevelSelectionManager.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "apps/runner/ScriptRunner.h"
#include "engine/core/Log.h"
#include "engine/platform/AdsSimulator.h"
#include "engine/ui/Scrollbar.h"
#include "game/data/GameData.h"
#include "game/data/SavedData.h"
#include "tests/support/RefusingStore.h"
#include "tests/support/ShippedRun.h"

namespace {

// The shipped level selection (Home: 32 levels, School: 10, locked), entered with a saved state.
class LevelSelectionManagerTest : public testing::Test {
protected:
    // May be called several times in one test, each time starting the scene with the given saved
    // values. A failed ASSERT leaves this function but not the calling test.
    void Enter(const std::map<std::string, int>& saved) {
        std::string error;
        ASSERT_TRUE(hr::test::StartShippedScene(runner, "LevelSelector", saved, 0.05f, error)) << error;
        runner.RunSeconds(0.1);
        manager = engine.FindObjectOfType<game::LevelSelectionManager>();
        ASSERT_NE(manager, nullptr);
    }
    // index counts from 0 while the object names count from 01: 0 gives Level01 and 31 gives
    // Level32. The object and its Button must exist, as neither lookup is checked.
    hr::Button* Level(const char* row, int index) {
        char name[64];
        std::snprintf(name, sizeof name, "Canvas/%s/Content/Level%02d", row, index + 1);
        return engine.Find(name)->GetComponent<hr::Button>();
    }
    std::string Face(hr::Button* b) { return b->GetGameObject().GetComponent<hr::Image>()->sprite->name; }
    // A missing key reads as -1, which keeps it apart from a saved 0.
    int Saved(const char* key) { return engine.Store().GetInt(key, -1); }
    void TearDown() override { game::GameData::ResetCache(); }

    // Declared first because the runner and the simulator reference are both initialised from it;
    // members are built in this order and destroyed in reverse.
    hr::Engine engine;
    hr::ScriptRunner runner{engine};
    hr::AdsSimulator& sim = hr::AdsSimulator::Of(engine);
    game::LevelSelectionManager* manager = nullptr;
};

TEST_F(LevelSelectionManagerTest, TheRowShowsOpenSkipAndLockedFromTheSavedProgress) {
    struct Case {
        int progress;
        float scroll;
    };
    // The expected scroll is progress / 32 * 1.15, held to at most 1. Progress 10 gives 0.359,
    // while 31 would give 1.114 and so ends at 1.
    for (const Case c : {Case{0, 0.0f}, Case{10, 10.0f / 32.0f * 1.15f}, Case{31, 1.0f}}) {
        SCOPED_TRACE(c.progress);
        Enter({{"Home_CurrentLevel", c.progress}, {"OnBoardingFinish", 0}});
        EXPECT_NEAR(engine.Find("Canvas/HomeRow/Scrollbar")->GetComponent<hr::Scrollbar>()->Value(), c.scroll,
                    1e-5f);
        for (int j = 0; j < 32; ++j) {
            hr::Button* b = Level("HomeRow", j);
            // Null stands for an open level, which shows its own number. With progress 10, buttons
            // 0 to 10 are open, 11 offers the skip and the rest are locked; with progress 31 there
            // is no skip left.
            const char* expected = j <= c.progress       ? nullptr
                                   : j == c.progress + 1 ? "LevelSkip"
                                                         : "LevelLocked";
            if (expected)
                EXPECT_EQ(Face(b), expected) << j;
            else
                EXPECT_EQ(Face(b), "LevelButton_" + std::to_string(j + 1)) << j;
            // The skip button can be pressed too, which is why the limit is one past the progress.
            EXPECT_EQ(b->interactable, j <= c.progress + 1) << j;
            EXPECT_EQ(b->onClick.RuntimeListenerCount(), j <= c.progress + 1 ? 1u : 0u) << j;
        }
        EXPECT_TRUE(Level("HomeRow", 0)->GetGameObject().Child(0)->ActiveSelf()) << "the onboarding hint";
    }
}

TEST_F(LevelSelectionManagerTest, SelectingAModeAgainNeverMakesOneTapRunTwice) {
    Enter({});
    // The row already has its listeners from entering the scene. If selecting only added new ones,
    // two more calls would leave three on each button.
    manager->SelectMode(0);
    manager->SelectMode(0);
    EXPECT_EQ(Level("HomeRow", 0)->onClick.RuntimeListenerCount(), 1u);
    EXPECT_EQ(Level("HomeRow", 1)->onClick.RuntimeListenerCount(), 1u);

    // The skip button asks for one video.
    sim.SetReady(hr::AdKind::Rewarded, true);
    // The simulator's call list keeps growing, so only entries from this point on belong to the
    // tap.
    std::size_t before = sim.Calls().size();
    Level("HomeRow", 1)->Click();
    int shows = 0;
    for (std::size_t i = before; i < sim.Calls().size(); ++i)
        shows += sim.Calls()[i].text == "ShowRewarded";
    EXPECT_EQ(shows, 1);
    runner.RunSeconds(0.2);
    // The reward opened level 1, and the scene named next is the same one, loaded again to show
    // it.
    EXPECT_EQ(Saved("Home_CurrentLevel"), 1);
    EXPECT_EQ(engine.SceneName(), "LevelSelector");

    // An open level loads once, however often it is tapped before the scene changes.
    manager = engine.FindObjectOfType<game::LevelSelectionManager>();
    // The first tap decides. Level 1 is open by now, so the second tap would save SelectedLevel 1
    // if it were still heard.
    Level("HomeRow", 0)->Click();
    Level("HomeRow", 1)->Click();
    EXPECT_EQ(Saved("SelectedLevel"), 0);
    EXPECT_EQ(engine.Store().GetString("SceneToLoad"), "MainScene");
    // The level is reached by way of the loading screen, which finds its target under SceneToLoad.
    runner.RunSeconds(0.5);
    EXPECT_EQ(engine.SceneName(), "Loading");
}

TEST_F(LevelSelectionManagerTest, TheUnlockAllCounterUnlocksAtItsGoalAndTheOfferStaysHiddenAfter) {
    // One video short of the goal of 5, so a single reward completes the count.
    Enter({{"TotalLevelsVideo", 4}});
    EXPECT_EQ(engine.Find("Canvas/UnlockAllLevels/Progress")->GetComponent<hr::Text>()->text, "4 / 5");
    sim.SetReady(hr::AdKind::Rewarded, true);
    manager->UnlockAllLevels();
    runner.RunSeconds(0.1);
    EXPECT_EQ(Saved("TotalLevelsVideo"), 5);
    EXPECT_EQ(Saved("UnlockAllLevels"), 1);
    // Progress holds the last open index, so 32 levels give 31 and 10 give 9. The locked mode is
    // opened as well.
    EXPECT_EQ(Saved("Home_CurrentLevel"), 31);
    EXPECT_EQ(Saved("School_CurrentLevel"), 9);
    EXPECT_EQ(Saved("School_Unlocked"), 1);
    EXPECT_EQ(engine.Find("PopupCanvas/VideoPopup/Message")->GetComponent<hr::Text>()->text,
              "You have unlock all Levels; ");
    EXPECT_FALSE(engine.Find("Canvas/UnlockAllLevels")->ActiveSelf());
    EXPECT_EQ(Face(Level("HomeRow", 31)), "LevelButton_32") << "the row on screen opens at once";
    EXPECT_EQ(Level("HomeRow", 31)->onClick.RuntimeListenerCount(), 1u);

    // A fresh entry with the flag already saved: the offer must stay hidden from the start and not
    // just after the video.
    Enter({{"UnlockAllLevels", 1}, {"Home_CurrentLevel", 31}});
    EXPECT_FALSE(engine.Find("Canvas/UnlockAllLevels")->ActiveSelf());
    EXPECT_EQ(Face(Level("HomeRow", 31)), "LevelButton_32");
}

// A skip or an unlock the store refused is said so; nothing reloads and the count waits.
TEST_F(LevelSelectionManagerTest, AnUnlockTheStoreRefusedIsNotTakenForDone) {
    Enter({});
    auto owned = std::make_unique<hr::test::RefusingStore>();
    hr::test::RefusingStore& store = *owned;
    // Seeded before refusing is switched on, since the new store would turn this write down
    // afterwards.
    store.SetInt("TotalLevelsVideo", 4);
    engine.SetStore(std::move(owned));
    store.refusing = true;
    sim.SetReady(hr::AdKind::Rewarded, true);
    Level("HomeRow", 1)->Click();
    runner.RunSeconds(0.2);
    EXPECT_EQ(engine.SceneName(), "LevelSelector");
    // A skip that was saved reloads the scene and so brings a new manager; the same pointer means
    // no reload took place.
    EXPECT_EQ(engine.FindObjectOfType<game::LevelSelectionManager>(), manager) << "not reloaded";
    const hr::Text* message = engine.Find("PopupCanvas/VideoPopup/Message")->GetComponent<hr::Text>();
    EXPECT_EQ(message->text, game::SavedData::UnlockNotSaved);
    EXPECT_EQ(Face(Level("HomeRow", 1)), "LevelSkip");
    // The second offer needs a video of its own.
    sim.SetReady(hr::AdKind::Rewarded, true);
    manager->UnlockAllLevels();
    runner.RunSeconds(0.1);
    EXPECT_EQ(message->text, game::SavedData::UnlockNotSaved);
    // The count stays one short, so the fifth video is not used up by an unlock that could not be
    // saved.
    EXPECT_EQ(Saved("TotalLevelsVideo"), 4);
    EXPECT_TRUE(engine.Find("Canvas/UnlockAllLevels")->ActiveSelf());
}

TEST_F(LevelSelectionManagerTest, ProgressOutsideTheModeIsReportedAndShownInRange) {
    // 77 is shown like 31, the last index, with every level open. -4 below is shown like 0, with
    // one open level and a skip next to it.
    Enter({{"Home_CurrentLevel", 77}});
    EXPECT_TRUE(hr::Log::Contains("saved progress 77 of mode \"Home\" lies outside its 32 levels"));
    EXPECT_EQ(Face(Level("HomeRow", 31)), "LevelButton_32");
    Enter({{"Home_CurrentLevel", -4}});
    EXPECT_EQ(Face(Level("HomeRow", 0)), "LevelButton_1");
    EXPECT_EQ(Face(Level("HomeRow", 1)), "LevelSkip");
    // There are two modes and 32 levels, so both arguments are out of range, and the saved mode
    // stays 0.
    manager->SelectMode(5);
    manager->SelectLevel(40);
    EXPECT_TRUE(hr::Log::Contains("SelectLevel(40)"));
    EXPECT_EQ(Saved("SelectedMode"), 0);
}

}  // namespace
