/*
 * Drives CharacterController through walking, falling, climbing and blocking, and compares where
 * it ends up with distances worked out from the scene. The controller has no gravity of its own in
 * Move, so the fixture's Walk keeps a fall speed across frames and feeds it in; SimpleMove is
 * tested apart because it applies world gravity itself. Expected positions leave the skin width
 * between the capsule and a surface, plus the 0.5 radius when the contact is at the side.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

using hrtest::kStep;
using hrtest::MakeBox;
using hrtest::MakeCharacter;
using hrtest::MakeFloor;

namespace {

constexpr float kSkin = 0.08f;  // the controller's default skin width

class CharacterControllerTest : public testing::Test {
protected:
    void SetUp() override { hr::Log::Reset(); }
    // One frame of the player's walk: horizontal speed, gravity added to the vertical speed each frame.
    void Walk(hr::CharacterController& cc, glm::vec3 horizontal, float gravity = 20.0f) {
        // Without this reset the fall speed would keep growing while standing, and stepping off a
        // ledge would begin at that speed.
        if (cc.IsGrounded()) fall = 0.0f;
        // Gravity is added even right after the reset, so a standing character is pressed down
        // about 5.6 mm a frame (20 / 60 / 60). That push is what finds the floor again and keeps
        // it grounded.
        fall -= gravity * kStep;
        engine.Step(kStep);
        cc.Move(horizontal * kStep + glm::vec3(0, fall * kStep, 0));
    }
    hr::Engine engine;
    float fall = 0.0f;
};

TEST_F(CharacterControllerTest, StandsGroundedOnAFloorWithItsSkinBelow) {
    MakeFloor(engine);
    hr::CharacterController* cc = MakeCharacter(engine, "Player", {0, 0.5f, 0});
    // Nothing has been moved yet, and the feet start 0.5 m up. The fall takes roughly a fifth of a
    // second, so the 30 frames below leave time to settle.
    EXPECT_FALSE(cc->IsGrounded());
    for (int i = 0; i < 30; ++i)
        Walk(*cc, {0, 0, 0});
    EXPECT_TRUE(cc->IsGrounded());
    EXPECT_TRUE(cc->CollisionFlags() & hr::kCollidedBelow);
    EXPECT_NEAR(cc->GetTransform().Position().y, kSkin, 1e-3f);

    cc->Move({0, 0, 0});
    EXPECT_TRUE(cc->IsGrounded()) << "standing still on the floor is still grounded";
    cc->Move({0, 0.5f, 0});
    EXPECT_FALSE(cc->IsGrounded()) << "moving up is never grounded";
    EXPECT_NEAR(cc->GetTransform().Position().y, kSkin + 0.5f, 1e-4f);
}

TEST_F(CharacterControllerTest, WalkingOffALedgeLosesGroundThenFallsUnderTheCallersGravity) {
    MakeBox(engine, "Ledge", {-5, -0.5f, 0}, {10, 1, 4});  // top at y = 0 for x in [-10, 0]
    MakeFloor(engine, -3.0f);
    hr::CharacterController* cc = MakeCharacter(engine, "Player", {-2, kSkin, 0});
    // A few frames of standing establish contact first, since the loop below runs only while
    // grounded.
    for (int i = 0; i < 5; ++i)
        Walk(*cc, {0, 0, 0});
    ASSERT_TRUE(cc->IsGrounded());

    int frames = 0;
    // At 3 m/s the edge 2 m away is reached in about 40 frames; the limit of 120 only prevents an
    // endless loop.
    while (cc->IsGrounded() && frames < 120)
        Walk(*cc, {3, 0, 0}), ++frames;
    ASSERT_FALSE(cc->IsGrounded()) << "still grounded after " << frames << " frames";
    EXPECT_GT(cc->GetTransform().Position().x, 0.0f) << "ground is lost only past the edge";
    // 0.5 is the capsule's radius: once the centre is that far past the edge, no part of it is
    // above the ledge.
    EXPECT_LT(cc->GetTransform().Position().x, 0.5f);

    // In the air the fall speeds up frame by frame until it lands on the floor below.
    std::vector<float> heights;
    while (!cc->IsGrounded() && heights.size() < 200) {
        Walk(*cc, {3, 0, 0});
        heights.push_back(cc->GetTransform().Position().y);
    }
    ASSERT_TRUE(cc->IsGrounded());
    ASSERT_GE(heights.size(), 10u);
    // Each frame falls about 5.6 mm further than the one before, so four frames later the drop is
    // some 22 mm larger, well clear of rounding.
    EXPECT_LT(heights[4] - heights[5], heights[8] - heights[9]) << "falling accelerates";
    EXPECT_NEAR(cc->GetTransform().Position().y, -3.0f + kSkin, 1e-3f);
    EXPECT_LT(cc->Velocity().y, 0.0f);
}

TEST_F(CharacterControllerTest, ADiagonalMoveIntoAWallKeepsThePartAlongTheWall) {
    MakeFloor(engine);
    MakeBox(engine, "Wall", {2.5f, 1, 0}, {1, 4, 20});  // face at x = 2
    hr::CharacterController* cc = MakeCharacter(engine, "Player", {0, kSkin, 0});
    for (int i = 0; i < 3; ++i)
        Walk(*cc, {0, 0, 0});

    // More than 4 m in a single call: the move has to be swept along its way, or it could end up
    // beyond the 1 m thick wall.
    int flags = cc->Move({3, 0, 3});
    glm::vec3 p = cc->GetTransform().Position();
    EXPECT_NEAR(p.x, 2.0f - 0.5f - kSkin, 1e-3f) << "stopped its radius and skin short of the wall";
    EXPECT_NEAR(p.z, 3.0f, 1e-3f) << "the part along the wall is kept in full";
    EXPECT_NEAR(p.y, kSkin, 1e-3f);
    EXPECT_TRUE(flags & hr::kCollidedSides);

    // Pushing straight on goes nowhere, and backing away is free.
    cc->Move({1, 0, 0});
    EXPECT_NEAR(cc->GetTransform().Position().x, 2.0f - 0.5f - kSkin, 1e-3f);
    // Starting in contact with the wall must not hold the character back; the full metre away from
    // it is covered, from 1.42 to 0.42.
    cc->Move({-1, 0, 0});
    EXPECT_NEAR(cc->GetTransform().Position().x, 2.0f - 0.5f - kSkin - 1.0f, 1e-3f);
}

TEST(CharacterControllerSteps, ClimbsLedgesUpToTheStepOffsetAndTreatsHigherOnesAsWalls) {
    struct Case {
        float ledge;
        bool climbs;
    };
    for (Case c : {Case{0.2f, true}, Case{0.28f, true}, Case{0.6f, false}}) {
        SCOPED_TRACE(c.ledge);
        // A new engine for each height, so steps and characters from earlier cases are not in the
        // way.
        hr::Engine local;
        MakeFloor(local);
        MakeBox(local, "Step", {3, c.ledge * 0.5f, 0}, {2, c.ledge, 4});  // near face at x = 2
        hr::CharacterController* cc = MakeCharacter(local, "Player", {0, kSkin, 0});
        float speedY = 0.0f;
        // 90 frames at 2 m/s make 3 m, which would end at x = 3, the middle of the step that spans
        // 2 to 4.
        for (int i = 0; i < 90; ++i) {
            // The same fall rule as the fixture's Walk, repeated because this test has an engine
            // of its own.
            if (cc->IsGrounded()) speedY = 0.0f;
            speedY -= 20.0f * kStep;
            local.Step(kStep);
            cc->Move(glm::vec3(2.0f * kStep, speedY * kStep, 0));
        }
        glm::vec3 p = cc->GetTransform().Position();
        if (c.climbs) {
            EXPECT_GT(p.x, 2.5f);
            EXPECT_NEAR(p.y, c.ledge + kSkin, 2e-3f);
        } else {
            EXPECT_LE(p.x, 2.0f - 0.5f) << "held at the face";
            // The two bounds let the character use up some of its skin against the face, but
            // neither touch it nor stop early.
            EXPECT_GT(p.x, 2.0f - 0.5f - kSkin - 1e-3f);
            EXPECT_NEAR(p.y, kSkin, 2e-3f);
        }
        EXPECT_TRUE(cc->IsGrounded());
    }
}

TEST_F(CharacterControllerTest, TriggersAndDynamicBodiesDoNotBlockButKinematicOnesDo) {
    MakeFloor(engine);
    MakeBox(engine, "Volume", {2, 1, 0}, {1, 2, 4}, /*trigger=*/true);
    hr::GameObject* crate = MakeBox(engine, "Crate", {4, 1, 0}, {1, 2, 4});
    auto* body = crate->AddComponent<hr::Rigidbody>();
    body->useGravity = false;
    hr::CharacterController* cc = MakeCharacter(engine, "Player", {0, kSkin, 0});
    // Passes through the volume (x from 1.5 to 2.5) and the crate (3.5 to 4.5) in one move.
    cc->Move({5, 0, 0});
    EXPECT_NEAR(cc->GetTransform().Position().x, 5.0f, 1e-4f);
    // Moves clear of the crate to x = 7 before it becomes solid, so the way back meets its far
    // face at 4.5.
    cc->Move({2, 0, 0});

    // No step follows, so the next Move has to see the changed flag at once.
    body->isKinematic = true;
    cc->Move({-5, 0, 0});
    EXPECT_NEAR(cc->GetTransform().Position().x, 4.5f + 0.5f + kSkin, 1e-3f)
        << "stopped by the kinematic crate";
}

