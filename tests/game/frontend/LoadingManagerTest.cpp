/*
 * Steps the loading screen frame by frame and checks when an advert is asked for, how the filler
 * follows the background load and which scene comes next. Open saves the mode and level, loads the
 * screen and sets its target before a frame has run. Adverts are observed twice, through a log
 * entry reading "ad" and through the simulator's list of calls. From there the routine waits one
 * second, asks for an advert where the level calls for one, and loads the target.
 */
#include "game/frontend/LoadingManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/AdsSimulator.h"
#include "engine/ui/Image.h"
#include "game/data/SavedData.h"
#include "tests/game/frontend/ServicesTestSupport.h"

namespace {

// The fixture's loading screen, with an advert service, in front of a stub "MainScene".
class LoadingManagerTest : public servicestest::ServicesTest {
protected:
    void Open(int level, std::string sceneToLoad = "MainScene") {
        Install(servicestest::Fixture());
        game::SavedData::SetSelectedModeIndex(1);
        game::SavedData::SetSelectedLevelIndex(level);
        Load("Loading");
        // Replaced before the first step, because the routine starts in that step and goes on to
        // load whatever is named here.
        Get<game::LoadingManager>("LoadingManager")->sceneToLoad = std::move(sceneToLoad);
        filler = Get<hr::Image>("Canvas/LoadingFiller");
        ASSERT_TRUE(filler);
    }
    // Counts over the whole life of the engine, so a test with several loads has to compare before
    // and after.
    int InterstitialsShown() {
        auto calls = hr::AdsSimulator::Of(engine).CallTexts();
        return static_cast<int>(std::count(calls.begin(), calls.end(), "ShowInterstitial"));
    }
    static bool LoggedAd() {
        return std::any_of(hr::Log::Entries().begin(), hr::Log::Entries().end(),
                           [](const hr::LogEntry& e) { return e.text == "ad"; });
    }

    // A Ref, since the image goes away with the loading scene; it then turns false, which ends the
    // sampling loop.
    hr::Ref<hr::Image> filler;
};

TEST_F(LoadingManagerTest, InterstitialComesOneSecondInBeforeTheBackgroundLoad) {
    Open(5);
    engine.time.timeScale = 0.0f;  // a frozen result panel led here
    // Frames of 0.25 s; the routine starts in the first and waits 1 s from there.
    Frames(4, 0.25f);
    // Four frames bring the routine to 0.75 s after its start. The time scale is already back at
    // 1, so the next scene will not begin frozen.
    EXPECT_EQ(engine.time.timeScale, 1.0f);
    EXPECT_FALSE(LoggedAd());
    EXPECT_EQ(InterstitialsShown(), 0);

    engine.Step(0.25f);
    EXPECT_TRUE(LoggedAd());
    EXPECT_EQ(InterstitialsShown(), 1) << "the advert service had one ready";
    EXPECT_EQ(filler->FillAmount(), 0.0f) << "the load only starts now";

    // The background load rises by steps to 0.9, shown as full, then the scene switches.
    std::vector<float> fills;
    // The limit of 10 samples keeps a load that never finishes from hanging the test.
    while (filler && fills.size() < 10) {
        engine.Step(0.25f);
        if (filler) fills.push_back(filler->FillAmount());
    }
    // Three samples and no fourth: in the step that switches the scene the filler is already gone.
    EXPECT_THAT(fills, testing::ElementsAre(testing::FloatEq(0.3f), testing::FloatEq(0.6f), 1.0f));
    EXPECT_EQ(engine.SceneName(), "MainScene");
    EXPECT_EQ(InterstitialsShown(), 1);
}

TEST_F(LoadingManagerTest, OnlyLevelsZeroFiveThirteenAndEighteenOfTheGameplaySceneAskForAnAdvert) {
    struct Case {
        int level;
        const char* scene;
        bool ad;
    };
    // Installs the content once; the cases below then load the screen again with their own level
    // and target.
    Open(6);
    // Levels 4 and 19 sit next to ones that ask. Level 5 would ask on the way to MainScene, so its
    // case shows that the target scene counts as well.
    for (Case c : {Case{6, "MainScene", false}, Case{0, "MainScene", true}, Case{4, "MainScene", false},
                   Case{13, "MainScene", true}, Case{18, "MainScene", true}, Case{19, "MainScene", false},
                   Case{5, "Sound", false}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " into " << c.scene);
        hr::Log::Reset();
        game::SavedData::SetSelectedLevelIndex(c.level);
        Load("Loading");
        Get<game::LoadingManager>("LoadingManager")->sceneToLoad = c.scene;
        const int shownBefore = InterstitialsShown();
        // At most 5 s of frames, so a load that fails ends in a failed expectation instead of an
        // endless loop.
        for (int i = 0; i < 20 && engine.SceneName() == "Loading"; ++i)
            engine.Step(0.25f);
        EXPECT_EQ(engine.SceneName(), c.scene);
        EXPECT_EQ(LoggedAd(), c.ad);
        EXPECT_EQ(InterstitialsShown() - shownBefore, c.ad ? 1 : 0);
    }
}

TEST_F(LoadingManagerTest, MissingSceneEndsTheLoadingWithAReport) {
    Open(6, "NoSuchScene");
    // 2.5 s, enough to pass the one-second wait and reach the failing load.
    Frames(10, 0.25f);
    EXPECT_EQ(engine.SceneName(), "Loading");
    EXPECT_TRUE(hr::Log::Contains("NoSuchScene"));
    EXPECT_EQ(engine.RoutineCount(), 0u) << "the routine ended instead of polling a failed load";
}

}  // namespace

namespace {

// Open is not used here because it would overwrite sceneToLoad; this test is about the value the
// shipped scene brings along.
TEST_F(LoadingManagerTest, ShippedLoadingScreenHeadsForTheGameplayScene) {
    Install(servicestest::ShippedContent());
    Load("Loading");
    auto* loading = Get<game::LoadingManager>("LoadingManager");
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->sceneToLoad, "MainScene");
    ASSERT_TRUE(loading->loadingFiller);
    EXPECT_NE(loading->loadingFiller->GetComponent<hr::Image>(), nullptr);
}

}  // namespace
