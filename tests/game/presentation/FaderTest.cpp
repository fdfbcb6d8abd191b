/*
 * Checks the full-screen overlay through its value and its image's alpha as they change frame by
 * frame. A fade is started with an action, ramps over 0.75 s each way and holds for waitTime in
 * between; the tests look shortly before and after each boundary. The opposite order,
 * FadeOutAndIn, moves in fixed steps and is counted in frames instead. The tests share the
 * fixture's one fader, so waitTime, colour and time scale have to be set again wherever an earlier
 * pass changed them.
 */
#include "game/presentation/Fader.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/game/level/LevelTestSupport.h"

using game::FadeAction;

namespace {

class FaderTest : public leveltest::LevelSceneTest {
protected:
    bool Shown() const { return fader->GetGameObject().ActiveSelf(); }
    // Reads the image itself, so the tests can tell whether the fader's value really reaches the
    // screen.
    float ImageAlpha() const { return fader->image->color.a; }
    // Steps frames until the overlay hides; the frames it took, or -1 when it stays up.
    int FramesUntilHidden(float dt, int limit = 2000) {
        for (int i = 1; i <= limit; ++i) {
            engine.Step(dt);
            if (!Shown()) return i;
        }
        return -1;
    }
};

TEST_F(FaderTest, HiddenUntilTheFirstFadeAndEachActionRampsOverThreeQuartersOfASecond) {
    EXPECT_FALSE(Shown()) << "waking hides the overlay";
    struct Case {
        FadeAction action;
        float start;
        float hold;
        bool staysUp;
        double seconds;  // until the ramps are done
    };
    // The last number is the sum of ramps and hold: for the FadeInAndOut 0.75 + 0.5 + 0.75 = 2.0
    // s. Only the FadeIn leaves the overlay up, as it ends opaque.
    for (Case c : {Case{FadeAction::FadeIn, 0.0f, 0.0f, true, 0.75},
                   Case{FadeAction::FadeOut, 1.0f, 0.0f, false, 0.75},
                   Case{FadeAction::FadeInAndOut, 0.0f, 0.5f, false, 2.0}}) {
        SCOPED_TRACE(static_cast<int>(c.action));
        fader->GetGameObject().SetActive(false);
        fader->color = {0.2f, 0.3f, 0.4f, 0.0f};
        fader->waitTime = c.hold;
        // Gives the engine an ordinary last frame, whose duration the first step inside Fade will
        // use.
        Steps(1);
        fader->Fade(c.action);
        EXPECT_TRUE(Shown());
        // The first step runs at the call with the last frame's duration.
        EXPECT_NEAR(fader->ColorValue(), c.start + (c.start == 0.0f ? 1 : -1) * leveltest::kDt / 0.75f, 1e-5);
        Seconds(c.seconds - 0.1);
        EXPECT_TRUE(Shown()) << "still fading";
        Seconds(0.2);
        EXPECT_EQ(Shown(), c.staysUp);
        if (c.staysUp)
            EXPECT_GE(ImageAlpha(), 1.0f);
        else
            EXPECT_LE(ImageAlpha(), 0.0f);
        EXPECT_FLOAT_EQ(fader->image->color.r, 0.2f) << "the setting's colour tints the image";
        EXPECT_FLOAT_EQ(fader->color.a, fader->ColorValue());
    }
}

// The value is full from 0.75 to 1.75 s. The checks fall at 0.85 and 1.65 s, both inside the hold,
// and at 1.95 s, on the way down.
TEST_F(FaderTest, HoldsFullyUpForTheWaitTimeInTheMiddleOfAFadeInAndOut) {
    fader->waitTime = 1.0f;
    fader->Fade(FadeAction::FadeInAndOut);
    Seconds(0.85);
    EXPECT_GE(fader->ColorValue(), 1.0f);
    Seconds(0.8);
    EXPECT_GE(fader->ColorValue(), 1.0f) << "held";
    Seconds(0.3);
    EXPECT_LT(fader->ColorValue(), 1.0f) << "falling after the hold";
}

TEST_F(FaderTest, RampsAndHoldsStandStillAtTimeScaleZero) {
    for (FadeAction action : {FadeAction::FadeIn, FadeAction::FadeInAndOut}) {
        SCOPED_TRACE(static_cast<int>(action));
        fader->waitTime = 0.5f;
        Steps(1);
        fader->Fade(action);
        Seconds(0.3);
        engine.time.timeScale = 0.0f;
        // One frame passes under the new scale before the value is read, so the comparison starts
        // from a fader that already stands still.
        Steps(1);
        const float frozen = fader->ColorValue();
        Seconds(5);
        EXPECT_FLOAT_EQ(fader->ColorValue(), frozen);
        EXPECT_TRUE(Shown());
        engine.time.timeScale = 1.0f;
        // At most 0.45 s of ramp, 0.5 s of hold and 0.75 s of fall are left, 1.7 s together, so
        // 2.5 s is enough for either action.
        Seconds(2.5);
        EXPECT_EQ(Shown(), action == FadeAction::FadeIn) << "finishes once time runs again";
        EXPECT_GE(fader->ColorValue(), action == FadeAction::FadeIn ? 1.0f : -1.0f);
    }
    // The hold of a FadeInAndOut waits in game time as well.
    fader->waitTime = 1.0f;
    fader->Fade(FadeAction::FadeInAndOut);
    Seconds(0.85);
    // Frozen about 0.1 s into the hold, with some 0.9 s to go. The 0.8 s stepped after the thaw
    // must therefore still find it full; a hold counted in real time would have run out during the
    // 10 s.
    engine.time.timeScale = 0.0f;
    Seconds(10);
    EXPECT_GE(fader->ColorValue(), 1.0f);
    engine.time.timeScale = 1.0f;
    Seconds(0.8);
    EXPECT_GE(fader->ColorValue(), 1.0f) << "the hold resumed where it stood";
}

TEST_F(FaderTest, FadeOutAndInStepsDownToMinusAFifthOfATenthAndBackToOne) {
    fader->waitTime = 0.5f;
    fader->Fade(FadeAction::FadeOutAndIn);
    float lowest = fader->ColorValue();
    int frames = 0;
    // Frames of 0.01 s: every 0.005 s wait ends at the next frame.
    while (Shown() && frames < 500) {
        engine.Step(0.01f);
        ++frames;
        lowest = std::min(lowest, fader->ColorValue());
    }
    // Steps of 0.05 from 1 reach 0 after 20, and the 21st goes on to -0.05. The way back takes 21
    // as well, which makes the 42 waits counted below.
    EXPECT_NEAR(lowest, -0.05f, 1e-5) << "21 steps, not 20";
    EXPECT_NEAR(fader->ColorValue(), 1.0f, 1e-5);
    EXPECT_NEAR(ImageAlpha(), 1.0f, 1e-5);
    EXPECT_FALSE(Shown());
    // 42 one-frame step waits and a 0.5 s hold (50 frames), within a frame of each side.
    EXPECT_GE(frames, 42 + 50 - 1);
    EXPECT_LE(frames, 42 + 50 + 2);
}

TEST_F(FaderTest, InFadeTurnsTheHudAndCoinsBackOnOnceAtTheEndOfAFadeInAndOut) {
    // The third pass repeats the first after the flag has been used. As the loop never writes
    // false itself, a flag left set would bring the HUD back there.
    for (bool inFade : {false, true, false}) {
        SCOPED_TRACE(inFade);
        hud->SetActive(false);
        gm->coinsBar->GetGameObject().SetActive(false);
        if (inFade) fader->inFade = true;
        fader->waitTime = 0.0f;
        fader->Fade(FadeAction::FadeInAndOut);
        // With no hold the fade lasts 0.75 + 0.75 = 1.5 s, so 1.4 s is just before its end.
        Seconds(1.4);
        EXPECT_TRUE(Shown());
        EXPECT_FALSE(hud->ActiveSelf()) << "nothing before the end";
        Seconds(0.3);
        EXPECT_FALSE(Shown());
        EXPECT_EQ(hud->ActiveSelf(), inFade);
        EXPECT_EQ(gm->coinsBar->GetGameObject().ActiveSelf(), inFade);
        EXPECT_FALSE(fader->inFade) << "cleared, so the next fade leaves the HUD alone";
    }
}

// The overlay is shown before the action is looked at, so an unknown number still leaves it up.
// With no routine started, nothing will hide it later.
TEST_F(FaderTest, AnUndefinedActionIsLoggedAndLeavesTheOverlayShownWithoutARoutine) {
    const std::size_t routines = engine.RoutineCount();
    fader->Fade(7);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(engine.RoutineCount(), routines);
    EXPECT_TRUE(hr::Log::Contains("<color=red>Intended Error: </color> Fade Action 7 Not defined"));
    Seconds(1);
    EXPECT_TRUE(Shown());
}

TEST_F(FaderTest, FadeInOutShowsThePopupCanvasAndHoldsForOneSecond) {
    popupCanvas->SetActive(false);
    // A value FadeInOut has to overwrite; if it were kept, the overlay would stay up about 4 s
    // longer.
    fader->waitTime = 5.0f;
    gm->FadeInOut();
    EXPECT_TRUE(popupCanvas->ActiveSelf());
    EXPECT_FLOAT_EQ(fader->waitTime, 1.0f);
    const int frames = FramesUntilHidden(leveltest::kDt);
    // 0.75 s up, 1 s held, 0.75 s down: 50 frames of 0.05 s, give or take the ramps' last step.
    EXPECT_GE(frames, 50);
    EXPECT_LE(frames, 52);
}

}  // namespace
