// The camera swings around the player during tasks, and the chair that slides back as someone sits.
#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "game/player/MainCamera.h"
#include "game/presentation/CameraMoveLeft.h"
#include "game/presentation/CameraMoveRight.h"
#include "game/presentation/ChairBack.h"
#include "game/presentation/PlayerLookAt.h"
#include "tests/game/tasks/CharactersTestSupport.h"

namespace {

// Runs the two camera swings and the sliding chair in simulated time and checks where they end up.
// Enabling a swing starts it: it finds its target through the manager's player, moves out, holds,
// and returns when the chat is stopped, handing the camera back to the follow component. Follow
// and swings sit on the same camera object, so SetUp leaves them all disabled and a test enables
// one at a time.
class CameraSwingTest : public taskstest::TasksSceneTest {
protected:
    void SetUp() override {
        TasksSceneTest::SetUp();
        game::GameManager* gm = Manager();
        hr::GameObject* teacher = Marker("Teacher", {0, 0, 0});
        head = engine.CreateObject("Head", teacher);
        head->GetTransform().SetLocalPosition({0, 1.6f, 0});
        // A swing gets the head from here by way of gm->player, so both links must be in place
        // before one is enabled.
        teacher->AddComponent<game::PlayerLookAt>()->cameraTarget = head;
        gm->player = teacher;
        camera = Marker("MainCamera", {0, 2, -4}, false);
        follow = camera->AddComponent<game::MainCamera>();
        follow->target = teacher;
        // The follow camera would move the same transform and spoil the fixed starting pose.
        follow->SetEnabled(false);
        left = camera->AddComponent<game::CameraMoveLeft>();
        right = camera->AddComponent<game::CameraMoveRight>();
        // Disabled before the camera object is switched on, so that neither swing starts by
        // itself.
        left->SetEnabled(false);
        right->SetEnabled(false);
        camera->SetActive(true);
        camera->GetTransform().SetPosition({0, 2, -4});
        // The identity rotation, with w first, gives a heading of 0 to measure the swings from.
        camera->GetTransform().SetRotation(glm::quat(1, 0, 0, 0));
        Steps(1);
    }
    // The camera's heading about the vertical, degrees in (-180, 180].
    float Heading() const {
        // Yaw above 180 is folded to the negative side: 320 becomes -40, so left and right differ
        // just in sign.
        float yaw = hr::EulerFromQuat(camera->GetTransform().Rotation()).y;
        return yaw > 180.0f ? yaw - 360.0f : yaw;
    }

    hr::GameObject* head = nullptr;
    hr::GameObject* camera = nullptr;
    game::MainCamera* follow = nullptr;
    // Both directions are held by their common base type, so one loop can check them alike.
    game::CameraSwing* left = nullptr;
    game::CameraSwing* right = nullptr;
};

TEST_F(CameraSwingTest, ASwingGoesOutForHalfASecondHoldsAndComesBackToTheFollowCamera) {
    struct Case {
        const char* name;
        game::CameraSwing* swing;
        float turn;  // sign of the heading change while out
    } cases[] = {{"left", left, 1.0f}, {"right", right, -1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::CameraSwing* swing = c.swing;
        const glm::vec3 cameraStart = camera->GetTransform().Position();
        const glm::vec3 headStart = head->GetTransform().Position();
        swing->SetEnabled(true);
        // No frame has run since enabling, so the target is found during the enable itself.
        EXPECT_EQ(swing->Target_.Get(), head) << "the player's camera target";
        // The way out takes 0.5 s; the extra 0.1 s makes sure the hold has begun.
        Seconds(0.6);
        EXPECT_TRUE(swing->hold);
        // The head moves 2 * 0.5 = 1 m along +z for either direction; only the turn changes sign.
        EXPECT_NEAR(head->GetTransform().Position().z - headStart.z, 1.0f, 0.05f) << "2 m/s for 0.5 s";
        EXPECT_NEAR(Heading(), c.turn * 40.0f, 2.0f) << "80 degrees a second for 0.5 s";
        const glm::vec3 out = camera->GetTransform().Position();
        Seconds(2.0);
        EXPECT_EQ(camera->GetTransform().Position(), out) << "it holds until the chat ends";

        swing->FunStopChat();
        Seconds(0.6);
        EXPECT_FALSE(swing->Enabled());
        EXPECT_TRUE(follow->Enabled());
        // The flags and the target are cleared, so enabling the swing again starts from the
        // beginning.
        EXPECT_FALSE(swing->stop || swing->once || swing->hold);
        EXPECT_FALSE(swing->Target_.IsSet());
        EXPECT_LT(glm::distance(camera->GetTransform().Position(), cameraStart), 0.2f) << "back where it was";
        EXPECT_LT(glm::distance(head->GetTransform().Position(), headStart), 0.1f);
        // The return is only accurate to within the tolerances above. Follow is stopped first,
        // then the exact pose is restored, so the second swing does not inherit the drift.
        follow->SetEnabled(false);
        camera->GetTransform().SetPosition(cameraStart);
        camera->GetTransform().SetRotation(glm::quat(1, 0, 0, 0));
        head->GetTransform().SetPosition(headStart);
    }
}

TEST_F(CameraSwingTest, TheChairSlidesAlongItsOwnSideForItsTime) {
    // Lab picks the side. Without it the chair slides to its own left, -x at yaw 0. With it the
    // chair slides to its own right, which at yaw 90 points along -z.
    struct Case {
        bool lab;
        float yaw;
        glm::vec3 end;
    } cases[] = {{false, 0.0f, {-1.5f, 0, 0}}, {true, 90.0f, {0, 0, -1.5f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lab);
        hr::GameObject* chair = Marker("Chair", {0, 0, 0}, false);
        chair->GetTransform().SetRotation(hr::QuatFromEuler({0, c.yaw, 0}));
        auto* slide = chair->AddComponent<game::ChairBack>();
        slide->Lab = c.lab;
        slide->speed = 1.5f;
        // The chair is switched on last, so it starts with its side and speed already set.
        chair->SetActive(true);
        Seconds(1.0);
        EXPECT_FALSE(slide->stop);
        Seconds(1.5);
        EXPECT_TRUE(slide->stop);
        // The distance of 1.5 is one second's travel at speed 1.5. By now 2.5 s have passed, so
        // the check also shows that the chair did not slide on.
        EXPECT_LT(glm::distance(chair->GetTransform().Position(), c.end), 0.05f);
    }
}

}  // namespace
