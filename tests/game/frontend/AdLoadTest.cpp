/*
 * Steps the advert-loading overlay through fixed frames over the main menu and checks when its
 * panel shows, fills and hides. ShowPanel takes a completion, run 3 s later, and a flag: with
 * false the overlay hides itself after the completion, with true it stays up until a
 * CheckActiveLoading starts in the next scene. The overlay outlives scene changes, and
 * AdLoad::Instance() refers to the newest one. Each test places its own overlay, and only once the
 * menu's own check has run.
 */
#include "game/frontend/AdLoad.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/serial/Content.h"
#include "engine/ui/Image.h"
#include "game/frontend/CheckActiveLoading.h"
#include "game/frontend/timer/TimersManager.h"
#include "tests/game/frontend/ServicesTestSupport.h"

using game::AdLoad;
using game::CheckActiveLoading;
using game::TimersManager;

namespace {

// The shipped overlay prefab over the placeholder main menu (which has a CheckActiveLoading).
class AdLoadTest : public servicestest::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        Install(servicestest::ShippedContent());
        Load("MainMenu");
        // Left pending, that check would start in a test's first step and hide the panel the test
        // had just shown.
        engine.Step(0.1f);  // the menu's own CheckActiveLoading starts with no overlay around
    }
    // Returns null when the prefab cannot be made or has no AdLoad. An ASSERT cannot be used in a
    // function that returns a value, so callers must test the pointer themselves.
    AdLoad* PlaceOverlay() {
        std::string error;
        hr::GameObject* root =
            hr::Content::Of(engine)->InstantiatePrefab(engine, "AdLoading", nullptr, error);
        EXPECT_NE(root, nullptr) << error;
        return root ? root->GetComponent<AdLoad>() : nullptr;
    }
    static bool Shown(const AdLoad& overlay) { return overlay.loadingCanvas->GetGameObject().ActiveSelf(); }
    static float Fill(const AdLoad& overlay) { return overlay.loadingFiller->FillAmount(); }
};

TEST_F(AdLoadTest, PanelFillsOverItsMiddleSecondAndHidesAfterTheCompletion) {
    AdLoad* overlay = PlaceOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(AdLoad::Instance().Get(), overlay);
    EXPECT_FALSE(Shown(*overlay)) << "waking hides it";
    // Persistence is what lets the overlay stay up while its completion loads another scene.
    EXPECT_TRUE(overlay->GetGameObject().Persistent());

    // A leftover fill from an earlier run: ShowPanel has to set it back to empty.
    overlay->loadingFiller->SetFillAmount(0.7f);
    int completions = 0;
    overlay->ShowPanel([&] { ++completions; }, false);
    EXPECT_TRUE(Shown(*overlay));
    EXPECT_EQ(Fill(*overlay), 0.0f);

    // Frames of 0.25 s: empty for 1 s, filling to 2 s, full to 3 s.
    struct Moment {
        // Counted from the ShowPanel call, not from the moment before.
        int frame;
        float fill;
    };
    int frame = 0;
    for (Moment m : {Moment{4, 0.0f}, Moment{5, 0.25f}, Moment{6, 0.5f}, Moment{8, 1.0f}, Moment{11, 1.0f}}) {
        // Runs just the difference, so frames 4, 5, 6, 8 and 11 take 4, 1, 1, 2 and 3 steps. Frame
        // 5 lies at 1.25 s, a quarter into the filling second, hence 0.25.
        Frames(m.frame - frame, 0.25f);
        frame = m.frame;
        EXPECT_FLOAT_EQ(Fill(*overlay), m.fill) << "at " << frame * 0.25f << " s";
        EXPECT_TRUE(Shown(*overlay));
    }
    EXPECT_EQ(completions, 0);
    // The twelfth frame: 12 * 0.25 s = 3 s.
    engine.Step(0.25f);
    EXPECT_EQ(completions, 1) << "the completion runs 3 s after the call";
    EXPECT_FALSE(Shown(*overlay));
    EXPECT_EQ(TimersManager::TimersCount(), 0u);
    // Two more seconds show that the completion does not repeat.
    Frames(8, 0.25f);
    EXPECT_EQ(completions, 1);
}

