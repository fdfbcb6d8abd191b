// The shipped prefabs of the level's repeated pieces, placed the way the gameplay scene places them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/hud/IndicatorTarget.h"
#include "engine/hud/MinimapMarker.h"
#include "engine/serial/Content.h"
#include "game/level/Checkpoint.h"
#include "game/level/LevelFinisher.h"
#include "game/level/TimeManager.h"
#include "tests/game/level/LevelTestSupport.h"

using game::Checkpoint;
using game::Fader;
using game::TimeManager;

namespace {

// Adds the shipped content to the scene built in code, so a test can place a real prefab by name
// next to the coded controller, HUD and player.
class LevelPiecesTest : public leveltest::LevelSceneTest {
protected:
    void SetUp() override {
        LevelSceneTest::SetUp();
        std::vector<hr::LoadIssue> issues;
        auto content = hr::Content::Open(std::filesystem::path(HOMEROOM_SOURCE_DIR) / "content", issues);
        // Stops here on failure, because the content is moved into the engine next.
        ASSERT_NE(content, nullptr) << hr::FormatIssues(issues);
        hr::Content::Install(engine, std::move(content), issues);
    }
    // A prefab that cannot be built fails the expectation but still returns null, so callers
    // assert on the result before using it.
    hr::GameObject* Place(const std::string& prefab, hr::GameObject* parent = nullptr) {
        std::string error;
        hr::GameObject* o = hr::Content::Of(engine)->InstantiatePrefab(engine, prefab, parent, error);
        EXPECT_NE(o, nullptr) << error;
        return o;
    }
};

TEST_F(LevelPiecesTest, TheFaderOverlayTakesOverAndFadesItsOwnImage) {
    hr::GameObject* overlay = Place("Fader", popupCanvas);
    ASSERT_NE(overlay, nullptr);
    Fader* placed = overlay->GetComponent<Fader>();
    // The base fixture has already registered a fader of its own, so this proves that the one
    // placed last becomes the shared instance.
    EXPECT_EQ(Fader::Instance().Get(), placed);
    EXPECT_FALSE(overlay->ActiveSelf());
    placed->Fade(game::FadeAction::FadeIn);
    Seconds(1);
    EXPECT_GE(overlay->GetComponent<hr::Image>()->color.a, 1.0f);
    EXPECT_TRUE(overlay->ActiveSelf());
}

TEST_F(LevelPiecesTest, TheCountdownDisplayShowsItsSecondsAndFill) {
    hr::GameObject* display = Place("Countdown");
    ASSERT_NE(display, nullptr);
    auto* timer = display->GetComponent<TimeManager>();
    EXPECT_EQ(display->Find("Seconds")->GetComponent<hr::Text>()->text, "00:00");
    bool ended = false;
    timer->SetDuration(2).OnEnd([&] { ended = true; }).Begin();
    EXPECT_EQ(display->Find("Seconds")->GetComponent<hr::Text>()->text, "02");
    EXPECT_FLOAT_EQ(display->Find("Fill")->GetComponent<hr::Image>()->FillAmount(), 1.0f);
    // Two counted seconds and the half second that follows make 2.5 s; the extra 0.05 s is one
    // frame of slack.
    Seconds(2.55);
    EXPECT_TRUE(ended);
}

TEST_F(LevelPiecesTest, ACheckpointAndTheFinisherMakeAChainThePlayerWalks) {
    hr::GameObject* point = Place("Checkpoint");
    hr::GameObject* finisher = Place("LevelFinisher");
    ASSERT_NE(point, nullptr);
    ASSERT_NE(finisher, nullptr);
    EXPECT_TRUE(point->GetComponent<hr::MinimapMarker>()->Shown());
    EXPECT_TRUE(point->GetComponent<hr::IndicatorTarget>()->On());
    // The finisher stands 10 m away and switched off, so only reaching the checkpoint can turn it
    // on.
    finisher->GetTransform().SetPosition({10, 0, 0});
    finisher->SetActive(false);
    point->GetComponent<Checkpoint>()->nextCheckpoint = finisher;
    // The reference turns false once the checkpoint is destroyed, so the test can ask about it
    // without touching the dead pointer.
    hr::Ref<hr::GameObject> first(point);
    hr::GameObject* teacher = Mover("Teacher", "Player");
    // Runs a frame with the teacher still at x = -10, outside both volumes, so the next move
    // counts as an entry.
    Steps(1);
    MoveTo(teacher, {0, 1, 0});
    EXPECT_FALSE(first);
    EXPECT_TRUE(finisher->ActiveSelf());
    MoveTo(teacher, {10, 1, 0});
    // The HUD goes in the very frame of the entry, while the completion is looked for only after
    // another 21 frames.
    EXPECT_FALSE(hud->ActiveSelf());
    Seconds(1.05);
    EXPECT_EQ(completions, 1);
}

}  // namespace
