// The small camera and motion components of level shots: RotateCamera, CameraLookAt, rotator.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "game/player/CameraLookAt.h"
#include "game/player/RotateCamera.h"
#include "game/player/rotator.h"
#include "tests/game/player/PlayerTestSupport.h"

namespace {

// Adds nothing to the shared player scene; it only gives the tests below a suite name of their
// own.
class CameraShotsTest : public playertest::PlayerSceneTest {};

TEST_F(CameraShotsTest, RotateCameraCirclesTheTargetThenCompletesTheLevel) {
    game::GameManager* gm = Manager();
    int completed = 0;
    gm->levelCompleted.Add([&] { ++completed; });
    hr::GameObject* target = engine.CreateObject("Teacher");
    target->GetTransform().SetPosition({1, 0, 1});
    hr::GameObject* startOn = engine.CreateObject("Confetti");
    startOn->SetActive(false);
    hr::GameObject* startOff = engine.CreateObject("Hud");
    hr::GameObject* endOn = engine.CreateObject("WinText");
    endOn->SetActive(false);

    hr::GameObject* camObject = engine.CreateObject("TurntableCamera", nullptr, true);
    camObject->GetTransform().SetPosition({1, 2, -4});  // 5 m south of the target
    camObject->GetTransform().LookAt({1, 2, 1});
    auto* shot = camObject->AddComponent<game::RotateCamera>();
    shot->target = target;
    // Two seconds are four of the half-second frames used below. They count from the frame in
    // which the shot starts, so the completion falls on the fifth step.
    shot->CutsceneTime = 2.0f;
    shot->OnStartEnable = {startOn};
    shot->OnStartDisable = {startOff};
    shot->OnEndEnable = {endOn};
    // Enters the scene only after the fields are filled, so the shot starts with its target, time
    // and object lists in place.
    engine.Enter(*camObject);

    Steps(1, 0.5f);
    EXPECT_TRUE(startOn->ActiveSelf());
    EXPECT_FALSE(startOff->ActiveSelf());
    EXPECT_EQ(shot->Point(), glm::vec3(1, 0, 1));
    Steps(2, 0.5f);  // 1.5 s of 12 degrees a second: 18 degrees round, still 5 m out, still facing it
    glm::vec3 offset = camObject->GetTransform().Position() - glm::vec3(1, 2, 1);
    EXPECT_NEAR(glm::length(offset), 5.0f, 1e-3f);
    // This form of the angle is 0 at the starting spot due south, so it reads as the angle swept.
    // At 18 degrees the offset is about (-1.55, 0, -4.76), and the minus sign fixes the direction
    // of the turn.
    EXPECT_NEAR(glm::degrees(std::atan2(offset.x, -offset.z)), -18.0f, 1e-2f);
    glm::vec3 toTarget = -glm::normalize(offset);
    EXPECT_NEAR(glm::dot(camObject->GetTransform().Forward(), toTarget), 1.0f, 1e-4f);
    EXPECT_EQ(completed, 0);

    Steps(1, 0.5f);
    EXPECT_EQ(completed, 0) << "1.5 s since the shot started";
    Steps(1, 0.5f);
    EXPECT_EQ(completed, 1) << "CutsceneTime after it started";
    EXPECT_TRUE(hr::Log::Contains("LevelComplete"));
    EXPECT_TRUE(endOn->ActiveSelf());
    // The finished shot switches off its own camera object.
    EXPECT_FALSE(camObject->ActiveSelf());
}

TEST_F(CameraShotsTest, CameraLookAtSwaysFiveMetresEachWayAroundTheTarget) {
    hr::GameObject* point = engine.CreateObject("Point");
    point->GetTransform().SetPosition({3, 0, 0});
    hr::GameObject* cam = engine.CreateObject("SwayCamera");
    cam->GetTransform().SetPosition({0, 2, -6});
    Steps(1);  // the sway starts with the component, not with the engine
    auto* sway = cam->AddComponent<game::CameraLookAt>();
    sway->targetPoint = point;
    for (int i = 0; i < 20; ++i) {
        engine.Step(0.1f);
        double t = engine.time.time - sway->StartTime();
        if (i == 0) {
            // The start time is taken in the component's first frame, so the sway begins exactly
            // over the target at x = 3.
            ASSERT_EQ(t, 0.0);
        }
        glm::vec3 p = cam->GetTransform().Position();
        // The camera swings between x = -2 and x = 8. The 20 samples reach t = 1.9 s, where x is
        // about -0.06, so both sides of the target are covered; height and depth must not change.
        ASSERT_NEAR(p.x, 3.0 + 5.0 * std::sin(t * 2.0), 1e-4) << t;
        ASSERT_EQ(p.y, 2.0f);
        ASSERT_EQ(p.z, -6.0f);
    }
}

TEST_F(CameraShotsTest, RotatorSpinsAboutItsOwnZAxisInGameTime) {
    hr::GameObject* drum = engine.CreateObject("Drum");
    drum->GetTransform().SetEulerAngles({0, 90, 0});  // its own z now points along world +x
    drum->AddComponent<game::rotator>()->speed = 90.0f;
    glm::vec3 up = drum->GetTransform().Up();
    // Ten frames of 0.1 s at 90 degrees a second make a quarter turn, so the up vector ends at
    // right angles to where it was.
    Steps(10, 0.1f);
    EXPECT_NEAR(glm::dot(drum->GetTransform().Forward(), glm::vec3(1, 0, 0)), 1.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(drum->GetTransform().Up(), up), 0.0f, 1e-4f) << "a quarter turn in 1 s";
    // With game time stopped the drum must hold still; spinning on frame time instead would turn
    // it another 45 degrees in the five frames.
    engine.time.timeScale = 0.0f;
    glm::vec3 frozen = drum->GetTransform().Up();
    Steps(5, 0.1f);
    EXPECT_NEAR(glm::dot(drum->GetTransform().Up(), frozen), 1.0f, 1e-5f);
}

}  // namespace
