/*
 * Steps a follow camera through scripted input and compares its position, angles and effect on the
 * character with values worked out by hand. Swipes change the yaw X() and pitch Y(), from which
 * the follow step places the camera behind its target, nearer if a wall is in the way. While
 * PositionSet is false that step rests, and MoveCamera can glide the camera to a fixed spot before
 * handing it back. The camera's target must be set before the object enters the scene if waking is
 * to place it.
 */
#include "game/player/MainCamera.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "engine/physics/Rigidbody.h"
#include "tests/game/player/PlayerTestSupport.h"

namespace {

using game::MainCamera;

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Fixture with a character standing on a floor and a camera that already follows it. The joystick,
// the scripted axes and the frame stepping come from the base class.
class MainCameraTest : public playertest::PlayerSceneTest {
protected:
    void SetUp() override {
        PlayerSceneTest::SetUp();
        gm = Manager();
        Floor();
        character = Capsule("Teacher", {0, 0.08f, 0});
        // Turned to 30 degrees while the camera wakes at yaw 0, so that a character turned to the
        // camera's heading can be told from one left alone.
        character->GetTransform().SetEulerAngles({0, 30, 0});
        // Created dormant so that the body, target and PositionSet are in place before Enter wakes
        // the components; waking already uses them to position the camera.
        hr::GameObject* camObject = engine.CreateObject("Main Camera", nullptr, /*dormant=*/true);
        body = camObject->AddComponent<hr::Rigidbody>();
        body->isKinematic = true;
        cam = camObject->AddComponent<MainCamera>();
        cam->target = character;
        cam->PositionSet = true;
        engine.Enter(*camObject);
    }
    // Where the follow step puts the camera for yaw `x`, pitch `y` (no wall).
    glm::vec3 Behind(float x, float y) const {
        // The Euler order is pitch, yaw, roll, hence y before x.
        glm::quat r = hr::QuatFromEuler({y, x, 0});
        // The side offset is scaled by distance along with the backward offset, while the height
        // is added afterwards and does not turn with the camera. With yaw and pitch 0 and distance
        // 4, the camera stands at z = -4.
        return character->GetTransform().Position() - r * glm::vec3(cam->targetSide, 0, 1) * cam->distance +
               glm::vec3(0, cam->targetHeight, 0);
    }

