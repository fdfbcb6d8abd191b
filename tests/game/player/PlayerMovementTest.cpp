// The joystick walk: PlayerMove, PlayerInputControllerC and PlayerAnimationC together on one
// character, as the level flow controller enables them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/input/KeyCode.h"
#include "game/player/PlayerAnimationC.h"
#include "game/player/PlayerInputControllerC.h"
#include "game/player/PlayerMove.h"
#include "tests/game/player/PlayerTestSupport.h"

namespace {

using playertest::kDt;

// Steps a character through scripted joystick and button input frame by frame, then compares
// speed, displacement and animation state with exact expectations. A test lays the floor first,
// then calls Spawn and Settle, because sprinting and jumping start from the ground. Scripted axes
// and buttons keep their value until set again, so each later step inherits what earlier ones
// left. The movement, sprint and animation components sit on one object and are read through the
// fixture's pointers after each run of frames.
float Horizontal(glm::vec3 v) {
    return glm::length(glm::vec2(v.x, v.z));
}

// The pointers below are null until Spawn has run, and animator stays null when the character is
// built without one. Tests may move the character or change engine time freely, since gtest builds
// a new fixture for each test.
class PlayerMovementTest : public playertest::PlayerSceneTest {
protected:
    // A character standing at `feet`, heading +x (yaw 90), settled on the ground.
    void Spawn(glm::vec3 feet = {0, 0.08f, 0}, bool withAnimator = true) {
        // Capsule also adds the CharacterController, so it exists before the movement components
        // and can be fetched at the end of Spawn.
        character = Capsule("Teacher", feet);
        // With yaw 90 forward is +x and right is -z; the displacement checks rely on these signs.
        character->GetTransform().SetEulerAngles({0, 90, 0});
        if (withAnimator) animator = character->AddComponent<hr::Animator>();
        move = character->AddComponent<game::PlayerMove>();
        sprint = character->AddComponent<game::PlayerInputControllerC>();
        anim = character->AddComponent<game::PlayerAnimationC>();
        // Tells the animation component whether to drive an Animator. With false, the legacy clip
        // test hands it a model with named clips instead.
        anim->b_Animator = withAnimator;
        hand = engine.CreateObject("HandImage");
        anim->HandImage = hand;
        controller = character->GetComponent<hr::CharacterController>();
    }
    // Ten frames of 1/60 s under a gravity of 20 drop further than the 0.08 m at which Spawn puts
    // the feet. The ASSERT leaves just this helper, not the calling test, so a missing floor shows
    // up as further failures in the caller.
    void Settle() {
        Steps(10);
        ASSERT_TRUE(controller->IsGrounded());
    }
    // Pushes forward at `v` and presses "Sprint"; sprint is on after the frame.
    void StartSprint(float v = 0.95f) {
        // The tilt is in place for two frames before the button goes down, because sprint is
        // decided when the press arrives. The default 0.95 is above the 0.9 that sprinting must
        // exceed.
        script.SetAxis("Vertical", v);
        Steps(2);
        // Sprint must have been up in the previous frame, or this is no new press and the
        // assertion below fails.
        script.SetButton("Sprint", true);
        Steps(1);
        ASSERT_TRUE(sprint->Sprint());
        Steps(1);
        ASSERT_EQ(move->speed, 12.0f);
    }
    // Reading the displacement advances the whole scene by one frame, so state checked afterwards
    // is one frame newer.
    glm::vec3 StepDisplacement() {
        glm::vec3 before = character->GetTransform().Position();
        Steps(1);
        return character->GetTransform().Position() - before;
    }

