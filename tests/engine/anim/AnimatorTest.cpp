/*
 * Checks Animator's parameters, triggers and state clock by setting them between frames or from
 * inside one and reading them back after Step. A trigger lives until the end of the frame that can
 * see it, then moves to the list of fired triggers, which covers that one frame. The state clock
 * advances by game time times speed over the state's length. FrameHook lets a test act in the
 * middle of a frame, and the last test reads the same data through the object dump.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/serial/Dump.h"

namespace hr {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr float kDt = 0.1f;

// Runs a callback in Update or LateUpdate, to act at a known point of a frame.
class FrameHook : public Component {
public:
    std::function<void()> onUpdate, onLateUpdate;
    void Update() override {
        // Calling an empty std::function throws, so a callback that a test leaves unset is
        // skipped.
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override {
        if (onLateUpdate) onLateUpdate();
    }
};

class AnimatorTest : public testing::Test {
protected:
    void SetUp() override { Log::Reset(); }

    Engine engine;
    GameObject* model = engine.CreateObject("Model");
    Animator* animator = model->AddComponent<Animator>();
};

TEST_F(AnimatorTest, ParametersAreCreatedByTheirFirstSetAndKeepThatType) {
    EXPECT_FALSE(animator->GetBool("walk")) << "a parameter never set reads its default";
    EXPECT_EQ(animator->GetFloat("walkBlend"), 0.0f);
    // The two reads above returned defaults without creating the parameter.
    EXPECT_FALSE(animator->HasParameter("walk"));

    animator->SetBool("walk", true);
    animator->SetFloat("walkBlend", 0.5f);
    animator->SetFloat("genderBlend", 1.0f);
    animator->SetInteger("dance", 3);
    EXPECT_TRUE(animator->GetBool("walk"));
    EXPECT_EQ(animator->GetFloat("walkBlend"), 0.5f);
    EXPECT_EQ(animator->GetFloat("genderBlend"), 1.0f);
    EXPECT_EQ(animator->GetInteger("dance"), 3);

    // Another type under the same name is refused, and said once.
    animator->SetFloat("walk", 1.0f);
    animator->SetFloat("walk", 1.0f);
    EXPECT_TRUE(animator->GetBool("walk"));
    EXPECT_EQ(animator->GetFloat("walk"), 0.0f);
    int warnings = 0;
    // Counted after two refused sets and a read of the wrong type: a single entry shows that
    // neither the repeat nor the read is reported.
    for (const LogEntry& e : Log::Entries())
        warnings += e.text.find("'walk'") != std::string::npos;
    EXPECT_EQ(warnings, 1);

    animator->SetFloat("walkBlend", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(animator->GetFloat("walkBlend"), 0.5f) << "a value that is not finite is refused";
}

TEST_F(AnimatorTest, ATriggerSetBetweenFramesLastsForTheNextFrameOnly) {
    std::vector<bool> seenInUpdate;
    // Records what Update sees in each step: true in the frame after the set, false in the next
    // one.
    model->AddComponent<FrameHook>()->onUpdate = [&] { seenInUpdate.push_back(animator->GetTrigger("Sit")); };

    animator->SetTrigger("Sit");
    animator->SetTrigger("Sit");  // twice is still one firing
    EXPECT_TRUE(animator->GetTrigger("Sit"));
    EXPECT_TRUE(animator->GetBool("Sit")) << "a trigger reads as a bool too";
    engine.Step(kDt);
    EXPECT_FALSE(animator->GetTrigger("Sit")) << "consumed at the end of the frame";
    // The list holds what the latest frame consumed, so the following step, with no trigger set,
    // leaves it empty.
    EXPECT_THAT(animator->FiredTriggers(), ElementsAre("Sit"));
    engine.Step(kDt);
    EXPECT_THAT(animator->FiredTriggers(), IsEmpty());
    EXPECT_THAT(seenInUpdate, ElementsAre(true, false));
}

TEST_F(AnimatorTest, ATriggerSetDuringAFrameIsSeenByTheRestOfThatFrame) {
    auto* hook = model->AddComponent<FrameHook>();
    bool seenLate = false;
    hook->onUpdate = [&] {
        // The first step runs with a frame count of 0, so the trigger is set in the second one. It
        // is consumed at the end of that same frame, not carried into a third.
        if (engine.time.frameCount == 1) animator->SetTrigger("Stand");
    };
    // Overwritten in each LateUpdate; the value checked below comes from the second step.
    hook->onLateUpdate = [&] { seenLate = animator->GetTrigger("Stand"); };
    engine.Step(kDt);
    EXPECT_THAT(animator->FiredTriggers(), IsEmpty());
    engine.Step(kDt);
    EXPECT_TRUE(seenLate);
    EXPECT_FALSE(animator->GetTrigger("Stand"));
    EXPECT_THAT(animator->FiredTriggers(), ElementsAre("Stand"));
}

TEST_F(AnimatorTest, AResetTriggerDoesNotFire) {
    animator->SetTrigger("Sit");
    animator->SetTrigger("maleSit");
    animator->ResetTrigger("Sit");
    EXPECT_FALSE(animator->GetTrigger("Sit"));
    engine.Step(kDt);
    EXPECT_THAT(animator->FiredTriggers(), ElementsAre("maleSit"));
}

TEST_F(AnimatorTest, NormalizedTimeAdvancesWithGameTimeSpeedAndStateLength) {
    // Progress is frames * 0.1 * speed / length. Dancing1 is not listed and gets 1 s: 5 * 0.1 =
    // 0.5. Dancing4 starts again from 0 and takes 15 * 0.1 * 2 / 3 = 1.0.
    animator->states = {{"Dancing4", 3.0f}};
    animator->Play("Dancing1");
    for (int i = 0; i < 5; ++i)
        engine.Step(kDt);
    EXPECT_NEAR(animator->NormalizedTime(), 0.5f, 1e-5f) << "1 s long unless named";

    animator->Play("Dancing4");
    animator->SetSpeed(2.0f);
    for (int i = 0; i < 15; ++i)
        engine.Step(kDt);
    EXPECT_NEAR(animator->NormalizedTime(), 1.0f, 1e-5f);

    animator->SetSpeed(0.0f);
    for (int i = 0; i < 10; ++i)
        engine.Step(kDt);
    EXPECT_NEAR(animator->NormalizedTime(), 1.0f, 1e-5f) << "speed 0 freezes it";

    animator->SetSpeed(1.0f);
    engine.time.timeScale = 0.0f;
    engine.Step(kDt);
    EXPECT_NEAR(animator->NormalizedTime(), 1.0f, 1e-5f) << "a paused game freezes it";
}

TEST_F(AnimatorTest, ADisabledAnimatorKeepsItsParametersButDoesNotAdvance) {
    animator->Play("Clean");
    animator->SetBool("walk", true);
    engine.Step(kDt);
    animator->SetEnabled(false);
    for (int i = 0; i < 10; ++i)
        engine.Step(kDt);
    // One enabled frame gives 0.1 and the ten disabled ones add nothing. Enabling resumes the same
    // state where it stood, so one more frame gives 0.2 instead of starting over.
    EXPECT_NEAR(animator->NormalizedTime(), 0.1f, 1e-5f);
    EXPECT_TRUE(animator->GetBool("walk"));
    animator->SetEnabled(true);
    engine.Step(kDt);
    EXPECT_NEAR(animator->NormalizedTime(), 0.2f, 1e-5f);
    EXPECT_EQ(animator->CurrentState(), "Clean");
}

TEST_F(AnimatorTest, PlayAndCrossFadeSetTheStateByName) {
    engine.Step(kDt);
    EXPECT_EQ(animator->CurrentState(), "") << "no default state";

    animator->Play("Player_Yay", 0, 0.25f);
    EXPECT_TRUE(animator->IsName("Player_Yay"));
    EXPECT_EQ(animator->NormalizedTime(), 0.25f);

    // The new state is current at once, from time 0, while the transition is still running. A fade
    // of 0.2 s ends with the second frame of 0.1 s.
    animator->CrossFade("Player_Drone", 0.2f);
    EXPECT_EQ(animator->CurrentState(), "Player_Drone");
    EXPECT_EQ(animator->NormalizedTime(), 0.0f);
    EXPECT_TRUE(animator->IsInTransition());
    engine.Step(kDt);
    EXPECT_TRUE(animator->IsInTransition());
    engine.Step(kDt);
    EXPECT_FALSE(animator->IsInTransition());

    // A layer other than the base one is refused with a log entry, and the current state stays.
    animator->Play("Clean", 2);
    EXPECT_EQ(animator->CurrentState(), "Player_Drone") << "there is only the base layer";
    EXPECT_TRUE(Log::Contains("layer 2"));
}

TEST_F(AnimatorTest, TheDefaultStateIsTakenOnWakingAndBadLengthsAreReported) {
    GameObject* other = engine.CreateObject("Dancer", nullptr, /*dormant=*/true);
    auto* dancer = other->AddComponent<Animator>();
    // Set before Enter, since the default state is taken when the animator wakes. The negative
    // length is reported by its index and that state falls back to 1 s.
    dancer->defaultState = "Idle";
    dancer->states = {{"Idle", 2.0f}, {"Broken", -1.0f}};
    engine.Enter(*other);
    EXPECT_EQ(dancer->CurrentState(), "Idle");
    EXPECT_EQ(dancer->StateLength("Idle"), 2.0f);
    EXPECT_EQ(dancer->StateLength("Broken"), 1.0f);
    EXPECT_TRUE(Log::Contains("states[1]"));
}

