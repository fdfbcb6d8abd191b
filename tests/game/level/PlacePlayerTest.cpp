/*
 * Checks that a spot placed in the level moves the player onto itself in its first frame and
 * swings the follow camera round to match its heading. The camera turns only when the player is
 * its target; otherwise just the player moves.
 */
#include "game/level/PlacePlayer.h"

#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "tests/game/level/LevelTestSupport.h"

namespace {

class PlacePlayerTest : public leveltest::LevelSceneTest {
protected:
    // A jump spot facing `yaw` degrees, started at once.
    void JumpTo(glm::vec3 at, float yaw) {
        // The component goes on last, when the spot already has its position and heading, and the
        // frame after that lets it act.
        hr::GameObject* spot = engine.CreateObject("Spot");
        spot->GetTransform().SetPosition(at);
        spot->GetTransform().SetRotation(hr::QuatFromEuler({0.0f, yaw, 0.0f}));
        spot->AddComponent<game::PlacePlayer>();
        Steps(1);
    }
};

TEST_F(PlacePlayerTest, AJumpPutsThePlayerThereAndTheFollowCameraBehindHer) {
    auto* follow = camera->GetComponent<game::MainCamera>();
    follow->target = player;
    follow->PositionSet = true;
    // Settles the camera at an angle of 0, so the 90 degrees seen later can only come from the
    // jump.
    Steps(1);
    ASSERT_FLOAT_EQ(follow->X(), 0.0f);

    JumpTo({10, 0, 5}, 90);
    EXPECT_NEAR(glm::distance(player->GetTransform().Position(), glm::vec3(10, 0, 5)), 0.0f, 1e-4f);
    EXPECT_NEAR(follow->X(), 90.0f, 1e-3f);
    EXPECT_FLOAT_EQ(follow->Y(), 0.0f);
    // Behind her: she faces +x, so the camera stands at smaller x, looking her way.
    glm::vec3 eye = camera->GetTransform().Position();
    // Asks for at least nine tenths of the follow distance along x rather than for an exact spot.
    EXPECT_LT(eye.x, 10.0f - follow->distance * 0.9f);
    EXPECT_GT(glm::dot(camera->GetTransform().Forward(), glm::vec3(1, 0, 0)), 0.99f);
}

TEST_F(PlacePlayerTest, ACameraFollowingSomeoneElseKeepsItsView) {
    auto* follow = camera->GetComponent<game::MainCamera>();
    // The manager's player is still moved, but the camera has another target and must keep its
    // angle of 0.
    follow->target = engine.CreateObject("Otherplayer");
    follow->PositionSet = true;
    Steps(1);
    JumpTo({10, 0, 5}, 90);
    EXPECT_NEAR(glm::distance(player->GetTransform().Position(), glm::vec3(10, 0, 5)), 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(follow->X(), 0.0f);
}

}  // namespace