TEST_F(AdLoadTest, SceneShiftKeepsTheOverlayUpUntilTheNextScenesCheck) {
    AdLoad* overlay = PlaceOverlay();
    ASSERT_NE(overlay, nullptr);
    // Kept for comparison: after the load, a different address under the same path shows that the
    // scene was rebuilt.
    hr::GameObject* title = engine.Find("Canvas/Title");
    overlay->ShowPanel([&] { engine.LoadScene("MainMenu"); }, true);
    // Twelve frames make 3 s, so the completion loads the scene within the last of them. The new
    // check needs one more step to start.
    Frames(12, 0.25f);

    ASSERT_NE(engine.Find("Canvas/Title"), nullptr);
    EXPECT_NE(engine.Find("Canvas/Title"), title) << "the completion loaded a new scene";
    EXPECT_EQ(AdLoad::Instance().Get(), overlay);
    EXPECT_TRUE(Shown(*overlay)) << "still up across the change";
    engine.Step(0.25f);
    EXPECT_FALSE(Shown(*overlay)) << "hidden when the new scene's CheckActiveLoading starts";
}

TEST_F(AdLoadTest, NewestOverlayWinsAndTheOldOnesCompletionNeverRuns) {
    AdLoad* first = PlaceOverlay();
    ASSERT_NE(first, nullptr);
    // The Ref turns false once the object is destroyed, whereas the plain pointer could not tell.
    hr::Ref<hr::GameObject> firstObject(&first->GetGameObject());
    int completions = 0;
    first->ShowPanel([&] { ++completions; }, false);
    engine.Step(0.25f);

    Load("MainMenu");
    EXPECT_TRUE(firstObject) << "the first overlay survived the scene change";
    AdLoad* second = PlaceOverlay();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(AdLoad::Instance().Get(), second);
    EXPECT_FALSE(Shown(*second));
    // The second overlay takes over at once, but the first object is expected to be gone only
    // after a frame.
    engine.Step(0.25f);
    EXPECT_FALSE(firstObject) << "the old overlay is destroyed";
    EXPECT_EQ(AdLoad::Instance().Get(), second);

    // Sixteen frames are 4 s, well past the 3 s at which the first overlay's completion was due.
    Frames(16, 0.25f);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(TimersManager::TimersCount(), 0u) << "its timers finished silently";
}

TEST_F(AdLoadTest, CheckActiveLoadingHidesTheGivenCanvasOrTheOverlaysFirstChild) {
    hr::GameObject* holder = engine.CreateObject("Check");
    holder->AddComponent<CheckActiveLoading>();
    engine.Step(0.1f);
    EXPECT_TRUE(Lines(hr::LogLevel::Error).empty()) << "no overlay: nothing to do";

    AdLoad* overlay = PlaceOverlay();
    ASSERT_NE(overlay, nullptr);
    // An empty completion is allowed, and true keeps the panel from hiding by itself, so any
    // hiding below comes from a check.
    overlay->ShowPanel({}, true);
    hr::GameObject* other = engine.CreateObject("OtherCanvas");
    auto* given = engine.CreateObject("GivenCheck")->AddComponent<CheckActiveLoading>();
    // Set before the step in which the component starts, since that is when it picks what to hide.
    given->LoadingCanvas = other;
    engine.Step(0.1f);
    EXPECT_FALSE(other->ActiveSelf());
    EXPECT_TRUE(Shown(*overlay)) << "a given canvas is hidden in place of the overlay";

    engine.CreateObject("DefaultCheck")->AddComponent<CheckActiveLoading>();
    engine.Step(0.1f);
    EXPECT_FALSE(Shown(*overlay));
}

}  // namespace
