// Standing animations: the fixed loops, the poses at start, the greeting gesture and the dance loop.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/anim/Animator.h"
#include "game/tasks/AnimationControl.h"
#include "tests/game/tasks/TasksTestSupport.h"

namespace {

using game::AnimationType;

// Creates models with an animator and an AnimationControl. The animator field refers to the model
// created last, so a test that makes several reads only the newest through it.
class AnimationControlTest : public taskstest::TasksTest {
protected:
    // A model whose control is set up by `configure` before the model enters the scene.
    template <class F>
    game::AnimationControl* Model(F configure, const std::string& startState = "Idle") {
        // The object stays dormant until Enter, so the control finds its fields set when it
        // starts. The step afterwards lets the starting pose or loop take effect before the test
        // looks.
        hr::GameObject* o = engine.CreateObject("Model", nullptr, /*dormant=*/true);
        animator = o->AddComponent<hr::Animator>();
        animator->defaultState = startState;
        auto* control = o->AddComponent<game::AnimationControl>();
        configure(*control);
        engine.Enter(*o);
        Steps(1);
        return control;
    }
    hr::Animator* animator = nullptr;
};

TEST_F(AnimationControlTest, EachActionLoopPlaysItsState) {
    struct Case {
        AnimationType type;
        bool loop;
        const char* state;
    };
    // The loop flag matters for the two cheers: cheer swaps one state for another, while
    // cheer_Jump without it leaves the model in its start state, "Idle".
    const Case cases[] = {
        {AnimationType::none, false, "Idle"},
        {AnimationType::play_Drone, false, "Player_Drone"},
        {AnimationType::air_Leak, false, "TireAirLeak"},
        {AnimationType::drinking, false, "SittingDrinking"},
        {AnimationType::clean, false, "Clean"},
        {AnimationType::cheer, true, "Player_Yay_Loop"},
        {AnimationType::cheer, false, "Player_Yay"},
        {AnimationType::cheer_Jump, true, "Player_Cheer_Jump"},
        {AnimationType::cheer_Jump, false, "Idle"},  // the current state plays on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        auto* control = Model([&](game::AnimationControl& a) {
            a.animationType = c.type;
            a.loop = c.loop;
        });
        EXPECT_EQ(animator->CurrentState(), c.state);
        engine.DestroyImmediate(&control->GetGameObject());
    }
}

// The lists are compared whole, so with sit and stand both set "Stand" must not have fired as
// well. Calling Stand later gets the model up and also clears sit.
TEST_F(AnimationControlTest, SittingWinsOverStandingAndAMaleModelSitsItsOwnWay) {
    Model([](game::AnimationControl& a) { a.sit = a.stand = true; });
    EXPECT_EQ(animator->FiredTriggers(), std::vector<std::string>{"Sit"});
    auto* control = Model([](game::AnimationControl& a) { a.sit = a.male = true; });
    EXPECT_EQ(animator->FiredTriggers(), std::vector<std::string>{"maleSit"});
    control->Stand();
    Steps(1);
    EXPECT_EQ(animator->FiredTriggers(), std::vector<std::string>{"Stand"});
    EXPECT_FALSE(control->sit);
}

// Reactivating the object has to choose again. The set comparison demands that all five gestures
// turn up within thirty activations and that no other state does, "Idle" included.
TEST_F(AnimationControlTest, EachActivationGreetsWithARandomGesture) {
    std::set<std::string> seen;
    auto* control = Model([](game::AnimationControl& a) { a.customization = true; });
    for (int i = 0; i < 30; ++i) {
        // Read before the object is toggled, so the greeting from the model's creation counts as
        // the first.
        seen.insert(animator->CurrentState());
        control->GetGameObject().SetActive(false);
        control->GetGameObject().SetActive(true);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"Player_Nod_2", "Player_Refuse_2", "Player_Greet_1",
                                           "Player_Embarrass", "Player_Greet_2"}));
}

// The control switches itself off when a dance starts and comes back on after danceWait. The loop
// watches for these two changes and measures the time between them.
TEST_F(AnimationControlTest, ADancerChangesDanceEveryFourSecondsAndThreeAfterDancingFour) {
    // With steps of 0.05 s the 1200 frames cover 60 s, and waits of 3 and 4 s are whole numbers of
    // steps, 60 and 80. That is why the measured time may be compared so closely.
    dt = 0.05f;
    auto* control = Model([](game::AnimationControl& a) {
        a.dance = true;
        a.customization = true;
        a.animationType = AnimationType::clean;
    });
    int rounds = 0, shortRounds = 0;
    double offSince = -1.0;
    float wait = 0.0f;
    bool wasEnabled = true;
    for (int frame = 0; frame < 1200; ++frame) {
        EXPECT_NE(animator->CurrentState(), "Clean")
            << "with a dance and a gesture the action loop never plays";
        bool enabled = control->Enabled();
        if (wasEnabled && !enabled) {
            offSince = engine.time.time;
            // Kept from the moment of switching off, as the value the elapsed time is compared
            // with once the control is on again.
            wait = control->danceWait;
            EXPECT_FLOAT_EQ(wait, control->danceAnimation == game::DanceAnimation::Dancing4 ? 3.0f : 4.0f);
        } else if (!wasEnabled && enabled) {
            EXPECT_NEAR(engine.time.time - offSince, wait, 1e-6);
            ++rounds;
            // Adds 1 for a round of 3 s, which only Dancing4 gives.
            shortRounds += wait == 3.0f;
        }
        wasEnabled = enabled;
        Steps(1);
    }
    // Even if all rounds took 4 s, 60 s would hold about 15 of them, so more than 12 leaves some
    // room for the frames between rounds.
    EXPECT_GT(rounds, 12);
    EXPECT_GT(shortRounds, 0) << "Dancing4 came up";
    EXPECT_LT(shortRounds, rounds) << "and others too";
}

}  // namespace