    game::GameManager* gm = nullptr;
    hr::GameObject* character = nullptr;
    hr::Rigidbody* body = nullptr;
    MainCamera* cam = nullptr;
};

TEST_F(MainCameraTest, WakesBehindTheTargetWithTheLevelHeadingAndAFrozenBody) {
    EXPECT_EQ(cam->X(), 0.0f);
    EXPECT_EQ(cam->Y(), 0.0f);
    // The fixture never sets this flag, so it must come from the camera's own wake-up.
    EXPECT_TRUE(body->freezeRotation);
    ExpectNear(cam->GetTransform().Position(), Behind(0, 0));
}

TEST_F(MainCameraTest, ClampAngleFoldsOneTurnThenClamps) {
    struct Case {
        float angle, min, max, expected;
    } cases[] = {
        {30, -10, 70, 30},   {-50, -10, 70, -10}, {100, -10, 70, 70},
        {-365, -10, 70, -5}, {365, -10, 70, 5},   {-725, -720, 720, -365},  // folds once only
    };
    // An angle below -360 gains 360 and one above 360 loses 360, once, and only then is it
    // clamped: -365 becomes -5, while -725 becomes -365, which the wide limits let through.
    for (const Case& c : cases)
        EXPECT_EQ(MainCamera::ClampAngle(c.angle, c.min, c.max), c.expected) << c.angle;
}

TEST_F(MainCameraTest, SwipingHardStopsThePitchAtItsLimits) {
    struct Case {
        float mouseY, pitch;
    } cases[] = {{1.0f, -10.0f}, {-1.0f, 70.0f}};
    for (const Case& c : cases) {
        script.SetAxis("Mouse Y", c.mouseY);
        // A full swipe is 1 * 120 * 0.02 = 2.4 degrees a frame, so 60 frames ask for 144 degrees,
        // more than the 80 between the limits. Swiping up lowers the pitch.
        Steps(60);
        EXPECT_EQ(cam->Y(), c.pitch) << "Mouse Y " << c.mouseY;
    }
    script.SetAxis("Mouse Y", 0.5f);  // 0.5 * 120 * 0.02 = 1.2 degrees a frame, not scaled by time
    Steps(1);
    // Counts from the 70 degrees left by the last case above: 70 - 1.2 = 68.8. Reordering the
    // cases would change it.
    EXPECT_FLOAT_EQ(cam->Y(), 68.8f);
}

TEST_F(MainCameraTest, SwipingOrbitsWithoutTurningTheCharacterUntilTheJoystickIsPushed) {
    script.SetAxis("Mouse X", 1.0f);  // 1 * 250 * 0.02 = 5 degrees a frame
    Steps(3);
    script.SetAxis("Mouse X", 0.0f);
    // A frame without a swipe shows that the yaw holds at 3 * 5 = 15 degrees.
    Steps(1);
    EXPECT_FLOAT_EQ(cam->X(), 15.0f);
    EXPECT_NEAR(character->GetTransform().EulerAngles().y, 30.0f, 1e-3f) << "standing still: no turn";
    ExpectNear(cam->GetTransform().Position(), Behind(15, 0));
    ExpectNear(cam->GetTransform().Forward(), hr::QuatFromEuler({0, 15, 0}) * glm::vec3(0, 0, 1));

    for (const char* axis : {"Vertical", "Horizontal"}) {
        // The heading is reset to 30 for each axis, so that each has to turn the character to the
        // camera's 15 degrees by itself.
        character->GetTransform().SetEulerAngles({0, 30, 0});
        script.SetAxis(axis, 0.05f);
        Steps(1);
        EXPECT_NEAR(character->GetTransform().EulerAngles().y, 15.0f, 1e-3f) << axis << " turns it at once";
        script.SetAxis(axis, 0.0f);
        Steps(1);
    }
}

TEST_F(MainCameraTest, AWallBetweenCharacterAndCameraKeepsTheCamera20CentimetresInFrontOfIt) {
    // Behind the character (yaw 0) the camera would stand at z = -4; a slab spans z -2.1 .. -1.9.
    struct Case {
        const char* tag;
        bool stops;
    } cases[] = {{"Wall", true}, {"Untagged", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        hr::GameObject* slab = Box("Slab", {0, 1, -2}, {10, 4, 0.2f}, c.tag);
        Steps(1);
        glm::vec3 free = Behind(0, 0);
        if (c.stops) {
            glm::vec3 eye(0 - cam->targetSide, 0.08f + cam->targetHeight, 0);
            // With the camera's free place at z = -4 this is 1.9 / 4 = 0.475 of the way from the
            // eye point beside the character's head height to that place.
            float along = (eye.z - -1.9f) / (eye.z - free.z);  // where the line meets the slab's face
            glm::vec3 hit = eye + (free - eye) * along;
            // The camera looks along +z here, so 0.2 m forward from the hit at z = -1.9 puts it at
            // z = -1.7.
            ExpectNear(cam->GetTransform().Position(), hit + glm::vec3(0, 0, 0.2f));
        } else {
            ExpectNear(cam->GetTransform().Position(), free);
        }
        engine.Destroy(slab);
        Steps(2);  // gone at the end of the next frame
        ExpectNear(cam->GetTransform().Position(), free);
    }
}

TEST_F(MainCameraTest, FollowingWaitsWhilePositionSetIsCleared) {
    cam->PositionSet = false;
    cam->GetTransform().SetPosition({9, 9, 9});
    // This push would normally turn the character to the camera's yaw; with PositionSet cleared
    // the character must keep its 30 degrees too.
    script.SetAxis("Vertical", 1.0f);
    Steps(2);
    ExpectNear(cam->GetTransform().Position(), {9, 9, 9});
    EXPECT_NEAR(character->GetTransform().EulerAngles().y, 30.0f, 1e-3f);
}

TEST_F(MainCameraTest, MoveCameraGlidesToPosInHalfTheLerpDurationThenGivesTheJoystickBack) {
    constexpr float dt = 0.05f;
    hr::GameObject* pos = engine.CreateObject("CamPos");
    pos->GetTransform().SetPosition({0, 3, -5});
    pos->GetTransform().SetEulerAngles({20, 0, 0});
    cam->Pos = pos;
    // Hidden beforehand, so that its return can be timed at the end of the test.
    joystick->SetActive(false);
    cam->PositionSet = false;
    glm::vec3 start(10, 10, 10);
    cam->GetTransform().SetPosition(start);
    cam->GetTransform().SetEulerAngles({0, 180, 0});

    // Started from inside a frame, as action points do.
    engine.Post([&] { cam->StartCoroutine(cam->MoveCamera()); });
    engine.Step(dt);
    EXPECT_NEAR(cam->X(), 30.0f, 1e-3f) << "the orbit takes the character's heading";
    EXPECT_EQ(cam->Y(), 0.0f);
    ExpectNear(cam->GetTransform().Position(), start);  // fraction 0 at once

    // Each frame counts twice its duration: fractions 0.2, 0.4, ... of lerpDuration 0.5.
    for (int frame = 1; frame <= 4; ++frame) {
        // Four frames reach fraction 0.8 and PositionSet stays false; the fifth completes the
        // glide.
        engine.Step(dt);
        SCOPED_TRACE(frame);
        EXPECT_FALSE(cam->PositionSet);
        ExpectNear(cam->GetTransform().Position(), glm::mix(start, glm::vec3(0, 3, -5), 0.2f * frame));
    }
    engine.Step(dt);  // 0.25 s: the glide is over, the follow step takes the camera
    EXPECT_TRUE(cam->PositionSet);
    ExpectNear(cam->GetTransform().Position(), Behind(30, 0));
    EXPECT_FALSE(joystick->ActiveSelf());

    for (int i = 0; i < 9; ++i)
        engine.Step(dt);
    EXPECT_FALSE(joystick->ActiveSelf()) << "0.45 s after the glide";
    engine.Step(dt);
    EXPECT_TRUE(joystick->ActiveSelf()) << "0.5 s after the glide the character controls are back";
}

TEST_F(MainCameraTest, WakingBeforeItHasATargetIsNoFault) {
    hr::GameObject* o = engine.CreateObject("Second Camera", nullptr, true);
    auto* secondBody = o->AddComponent<hr::Rigidbody>();
    o->AddComponent<MainCamera>();
    // Unlike in the fixture, no target is set before waking, so there is nothing to stand behind.
    // The wake-up must still go on to freeze the body, and log nothing.
    engine.Enter(*o);
    EXPECT_TRUE(secondBody->freezeRotation) << "the rest of the wake-up ran";
    EXPECT_THAT(hr::Log::Entries(), testing::IsEmpty());
}

}  // namespace
