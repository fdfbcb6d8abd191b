/*
 * Checks easing curves as plain functions of progress, then tween playback by stepping an engine
 * frame by frame. The playback tests start tweens through the TweenSystem that belongs to the
 * fixture's engine, advance time with Frames(), and read the result from transforms, colours or
 * the recorded callbacks. A step of 0.25 s is exact in binary, so delays and durations end on a
 * known frame and some values can be compared exactly. The log is cleared before each playback
 * test, so a message found there comes from that test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenEase.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace hr {
namespace {

using testing::ElementsAre;
using testing::FloatNear;
using testing::Pointwise;

TEST(TweenEase, EveryCurveStartsAt0AndEndsAt1ExceptTheJoltsThatReturn) {
    for (int code = 0; code < kEaseCodeCount; ++code) {
        SCOPED_TRACE(code);
        const Ease ease = EaseFromCode(code);
        // These two curves swing around the start and come back to it, so their end value is 0
        // instead of 1.
        const bool returns = ease == Ease::Shake || ease == Ease::Punch;
        EXPECT_NEAR(Evaluate(ease, 0.0f), 0.0f, 1e-5f);
        EXPECT_NEAR(Evaluate(ease, 1.0f), returns ? 0.0f : 1.0f, 1e-5f);
        EXPECT_NEAR(Evaluate(ease, -3.0f), 0.0f, 1e-5f) << "progress is clamped";
        EXPECT_NEAR(Evaluate(ease, 7.0f), returns ? 0.0f : 1.0f, 1e-5f);
    }
}

// Pins one or two points per curve, worked out from the usual formulas. InOutCubic at 0.25 is 4 *
// 0.25^3 = 0.0625, and at 0.75 it is 1 - 0.5^3 / 2 = 0.9375. InExpo at 0.5 is 2^-5 = 0.03125, and
// OutCirc at 0.6 is sqrt(1 - 0.4^2) = 0.91652. OutBounce first touches 1 at t = 1 / 2.75, the end
// of its first arc.
TEST(TweenEase, CurvesHaveTheirShapes) {
    struct Case {
        Ease ease;
        float t, value;
    } cases[] = {
        {Ease::None, 0.3f, 0.3f},           {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},   {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InOutCubic, 0.75f, 0.9375f}, {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},     {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::InQuint, 0.5f, 0.03125f},    {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InSine, 0.5f, 0.29289f},     {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutCirc, 0.6f, 0.91652f},    {Ease::OutBounce, 1.0f / 2.75f, 1.0f},
        {Ease::InOutBounce, 0.5f, 0.5f},    {Ease::InOutElastic, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.ease) << " at " << c.t);
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.value, 1e-4f);
    }
    // Back and Spring leave the 0 to 1 range on purpose, so callers can't assume that an eased
    // value stays inside it; only the side is checked here.
    EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.0f) << "back pulls away first";
    EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1.0f) << "and overshoots on the way out";
    EXPECT_GT(Evaluate(Ease::Spring, 0.6f), 1.0f);
}

// Codes above and below the known range both fall back to Linear, while a valid code such as 16
// still maps to its own curve.
TEST(TweenEase, AnUnknownCodeIsReportedAndPlaysLinear) {
    Log::Reset();
    EXPECT_EQ(EaseFromCode(39), Ease::Linear);
    EXPECT_EQ(EaseFromCode(-1), Ease::Linear);
    EXPECT_TRUE(Log::Contains("ease code 39"));
    EXPECT_EQ(EaseFromCode(16), Ease::InOutSine);
}

class TweenSystemTest : public testing::Test {
protected:
    void SetUp() override { Log::Reset(); }
    // Runs n engine steps of dt seconds of real time; at the default, four frames make one second.
    void Frames(int n, float dt = 0.25f) {
        for (int i = 0; i < n; ++i)
            engine.Step(dt);
    }

    // Declared before tweens, because members are initialised in order and the reference is
    // obtained from this engine.
    Engine engine;
    TweenSystem& tweens = TweenSystem::Of(engine);
    std::vector<float> values;
    int completions = 0;
    // Returns a copy of the options with both callbacks replaced, so a callback set beforehand is
    // lost. The callbacks write to the fixture, which outlives the engine's steps.
    TweenOptions Recording(TweenOptions options = {}) {
        options.onUpdate = [this](float v) { values.push_back(v); };
        options.onComplete = [this] { ++completions; };
        return options;
    }
};

// One leg from 0 to 8 takes 1 s, or four frames of 2 units, so a round trip is eight values and
// two of them are sixteen. Frames 17 to 20 must add nothing, which shows that the tween has ended.
// The first value is 2 and not 0, because the first update comes after a frame's progress.
TEST_F(TweenSystemTest, APingPongRunsItsRoundTripsAndEndsOnTheStart) {
    TweenOptions options = Recording();
    options.pingPong = 2;
    tweens.Value(nullptr, 0.0f, 8.0f, 1.0f, options);
    Frames(20);
    EXPECT_THAT(values, Pointwise(FloatNear(1e-4f),
                                  std::vector<float>{2, 4, 6, 8, 6, 4, 2, 0, 2, 4, 6, 8, 6, 4, 2, 0}));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tweens.Count(), 0u);

    // For ever: still going long after.
    options.pingPong = -1;
    const TweenId forever = tweens.Value(nullptr, 0.0f, 8.0f, 1.0f, options);
    // This is 100 s of play for a 1 s leg; completions stays at the 1 left by the finite tween.
    Frames(400);
    EXPECT_TRUE(tweens.IsTweening(forever));
    EXPECT_EQ(completions, 1);
}

// The start value is read when the delay runs out, not when the tween is made. The delay takes two
// frames, and the object moves to x = 2 meanwhile. Two frames later the tween is halfway, at 2 +
// (10 - 2) * 0.5 = 6, and two more bring it to 10. Had the start been taken at creation, halfway
// would be 5.
TEST_F(TweenSystemTest, ADelayHoldsTheTweenWhichThenStartsFromWhereThePropertyIs) {
    GameObject* button = engine.CreateObject("Button");
    TweenOptions options;
    options.delay = 0.5f;
    options.ease = Ease::Linear;
    tweens.Move(*button, {10, 0, 0}, 1.0f, options);
    Frames(1);
    EXPECT_EQ(button->GetTransform().LocalPosition(), glm::vec3(0.0f));
    button->GetTransform().SetLocalPosition({2, 0, 0});  // moved during the delay
    Frames(1);
    EXPECT_EQ(button->GetTransform().LocalPosition(), glm::vec3(2, 0, 0)) << "the delay just ended";
    Frames(2);
    EXPECT_NEAR(button->GetTransform().LocalPosition().x, 6.0f, 1e-4f);
    Frames(2);
    EXPECT_NEAR(button->GetTransform().LocalPosition().x, 10.0f, 1e-4f);
    EXPECT_FALSE(tweens.IsTweening(*button));
}

// The second tween is made inside the completion of the first, while the system is in the middle
// of its frame. It must not use up that frame's time: the scale rests at exactly 2 when the first
// ends, and one frame later it is 2 + (3 - 2) * 0.25 = 2.25.
TEST_F(TweenSystemTest, ATweenMadeDuringAFrameFirstMovesInTheNextOne) {
    GameObject* badge = engine.CreateObject("Badge");
    TweenOptions chained;
    chained.onComplete = [&] { tweens.Scale(*badge, {3, 3, 3}, 1.0f); };
    tweens.Scale(*badge, {2, 2, 2}, 0.5f, chained);
    Frames(2);
    EXPECT_EQ(badge->GetTransform().LocalScale(), glm::vec3(2.0f));
    EXPECT_TRUE(tweens.IsTweening(*badge));
    Frames(1);
    EXPECT_NEAR(badge->GetTransform().LocalScale().x, 2.25f, 1e-4f);
}

TEST_F(TweenSystemTest, ATweenEndsSilentlyWhenItsObjectIsDestroyedOrItIsCancelled) {
    GameObject* popup = engine.CreateObject("Popup");
    GameObject* icon = engine.CreateObject("Icon");
    tweens.Scale(*popup, {2, 2, 2}, 1.0f, Recording());
    const TweenId bound = tweens.Value(popup, 0.0f, 1.0f, 1.0f, Recording());
    const TweenId byId = tweens.Move(*icon, {5, 0, 0}, 1.0f, Recording());
    tweens.Scale(*icon, {2, 2, 2}, 1.0f, Recording());
    // Made without Recording() because it runs to its end in the last four frames and would
    // otherwise raise completions.
    const TweenId free = tweens.Value(nullptr, 0.0f, 1.0f, 1.0f);
    Frames(1);
    EXPECT_EQ(tweens.Count(), 5u);

    // A tween bound to an object must go when the object goes, also one that changes no property
    // of it, such as the Value tween above.
    engine.Destroy(popup);
    Frames(1);  // the destroy lands at the end of this frame
    Frames(1);
    EXPECT_FALSE(tweens.IsTweening(bound));
    // Cancelling by id ends that one tween and leaves the icon's scale tween running; cancelling
    // by object ends what is left on it.
    tweens.Cancel(byId);
    EXPECT_FALSE(tweens.IsTweening(byId));
    EXPECT_TRUE(tweens.IsTweening(*icon));
    tweens.Cancel(*icon);
    EXPECT_FALSE(tweens.IsTweening(*icon));
    // Three frames have passed, so this 1 s tween stands at 0.75 s and has not yet run out by
    // itself.
    EXPECT_TRUE(tweens.IsTweening(free)) << "an unbound tween lives on";
    const float x = icon->GetTransform().LocalPosition().x;
    Frames(4);
    EXPECT_EQ(icon->GetTransform().LocalPosition().x, x);
    EXPECT_EQ(completions, 0) << "no completion for a tween that did not end by itself";
}

// With the time scale at 0, only the tween that ignores it advances. Two frames take the pulse
// halfway from 1 to 1.2, which is 1.1. Four more bring it to 1.5 s, halfway back, so the value is
// 1.1 again.
TEST_F(TweenSystemTest, RealTimeTweensRunWhileTheGameIsPaused) {
    GameObject* button = engine.CreateObject("VideoButton");
    TweenOptions pulse;
    pulse.ignoreTimeScale = true;
    pulse.pingPong = -1;
    tweens.Scale(*button, {1.2f, 1.2f, 1.2f}, 1.0f, pulse);
    GameObject* other = engine.CreateObject("Other");
    tweens.Scale(*other, {2, 2, 2}, 1.0f);
    engine.time.timeScale = 0.0f;
    Frames(2);
    EXPECT_NEAR(button->GetTransform().LocalScale().x, 1.1f, 1e-4f);
    EXPECT_EQ(other->GetTransform().LocalScale().x, 1.0f);
    Frames(4);
    EXPECT_NEAR(button->GetTransform().LocalScale().x, 1.1f, 1e-4f) << "on its way back";
}

TEST_F(TweenSystemTest, ColourAndAlphaTweenAnImageOrAText) {
    GameObject* label = engine.CreateObject("Label");
    auto* image = label->AddComponent<Image>();
    auto* text = label->AddComponent<Text>();
    // The object carries both an Image and a Text. The colour tween takes the image: the text's
    // red stays at 0 though the target red is 1.
    tweens.Color(*label, {1, 0, 0, 1}, 1.0f);
    tweens.AlphaText(*label, 0.0f, 0.5f);
    Frames(2);
    EXPECT_NEAR(image->color.g, 0.5f, 1e-4f);
    EXPECT_EQ(image->color.r, 1.0f);
    EXPECT_EQ(text->color.a, 0.0f);
    EXPECT_EQ(text->color.r, 0.0f) << "alpha only";

    GameObject* bare = engine.CreateObject("Bare");
    // With nothing to colour, no tween is made: the id returned is 0 and the log names the object.
    EXPECT_EQ(tweens.Color(*bare, {1, 1, 1, 1}, 1.0f), 0u);
    EXPECT_TRUE(Log::Contains("'Bare'"));
}

TEST_F(TweenSystemTest, ADurationOfZeroSetsTheValueAtOnce) {
    GameObject* fade = engine.CreateObject("Fade");
    auto* image = fade->AddComponent<Image>();
    TweenOptions options = Recording();
    options.pingPong = -1;  // meaningless without a duration
    // No frame is stepped before the checks, so the value and the completion must both happen
    // inside this call. The endless ping-pong is ignored, otherwise the tween would remain in the
    // count.
    tweens.Alpha(*fade, 0.25f, 0.0f, options);
    EXPECT_EQ(image->color.a, 0.25f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tweens.Count(), 0u);

    // A delay still postpones a zero-length tween. The value lands in the second frame, the same
    // one in which the 0.5 s delay ends.
    options.delay = 0.5f;
    tweens.Alpha(*fade, 0.75f, 0.0f, options);
    Frames(1);
    EXPECT_EQ(image->color.a, 0.25f);
    Frames(1);
    EXPECT_EQ(image->color.a, 0.75f);
    EXPECT_EQ(completions, 2);
}

}  // namespace
}  // namespace hr
