/*
 * Checks the UI tween components for scale, fade, colour, fill and movement on an engine stepped
 * in quarter-second frames. An element is created inactive, given its tween settings and then
 * activated; the first frame starts the tween and the following ones advance it. Expected values
 * follow from the number of frames after that first one. Disabling the component or hiding the
 * element must put the start value back within the call, without another frame.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/presentation/ColorTween.h"
#include "game/presentation/FadeTween.h"
#include "game/presentation/FillTween.h"
#include "game/presentation/MoveTween.h"
#include "game/presentation/ScaleTween.h"

namespace {

// A quarter is exact in binary floating point, so four frames add up to exactly 1 second.
constexpr float kDt = 0.25f;
// With this ease, progress equals the share of time elapsed, which the expected midway values rely
// on.
constexpr int kLinear = 1;

class UiTweensTest : public testing::Test {
protected:
    void SetUp() override { hr::Log::Reset(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(kDt);
    }
    // An inactive element, so the tween is configured before it first appears.
    hr::GameObject* Element(const char* name) {
        hr::GameObject* o = engine.CreateObject(name);
        o->SetActive(false);
        return o;
    }
    // Asks the tween system itself, which tells a cancelled tween from one that merely rests at
    // its value.
    bool Tweening(const hr::GameObject& o) { return hr::TweenSystem::Of(engine).IsTweening(o); }

    hr::Engine engine;
};

TEST_F(UiTweensTest, ALoopingScaleTweenPulsesAtTimeScaleZeroStopsWhenDisabledAndPulsesAgainWhenEnabled) {
    hr::GameObject* button = Element("VideoButton");
    auto* pulse = button->AddComponent<game::ScaleTween>();
    pulse->Sscale = {1, 1, 1};
    pulse->FScale = {2, 2, 2};
    pulse->Loop = true;
    pulse->Time = 1.0f;
    pulse->EaseType = kLinear;
    // No game time passes in this test, so all movement must come from real time.
    engine.time.timeScale = 0.0f;
    button->SetActive(true);

    // Both start outside the range 1 to 2, so the first sample replaces them.
    float low = 10.0f, high = 0.0f;
    for (int i = 0; i < 24; ++i) {
        Frames(1);
        // The scale starts at 1, so counting these frames would give a low of 1 even if the tween
        // never came back.
        if (i < 4) continue;  // the first leg
        low = std::min(low, button->GetTransform().LocalScale().x);
        high = std::max(high, button->GetTransform().LocalScale().x);
    }
    EXPECT_NEAR(high, 2.0f, 1e-4f) << "grows to FScale in real time";
    EXPECT_NEAR(low, 1.0f, 1e-4f) << "and comes back, again and again";
    EXPECT_TRUE(Tweening(*button));

    Frames(1);  // mid-leg
    pulse->SetEnabled(false);
    EXPECT_EQ(button->GetTransform().LocalScale(), glm::vec3(1.0f)) << "Sscale back at once";
    EXPECT_FALSE(Tweening(*button));
    Frames(4);
    EXPECT_EQ(button->GetTransform().LocalScale(), glm::vec3(1.0f));

    pulse->SetEnabled(true);
    // The first frame starts the tween again and the second takes it a quarter of the way, to
    // 1.25.
    Frames(2);
    EXPECT_GT(button->GetTransform().LocalScale().x, 1.2f) << "pulsing again";
}

TEST_F(UiTweensTest, AFadeTweenAlwaysFadesFromItsStartAlphaTowardOpaqueAndHidingPutsTheStartBack) {
    // Each pass builds a fresh element. A start of 1 is the edge case in which the fade has no
    // distance to cover.
    for (float startvalue : {0.0f, 0.6f, 1.0f}) {
        SCOPED_TRACE(startvalue);
        hr::GameObject* title = Element("Title");
        auto* image = title->AddComponent<hr::Image>();
        auto* text = title->AddComponent<hr::Text>();
        auto* fade = title->AddComponent<game::FadeTween>();
        fade->text = true;
        fade->startvalue = startvalue;
        fade->Time = 1.0f;
        title->SetActive(true);
        Frames(1);  // starts: the start alpha, and the fade from it
        EXPECT_FLOAT_EQ(text->color.a, startvalue);
        Frames(1);
        // For a start of 0.6 this is 0.6 + 0.4 * 0.25 = 0.7.
        EXPECT_NEAR(text->color.a, startvalue + (1.0f - startvalue) * 0.25f, 1e-4f);
        // Runs to 1.25 s, past the end, so the alpha must stop at 1.
        Frames(4);
        EXPECT_FLOAT_EQ(text->color.a, 1.0f);
        EXPECT_FLOAT_EQ(image->color.a, 1.0f) << "the text is faded, not the image";
        title->SetActive(false);
        EXPECT_FLOAT_EQ(text->color.a, startvalue);
    }
}

TEST_F(UiTweensTest, AColorTweenTintsTheImageInRealTimeAfterItsDelayAndHidingPutsTheStartColourBack) {
    hr::GameObject* panel = Element("Panel");
    auto* image = panel->AddComponent<hr::Image>();
    auto* tint = panel->AddComponent<game::ColorTween>();
    tint->startColor = {1, 0, 0, 1};
    tint->finalColor = {0, 0, 1, 1};
    tint->EaseType = kLinear;
    tint->Delay = 0.5f;
    tint->Time = 1.0f;
    engine.time.timeScale = 0.0f;
    panel->SetActive(true);
    Frames(1);
    EXPECT_EQ(image->color, glm::vec4(1, 0, 0, 1)) << "the start colour, while the delay runs";
    // These four frames last 1 s; the delay takes 0.5 s, which leaves the 1 s tint halfway.
    Frames(4);
    EXPECT_NEAR(image->color.b, 0.5f, 1e-4f);
    Frames(2);
    EXPECT_EQ(image->color, glm::vec4(0, 0, 1, 1));
    panel->SetActive(false);
    EXPECT_EQ(image->color, glm::vec4(1, 0, 0, 1));
}

TEST_F(UiTweensTest, AFillTweenEmptiesTheImageFillsItOnceAndEmptiesItWhenHidden) {
    hr::GameObject* bar = Element("Bar");
    auto* image = bar->AddComponent<hr::Image>();
    auto* fill = bar->AddComponent<game::FillTween>();
    fill->initialValue = 0.2f;
    fill->endValue = 0.8f;
    fill->EaseType = kLinear;
    fill->Time = 1.0f;
    bar->SetActive(true);
    Frames(1);
    // The start frame shows 0 and not initialValue; that value is only where the filling begins.
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.0f) << "emptied when it starts";
    Frames(1);
    // A quarter of the way from 0.2 to 0.8: 0.2 + 0.6 * 0.25 = 0.35.
    EXPECT_NEAR(image->FillAmount(), 0.35f, 1e-4f);
    // Goes on for twice the duration, so a tween that repeated would still be registered.
    Frames(8);
    EXPECT_NEAR(image->FillAmount(), 0.8f, 1e-4f) << "and it does not loop";
    EXPECT_FALSE(Tweening(*bar));
    bar->SetActive(false);
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.0f);
}

TEST_F(UiTweensTest, AMoveTweenRecordsItsStartMovesAndOnHidingReturnsAndCancels) {
    hr::GameObject* banner = Element("Banner");
    // Set before activation, because the tween takes its start from the element's position; the
    // test never fills in Sposition itself.
    banner->GetTransform().SetLocalPosition({0, -300, 0});
    auto* slide = banner->AddComponent<game::MoveTween>();
    slide->FPosition = {0, 100, 0};
    slide->EaseType = kLinear;
    slide->Time = 1.0f;
    // A looping tween would still be running when the banner is hidden, so the last check proves
    // that hiding cancels it.
    slide->loop = true;
    banner->SetActive(true);
    Frames(3);
    EXPECT_EQ(slide->Sposition, glm::vec3(0, -300, 0));
    EXPECT_GT(banner->GetTransform().LocalPosition().y, -300.0f);
    banner->SetActive(false);
    EXPECT_EQ(banner->GetTransform().LocalPosition(), glm::vec3(0, -300, 0));
    EXPECT_FALSE(Tweening(*banner));
}

TEST_F(UiTweensTest, ADurationOfZeroSetsTheTargetAtOnce) {
    hr::GameObject* badge = Element("Badge");
    auto* grow = badge->AddComponent<game::ScaleTween>();
    grow->Sscale = {1, 1, 1};
    grow->FScale = {3, 3, 3};
    // Time is not set, so the test relies on the default duration being 0. Even with Loop on, no
    // tween may then stay registered.
    grow->Loop = true;
    badge->SetActive(true);
    Frames(1);
    EXPECT_EQ(badge->GetTransform().LocalScale(), glm::vec3(3.0f)) << "set as it starts";
    EXPECT_FALSE(Tweening(*badge));
}

}  // namespace
