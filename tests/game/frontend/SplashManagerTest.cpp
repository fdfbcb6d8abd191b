#include "game/frontend/SplashManager.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/data/SavedData.h"
#include "game/frontend/AdLoad.h"
#include "game/presentation/SoundManager.h"
#include "tests/game/frontend/ServicesTestSupport.h"

namespace {

using SplashManagerTest = servicestest::ServicesTest;

// The shipped splash scene: a 3 s bar, then the main menu, with the run's services left behind.
TEST_F(SplashManagerTest, BarFillsOverWaitTimeAndTheMainMenuLoadsOnTheFrameItIsFull) {
    Install(servicestest::ShippedContent());
    engine.time.timeScale = 0.0f;  // as a frozen gameplay scene leaves it when going home
    Load("Splash");
    hr::Ref<hr::Image> bar(Get<hr::Image>("Canvas/SplashBar"));
    ASSERT_TRUE(bar);
    bar->SetFillAmount(0.5f);

    const float dt = 0.1f;
    engine.Step(dt);  // Start: empty bar, time scale back to 1 (from the next frame), logging off
    EXPECT_EQ(game::SavedData::OnBoardingFinish(), 1);
    EXPECT_FALSE(hr::Log::Enabled());
    EXPECT_EQ(engine.time.timeScale, 1.0f);
    EXPECT_EQ(bar->FillAmount(), 0.0f) << "the frozen first frame adds nothing";

    float lastFill = 0.0f;
    int frames = 0;
    while (bar && frames < 100) {
        lastFill = bar->FillAmount();
        ASSERT_LT(lastFill, 1.0f) << "a full bar is never shown for a frame without the load";
        EXPECT_EQ(engine.SceneName(), "Splash");
        engine.Step(dt);
        ++frames;
    }
    EXPECT_EQ(engine.SceneName(), "MainMenu");
    EXPECT_GE(lastFill + dt / 3.0f, 1.0f - 1e-5f) << "the load came on the frame the fill reached 1";
    EXPECT_NEAR(frames * dt, 3.0f, dt + 1e-4f);
    ASSERT_NE(Get<hr::Text>("Canvas/Title"), nullptr);

    // The services of the run came along.
    ASSERT_NE(game::SoundManager::Instance().Get(), nullptr);
    EXPECT_TRUE(game::SoundManager::Instance()->musicSource->IsPlaying());
    ASSERT_NE(game::AdLoad::Instance().Get(), nullptr);
    EXPECT_FALSE(game::AdLoad::Instance()->loadingCanvas->GetGameObject().ActiveSelf());
    EXPECT_TRUE(game::AdsManager::Instance());
}

TEST_F(SplashManagerTest, MissingMainMenuIsAskedForOnce) {
    Install(servicestest::Fixture());  // its configuration names no main menu
    Load("MainScene");
    hr::GameObject* canvas = engine.CreateObject("Canvas");
    auto* bar = engine.CreateObject("Bar", canvas)->AddComponent<hr::Image>();
    auto* splash = engine.CreateObject("Splash")->AddComponent<game::SplashManager>();
    splash->fillbar = bar;
    splash->waitTime = 0.0f;
    Frames(5, 0.1f);
    EXPECT_EQ(bar->FillAmount(), 1.0f) << "no wait: full at once";
    EXPECT_EQ(engine.SceneName(), "MainScene");
    int reports = 0;
    for (const hr::LogEntry& e : hr::Log::Entries())
        reports += e.text.find("cannot be loaded") != std::string::npos;
    EXPECT_EQ(reports, 1) << "reported once, not once per frame";
}

}  // namespace
