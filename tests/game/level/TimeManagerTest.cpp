/*
 * Runs countdowns frame by frame and compares what they show, play and report with engine time.
 * Configure sets the length and the callbacks, Begin starts the count, and Run steps the engine
 * while recording each new text with its fill. The end callback sets the flag that stops Run, so a
 * long Run is only an upper limit. The callbacks must be registered before Begin, because the
 * first number is reported as the count starts.
 */
#include "game/level/TimeManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/level/LevelTestSupport.h"
#include "tests/support/HeardSounds.h"

using game::TimeManager;
using testing::ElementsAre;

namespace {

// A countdown display with its text and fill, sampled every 0.05 s frame.
class TimeManagerTest : public leveltest::LevelSceneTest {
protected:
    // The sound manager is created here because the tests count the clicks and the final popup
    // sound. The reset comes after the text and fill are attached, so both start from the idle
    // state.
    void SetUp() override {
        LevelSceneTest::SetUp();
        Sound();
        hr::GameObject* o = engine.CreateObject("Countdown");
        timer = o->AddComponent<TimeManager>();
        text = engine.CreateObject("Seconds", o)->AddComponent<hr::Text>();
        fill = engine.CreateObject("Fill", o)->AddComponent<hr::Image>();
        timer->uiText = text;
        timer->uiFillImage = fill;
        timer->ResetTimer();
    }
    // The distinct shown texts and fills, in order, until the end callback (or `seconds`).
    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest frame count, so 0.8 s gives 16 frames even if the
        // division falls slightly short.
        for (int i = 0; i < static_cast<int>(seconds / leveltest::kDt + 0.5) && !ended; ++i) {
            engine.Step(leveltest::kDt);
            // A hidden text is skipped and a repeated one ignored, so a number that blinks off and
            // on within its second is recorded once. The fill is sampled in the same frame, which
            // keeps the two lists in step.
            if (text->Enabled() && (texts.empty() || texts.back() != text->text)) {
                texts.push_back(text->text);
                fills.push_back(fill->FillAmount());
            }
        }
    }
    // Keeps the moment of the end in engine time, since the timer's own numbers are cleared by
    // then.
    void Configure(int seconds) {
        timer->SetDuration(seconds)
            .OnEnd([this] {
                ended = true;
                endedAt = engine.time.time;
            })
            .OnChange([this](int left) { changes.push_back(left); });
    }
    int Clicks() { return hr::test::OneShotsOf(engine, "Click"); }

    TimeManager* timer = nullptr;
    hr::Text* text = nullptr;
    hr::Image* fill = nullptr;
    std::vector<std::string> texts;
    std::vector<float> fills;
    std::vector<int> changes;
    bool ended = false;
    double endedAt = 0.0;
};

TEST_F(TimeManagerTest, ACountOfThreeShowsEachSecondBlinkingAndEndsThreeAndAHalfSecondsAfterBegin) {
    Configure(3);
    const double begun = engine.time.time;
    timer->Begin();
    EXPECT_EQ(text->text, "03") << "the first second shows at once";
    Run(0.8);
    EXPECT_FALSE(text->Enabled()) << "hidden for the last 0.2 s of each second";
    Run(10);
    ASSERT_TRUE(ended);
    // Three counted seconds plus half a second on zero; the tolerance is one 0.05 s frame and a
    // little rounding.
    EXPECT_NEAR(endedAt - begun, 3.5, 0.051);
    // The plain 00 belongs to the last half second, and 00:00 is written by the reset that
    // follows.
    EXPECT_THAT(texts, ElementsAre("03", "02", "01", "00", "00:00"));
    ASSERT_EQ(fills.size(), 5u);
    EXPECT_FLOAT_EQ(fills[0], 1.0f);
    EXPECT_FLOAT_EQ(fills[1], 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(fills[2], 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(fills[3], 0.0f);
    // Zero is shown but not reported as a change, and each counted second gives one click before
    // the popup sound at the end.
    EXPECT_THAT(changes, ElementsAre(3, 2, 1));
    EXPECT_THAT(OneShots(), ElementsAre("Click", "Click", "Click", "Popup"));
    // The end reset everything, callbacks included.
    EXPECT_EQ(timer->Duration(), 0);
    EXPECT_EQ(timer->remainingDuration, 0);
    EXPECT_TRUE(text->Enabled());
}

TEST_F(TimeManagerTest, BeginTwiceStopsTheFirstCountdownSoOnlyTheSecondCounts) {
    Configure(3);
    int begins = 0;
    timer->OnBegin([&] { ++begins; });
    timer->Begin();
    Run(1.5);
    // At 1.5 s the first count has reported 3 and 2 but finished only one second. The new count of
    // two then adds 2 and 1; a first count still running would add more changes and clicks.
    timer->SetDuration(2);
    const double second = engine.time.time;
    timer->Begin();
    Run(10);
    ASSERT_TRUE(ended);
    EXPECT_EQ(begins, 2);
    EXPECT_NEAR(endedAt - second, 2.5, 0.051);
    EXPECT_THAT(changes, ElementsAre(3, 2, 2, 1));
    EXPECT_EQ(Clicks(), 1 + 2) << "one second of the first, two of the second";
}

TEST_F(TimeManagerTest, PausingHoldsTheNumberWhileTheBlinkGoesOnAndDelaysTheEnd) {
    Configure(3);
    const double begun = engine.time.time;
    timer->Begin();
    Run(1.1);
    bool pausedWith = false;
    timer->OnPause([&](bool paused) { pausedWith = paused; });
    timer->SetPaused(true);
    EXPECT_TRUE(pausedWith);
    Run(2);
    // By 1.1 s the number 2 has been reported and the field already holds the next one, 1.
    EXPECT_EQ(timer->remainingDuration, 1) << "not decremented while paused";
    timer->SetPaused(false);
    Run(10);
    ASSERT_TRUE(ended);
    EXPECT_NEAR(endedAt - begun, 5.5, 0.051) << "two seconds later";
    EXPECT_THAT(changes, ElementsAre(3, 2, 1));
    // Three clicks for the counted seconds and one for each of the two seconds spent paused.
    EXPECT_EQ(Clicks(), 5) << "two extra clicks";
}

// With nothing to count there is no click, only the half second on zero and the popup sound. The
// timer must also cope with having no text to write to.
TEST_F(TimeManagerTest, NoDurationShowsZeroAndEndsAfterHalfASecondWithoutText) {
    timer->uiText = nullptr;
    Configure(0);
    timer->Begin();
    Run(0.45);
    EXPECT_FALSE(ended);
    Run(0.1);
    EXPECT_TRUE(ended);
    EXPECT_THAT(OneShots(), ElementsAre("Popup"));
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.0f);
}

TEST_F(TimeManagerTest, UpdateUiShowsSecondsModuloSixtyAndAClampedFill) {
    timer->SetDuration(90);
    struct Case {
        int seconds;
        const char* text;
        float fill;
    };
    // 75 leaves 15 after a full minute and fills 75/90. 120 leaves 00, and its 120/90 is cut back
    // to 1.
    for (Case c : {Case{75, "15", 75.0f / 90.0f}, Case{5, "05", 5.0f / 90.0f}, Case{120, "00", 1.0f}}) {
        timer->UpdateUI(c.seconds);
        EXPECT_EQ(text->text, c.text);
        EXPECT_FLOAT_EQ(fill->FillAmount(), c.fill);
    }
    timer->ResetTimer();
    // The reset set the duration to 0, so there is nothing to divide 5 by and the fill must fall
    // back to empty.
    timer->UpdateUI(5);
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.0f) << "no duration, no fill";
}

}  // namespace