    hr::GameObject* character = nullptr;
    hr::GameObject* hand = nullptr;
    hr::Animator* animator = nullptr;
    hr::CharacterController* controller = nullptr;
    game::PlayerMove* move = nullptr;
    game::PlayerInputControllerC* sprint = nullptr;
    game::PlayerAnimationC* anim = nullptr;
};

TEST_F(PlayerMovementTest, FullyForwardWithoutSprintWalksAtSixAlongTheHeading) {
    Floor();
    Spawn();
    Settle();
    script.SetAxis("Vertical", 1.0f);
    Steps(3);
    EXPECT_FALSE(sprint->Sprint());
    EXPECT_EQ(move->speed, 6.0f);
    EXPECT_TRUE(animator->GetBool("walk"));
    EXPECT_EQ(animator->speed, 1.0f);
    glm::vec3 d = StepDisplacement();
    // One frame at speed 6 covers 6 / 60 = 0.1 m.
    EXPECT_NEAR(d.x, 6.0f * kDt, 1e-4f) << "heading +x";
    EXPECT_NEAR(d.z, 0.0f, 1e-4f);
    EXPECT_NEAR(d.y, 0.0f, 1e-4f) << "stays on the floor";
    EXPECT_TRUE(hand->ActiveSelf()) << "the hand hint goes only on a partial forward tilt";
}

TEST_F(PlayerMovementTest, SprintStartsNextFrameAndOutlastsAPullBackUntilForwardIsLetGo) {
    Floor();
    Spawn();
    Settle();
    script.SetAxis("Vertical", 0.95f);
    Steps(2);
    script.SetButton("Sprint", true);
    Steps(1);
    EXPECT_TRUE(sprint->Sprint());
    EXPECT_EQ(move->speed, 6.0f) << "the sprint speed takes effect in the next frame";
    Steps(1);
    EXPECT_EQ(move->speed, 12.0f);
    EXPECT_TRUE(animator->GetBool("walk"));
    EXPECT_EQ(animator->speed, 1.5f);
    // The tilt scales the step: 0.95 * 12 / 60 = 0.19 m, while move->speed itself reads a plain
    // 12.
    EXPECT_NEAR(StepDisplacement().x, 0.95f * 12.0f * kDt, 1e-4f);

    // Pulled back to a partial tilt: still sprinting (the speed stays 12), the animation walks at 1.
    script.SetAxis("Vertical", 0.5f);
    Steps(2);
    EXPECT_TRUE(sprint->Sprint());
    EXPECT_EQ(move->speed, 12.0f);
    EXPECT_EQ(animator->speed, 1.0f);
    script.SetAxis("Vertical", 0.02f);
    Steps(1);
    EXPECT_TRUE(sprint->Sprint()) << "0.02 is not below 0.02";
    script.SetAxis("Vertical", 0.019f);
    Steps(1);
    EXPECT_FALSE(sprint->Sprint());
    // Ending is quicker than starting: the speed is back to 6 in the very frame that clears
    // sprint, whereas the rise to 12 came one frame after it.
    EXPECT_EQ(move->speed, 6.0f);
}

TEST_F(PlayerMovementTest, SprintEndsOnReleaseFire1OrLeftShiftRelease) {
    Floor();
    Spawn();
    Settle();
    // Each case changes a single input while the tilt stays at 0.95, so the end of the sprint can
    // be put down to that input.
    struct Case {
        const char* what;
        std::function<void()> end;
    } cases[] = {
        {"Sprint released", [&] { script.SetButton("Sprint", false); }},
        {"Fire1 pressed", [&] { script.SetButton("Fire1", true); }},
        {"left Shift released", [&] { script.SetKey(hr::KeyCode::LeftShift, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes the previous round. Sprint has to be up for a frame so that StartSprint makes a
        // fresh press, Fire1 has to be up so that it can be pressed again, and left Shift has to
        // be down so that letting it go is a real release.
        script.SetButton("Sprint", false);
        script.SetButton("Fire1", false);
        script.SetKey(hr::KeyCode::LeftShift, true);
        Steps(1);
        StartSprint();
        c.end();
        Steps(1);
        EXPECT_FALSE(sprint->Sprint());
        EXPECT_EQ(move->speed, 6.0f);
    }
}

TEST_F(PlayerMovementTest, SprintNeedsAFreshPressFullyForwardOnTheGround) {
    Floor();
    Spawn();
    Settle();
    script.SetAxis("Vertical", 0.9f);  // not above 0.9
    Steps(1);
    script.SetButton("Sprint", true);
    Steps(1);
    EXPECT_FALSE(sprint->Sprint());
    script.SetAxis("Vertical", 1.0f);  // the button is still held, but was pressed earlier
    Steps(3);
    EXPECT_FALSE(sprint->Sprint());
    // Releasing here makes the next press a new one. With the tilt still at 1.0, being off the
    // ground is then the one condition left that can refuse the sprint.
    script.SetButton("Sprint", false);
    Steps(1);

    character->GetTransform().SetPosition({0, 5, 0});  // in the air
    // The controller needs a frame to notice that it has left the floor. From 5 m up it is still
    // falling when the button goes down in the next one.
    Steps(1);
    script.SetButton("Sprint", true);
    Steps(1);
    EXPECT_FALSE(sprint->Sprint());
}

TEST_F(PlayerMovementTest, AnimationFollowsTheVerticalAxisOnly) {
    Floor();
    Spawn();
    Settle();
    // A tilt of exactly 0.9 counts as neither partial nor full, so it plays no walk although 0.5
    // and 1.0 do. Around the centre, 0.01 and -0.01 still count as rest. The strafing case must
    // stay last, because the checks after the loop use its input.
    struct Case {
        float v, h;
        bool walk;
    } cases[] = {
        {0.5f, 0, true},  {1.0f, 0, true},    {-0.5f, 0, true},  // partial, full, backwards
        {0.9f, 0, false}, {0.01f, 0, false},  {-0.01f, 0, false},
        {0.0f, 0, false}, {0.005f, 1, false},  // strafing plays no walk
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "v " << c.v << " h " << c.h);
        script.SetAxis("Vertical", c.v);
        script.SetAxis("Horizontal", c.h);
        Steps(2);
        EXPECT_EQ(animator->GetBool("walk"), c.walk);
        EXPECT_EQ(animator->speed, 1.0f);
    }
    // The two axes are scaled separately and not normalised: forward gives 0.005 * 6 = 0.03 and
    // the strafe gives 6, so the length is a hair above 6.
    EXPECT_NEAR(Horizontal(move->MoveDirection()), std::hypot(6.0f, 0.005f * 6.0f), 1e-4f)
        << "the strafe moves at 6";
    EXPECT_NEAR(StepDisplacement().z, -6.0f * kDt, 1e-3f) << "right of a +x heading is -z";

    // The first case hid the hint, and neither the full tilt nor the return to the centre brought
    // it back.
    EXPECT_FALSE(hand->ActiveSelf()) << "a partial forward tilt hid the hand hint";
}

TEST_F(PlayerMovementTest, AFrozenGameLeavesTheAnimationAsItWas) {
    Floor();
    Spawn();
    Settle();
    script.SetAxis("Vertical", 0.5f);
    Steps(2);
    ASSERT_TRUE(animator->GetBool("walk"));
    // Frames go on running at time scale 0, so the three steps below do give the animation
    // component a chance to react, and it must not.
    engine.time.timeScale = 0.0f;
    script.SetAxis("Vertical", 0.0f);
    Steps(3);
    EXPECT_TRUE(animator->GetBool("walk"));
    EXPECT_EQ(anim->MoveVertical(), 0.5f) << "not even the axis is read";
    engine.time.timeScale = 1.0f;
    Steps(1);
    EXPECT_FALSE(animator->GetBool("walk"));
}

TEST_F(PlayerMovementTest, WalkingOffALedgeKeepsTheLastGroundedVelocityWhileGravityPullsDown) {
    Box("Ledge", {-5, -0.5f, 0}, {10, 1, 4});  // top at y = 0 for x up to 0
    // The lower floor lies 20 m down, so the character is still in the air during the frames
    // measured below.
    Floor(-20.0f);
    Spawn({-1, 0.08f, 0});
    Settle();
    script.SetAxis("Vertical", 1.0f);
    int frames = 0;
    // The edge is 1 m away, about ten frames at 0.1 m each. The limit of 60 keeps the loop finite
    // if the ground never ends, and the assertion after it then fails.
    while (controller->IsGrounded() && frames++ < 60)
        Steps(1);
    ASSERT_FALSE(controller->IsGrounded());
    script.SetAxis("Vertical", 0.0f);  // letting go in the air changes nothing
    Steps(1);
    // The animation still follows the axis in the air, even though the movement no longer does.
    EXPECT_FALSE(animator->GetBool("walk"));

    glm::vec3 before = move->MoveDirection();
    Steps(1);
    glm::vec3 after = move->MoveDirection();
    // Forward speed is still 6 with the stick at 0, since the horizontal velocity is carried over
    // from the last grounded frame.
    EXPECT_NEAR(after.x, 6.0f, 1e-4f);
    EXPECT_FLOAT_EQ(after.z, before.z);
    // Gravity adds -20 / 60, about -0.333, to the vertical speed in each frame.
    EXPECT_NEAR(after.y - before.y, -20.0f * kDt, 1e-4f);
    EXPECT_LT(after.y, -20.0f * kDt) << "the fall speeds up frame by frame";
}

TEST_F(PlayerMovementTest, JumpGivesTheUpwardSpeedFromTheGround) {
    Floor();
    Spawn();
    Settle();
    script.SetButton("Jump", true);
    Steps(1);
    // Gravity already acts in the frame of the jump: 8 - 20 / 60 gives about 7.667, not 8.
    EXPECT_NEAR(move->MoveDirection().y, 8.0f - 20.0f * kDt, 1e-4f);
    EXPECT_FALSE(controller->IsGrounded());
}

TEST_F(PlayerMovementTest, LegacyClipsCrossFadeByTheVerticalAxis) {
    Floor();
    Spawn({0, 0.08f, 0}, /*withAnimator=*/false);
    // The clips sit on a model below the character; they are read when the model wakes.
    hr::GameObject* model = engine.CreateObject("Model", nullptr, /*dormant=*/true);
    auto* clips = model->AddComponent<hr::Animation>();
    for (const char* name : {"Idle", "Walk", "Run", "Die"})
        clips->clips.push_back({name, 1.0f, hr::WrapMode::Loop});
    // Without automatic play, a clip that is playing was started by the animation component.
    clips->playAutomatically = false;
    // The clip list has to be filled before this call, as waking the model is what reads it.
    engine.Enter(*model);
    model->SetParent(character);
    // No frame has run since Spawn, so the model, clip names and run speed are all set before the
    // component starts. Set after Settle, the run speed would come too late for the check below.
    anim->mainModel = model;
    anim->idle = "Idle", anim->walk = "Walk", anim->run = "Run", anim->die = "Die";
    anim->runMaxAnimationSpeed = 1.25f;
    Settle();
    ASSERT_NE(clips->State("Run"), nullptr);
    EXPECT_EQ(clips->State("Run")->speed, 1.25f) << "the run clip takes runMaxAnimationSpeed at start";

    // During a cross-fade two clips play at once, so playing alone proves little; a weight above
    // 0.5 means this clip has taken over. The name must belong to a loaded clip, since the state
    // is used without a null check.
    auto fadingIn = [&](const char* name) {
        const hr::AnimationState* s = clips->State(name);
        return s->Playing() && s->Weight() > 0.5f;
    };
    // Backwards plays Idle here, whereas the Animator path sets "walk" for the same -0.5.
    struct Case {
        float v;
        const char* clip;
    } cases[] = {{0.5f, "Walk"}, {1.0f, "Walk"}, {0.0f, "Idle"}, {-0.5f, "Idle"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        script.SetAxis("Vertical", c.v);
        // Forty frames are about 0.67 s, long enough for the fade to pass its halfway point.
        Steps(40);
        EXPECT_TRUE(fadingIn(c.clip));
    }
    StartSprint(1.0f);
    Steps(40);
    EXPECT_TRUE(fadingIn("Run"));

    // The death clip starts within the call, with no frame needed in between.
    anim->AnimPlay();
    EXPECT_TRUE(clips->IsPlaying("Die"));
}

}  // namespace