TEST_F(CharacterControllerTest, ADisabledControllerNeitherMovesNorBlocks) {
    MakeFloor(engine);
    hr::CharacterController* other = MakeCharacter(engine, "Other", {2, kSkin, 0});
    hr::CharacterController* cc = MakeCharacter(engine, "Player", {0, kSkin, 0});
    cc->Move({3, 0, 0});
    // Two radii and a single skin width separate the centres: 2 - 1 - 0.08 = 0.92.
    EXPECT_NEAR(cc->GetTransform().Position().x, 2.0f - 1.0f - kSkin, 1e-3f)
        << "controllers block each other";

    other->SetEnabled(false);
    EXPECT_EQ(other->Move({1, 0, 0}), hr::kCollidedNone);
    EXPECT_EQ(other->GetTransform().Position().x, 2.0f);
    cc->Move({3, 0, 0});
    // Starting from 0.92, the full 3 m give 3.92, straight through the place where the disabled
    // controller still stands.
    EXPECT_NEAR(cc->GetTransform().Position().x, 4.0f - kSkin, 1e-3f);
}

TEST_F(CharacterControllerTest, SimpleMoveFallsUnderWorldGravityAndLands) {
    MakeFloor(engine);
    hr::CharacterController* cc = MakeCharacter(engine, "Player", {0, 2, 0});
    bool grounded = false;
    for (int i = 0; i < 120 && !grounded; ++i) {
        engine.Step(kStep);
        // Takes a speed, not a distance, so there is no kStep here. The upward 50 must be ignored;
        // if it counted, the character would rise and never land in these 120 frames.
        grounded = cc->SimpleMove({1, 50, 0});
    }
    EXPECT_TRUE(grounded);
    EXPECT_NEAR(cc->GetTransform().Position().y, kSkin, 5e-3f) << "a fast landing may stop a hair early";
    EXPECT_GT(cc->GetTransform().Position().x, 0.5f);
}

TEST_F(CharacterControllerTest, TheDumpShowsGroundAndVelocity) {
    MakeFloor(engine);
    hr::CharacterController* cc = MakeCharacter(engine, "Player", {0, kSkin, 0});
    // Gives the controller a frame time to measure against: 0.05 m in 1/60 s is the 3 m/s expected
    // below.
    engine.Step(kStep);
    cc->Move({0.05f, -0.01f, 0});
    nlohmann::json out;
    cc->DumpRuntime(out);
    EXPECT_EQ(out["isGrounded"], true);
    EXPECT_NEAR(out["velocity"][0].get<float>(), 3.0f, 1e-3f);
}

}  // namespace