TEST_F(AnimatorTest, TheDumpShowsParametersStateAndFiredTriggers) {
    animator->Play("Sitting");
    animator->SetBool("walk", false);
    animator->SetFloat("walkBlend", 0.5f);
    // Sit is set before the frame, which consumes it; Stand is set after it and is still waiting.
    // The dump must therefore show Stand under pending triggers and Sit under fired ones.
    animator->SetTrigger("Sit");
    engine.Step(kDt);
    animator->SetTrigger("Stand");
    // The animator was the first component added to the model, hence index 0.
    nlohmann::json runtime = DumpObject(*model)["components"][0]["runtime"];
    EXPECT_EQ(runtime["state"], "Sitting");
    EXPECT_NEAR(runtime["normalizedTime"].get<float>(), 0.1f, 1e-5f);
    // A consumed trigger stays in the parameters as false. The whole object can be compared for
    // equality because 0.5 is exact both as float and as double.
    EXPECT_EQ(runtime["parameters"],
              (nlohmann::json{{"Sit", false}, {"Stand", true}, {"walk", false}, {"walkBlend", 0.5}}));
    EXPECT_EQ(runtime["triggers"], nlohmann::json::array({"Stand"}));
    EXPECT_EQ(runtime["firedTriggers"], nlohmann::json::array({"Sit"}));
}

}  // namespace
}  // namespace hr
