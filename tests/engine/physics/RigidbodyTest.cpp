/*
 * Steps a whole engine and checks the velocities, poses, collision reports and log lines that
 * rigid bodies produce. The fixture clears the log and gives each of its tests a new engine, while
 * the force mode table and the pile run build their own so that no state carries over. A test
 * first sets fields, forces or transforms, then steps, then reads the result back from the body or
 * its transform.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

using hrtest::kStep;
using hrtest::MakeBox;
using hrtest::MakeFloor;
using hrtest::PhysicsRecorder;
using hrtest::Steps;
using testing::ElementsAre;

namespace {

class RigidbodyTest : public testing::Test {
protected:
    void SetUp() override { hr::Log::Reset(); }
    // The radius also sets the resting height: a ball of 0.5 on a floor whose top is at y 0
    // settles with its centre at y 0.5.
    hr::Rigidbody* MakeBall(const std::string& name, glm::vec3 at, float radius = 0.5f) {
        hr::GameObject* o = engine.CreateObject(name);
        o->GetTransform().SetPosition(at);
        o->AddComponent<hr::SphereCollider>()->radius = radius;
        return o->AddComponent<hr::Rigidbody>();
    }
    hr::Engine engine;
};

TEST_F(RigidbodyTest, DragDampsVelocityByOneOverOnePlusDragTimesTheStep) {
    hr::Rigidbody* body = MakeBall("Ball", {0, 10, 0});
    body->useGravity = false;
    body->drag = 1.5f;
    body->SetVelocity({10, 0, 0});
    Steps(engine, 60);
    // Each step multiplies the speed by 1 / (1 + drag * step), so sixty steps raise that factor to
    // the 60th power.
    float expected = 10.0f * std::pow(1.0f / (1.0f + 1.5f * kStep), 60.0f);
    EXPECT_NEAR(body->Velocity().x, expected, 1e-3f);
    EXPECT_LT(body->GetTransform().Position().x, 10.0f) << "it covered less than it would undamped";

    body->drag = 0.0f;
    Steps(engine, 30);
    EXPECT_NEAR(body->Velocity().x, expected, 1e-3f) << "no drag, no slowing";
}

TEST_F(RigidbodyTest, AKinematicBodyHoldsWhereItIsPutAndFallsOnceReleased) {
    hr::Rigidbody* body = MakeBall("Car", {0, 5, 0});
    body->isKinematic = true;
    Steps(engine, 30);
    EXPECT_EQ(body->GetTransform().Position(), glm::vec3(0, 5, 0));
    EXPECT_EQ(body->Velocity(), glm::vec3(0));
    // Both are applied while the body is kinematic, so neither may show in the pose, which is
    // compared exactly.
    body->AddForce({1000, 0, 0});
    body->SetVelocity({5, 0, 0});
    Steps(engine, 5);
    EXPECT_EQ(body->GetTransform().Position(), glm::vec3(0, 5, 0)) << "forces and velocities do not move it";

    body->GetTransform().SetPosition({3, 5, 0});  // parked by a script
    Steps(engine, 5);
    EXPECT_EQ(body->GetTransform().Position(), glm::vec3(3, 5, 0));

    body->isKinematic = false;
    Steps(engine, 30);
    EXPECT_LT(body->GetTransform().Position().y, 5.0f - 1.0f);
    EXPECT_LT(body->Velocity().y, -4.0f);

    body->isKinematic = true;
    // Read after the flag is set but before any step, so this is the last pose of the fall. The
    // body has to stay there and lose its falling speed.
    glm::vec3 held = body->GetTransform().Position();
    Steps(engine, 10);
    EXPECT_EQ(body->GetTransform().Position(), held);
    EXPECT_EQ(body->Velocity(), glm::vec3(0));
}

TEST(RigidbodyForces, ForceModesChangeVelocityAsDocumented) {
    struct Case {
        hr::ForceMode mode;
        float expected;  // x velocity after one step of pushing 10 on a 2 kg body
    };
    // Force and Impulse divide by the mass; Force and Acceleration are scaled by the step. A push
    // of 10 on 2 kg gives 5 * kStep, 10 * kStep, 5 and 10 in the order listed.
    for (Case c :
         {Case{hr::ForceMode::Force, 10.0f / 2.0f * kStep}, Case{hr::ForceMode::Acceleration, 10.0f * kStep},
          Case{hr::ForceMode::Impulse, 10.0f / 2.0f}, Case{hr::ForceMode::VelocityChange, 10.0f}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        hr::Engine local;
        hr::GameObject* o = local.CreateObject("Box");
        o->AddComponent<hr::BoxCollider>();
        auto* body = o->AddComponent<hr::Rigidbody>();
        body->mass = 2.0f;
        body->useGravity = false;
        body->AddForce({10, 0, 0}, c.mode);
        local.Step(kStep);
        EXPECT_NEAR(body->Velocity().x, c.expected, 1e-5f);
        // Nothing is pushed again, so a force kept from the first step would show up here as extra
        // speed.
        local.Step(kStep);
        EXPECT_NEAR(body->Velocity().x, c.expected, 1e-5f) << "a push lasts one step";
    }
}

TEST_F(RigidbodyTest, RelativeForcesAndTorquesFollowTheBodysAxes) {
    hr::GameObject* o = engine.CreateObject("Box");
    o->AddComponent<hr::BoxCollider>();
    o->GetTransform().SetEulerAngles({0, 90, 0});  // forward is +x
    auto* body = o->AddComponent<hr::Rigidbody>();
    body->useGravity = false;
    body->angularDrag = 0.0f;
    // With the box turned 90 degrees about y, local (0, 0, 6) becomes world (6, 0, 0) and the
    // torque (0, 0, 2) becomes (2, 0, 0). VelocityChange leaves mass out, so these numbers appear
    // directly as speeds.
    body->AddRelativeForce({0, 0, 6}, hr::ForceMode::VelocityChange);
    body->AddRelativeTorque({0, 0, 2}, hr::ForceMode::VelocityChange);
    engine.Step(kStep);
    EXPECT_NEAR(body->Velocity().x, 6.0f, 1e-4f);
    EXPECT_NEAR(body->Velocity().z, 0.0f, 1e-4f);
    EXPECT_NEAR(body->AngularVelocity().x, 2.0f, 1e-4f);

    // The box still spins at 2 about x, so freezing must clear that spin as well as ignore the new
    // torque.
    body->freezeRotation = true;
    body->AddTorque({0, 5, 0}, hr::ForceMode::VelocityChange);
    engine.Step(kStep);
    EXPECT_EQ(body->AngularVelocity(), glm::vec3(0));
}

TEST_F(RigidbodyTest, ABallLandsOnTheFloorAndBothHearTheCollisionOnce) {
    hr::GameObject* floor = MakeFloor(engine);
    auto* floorLog = floor->AddComponent<PhysicsRecorder>();
    hr::Rigidbody* ball = MakeBall("Ball", {0, 2, 0});
    auto* ballLog = ball->GetGameObject().AddComponent<PhysicsRecorder>();
    Steps(engine, 120);
    EXPECT_NEAR(ball->GetTransform().Position().y, 0.5f, 0.02f);
    EXPECT_NEAR(ball->Velocity().y, 0.0f, 0.05f);
    // The match is exact, so the contact that lasts through the remaining steps must not add a
    // second hit.
    EXPECT_THAT(ballLog->journal, ElementsAre("hit Floor"));
    EXPECT_THAT(floorLog->journal, ElementsAre("hit Ball"));
    const hr::Collision& hit = ballLog->collisions[0];
    EXPECT_EQ(hit.collider.Get(), floor->GetComponent<hr::Collider>());
    EXPECT_FALSE(hit.rigidbody.IsSet()) << "the floor is static";
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f) << "from the floor towards the ball";
    EXPECT_NEAR(hit.point.y, 0.0f, 0.05f);
    EXPECT_LT(hit.relativeVelocity.y, -4.0f) << "it met the floor falling";
    // Each side receives the normal that points towards itself, so the floor's is the ball's
    // reversed.
    EXPECT_NEAR(floorLog->collisions[0].normal.y, -1.0f, 1e-3f);
    EXPECT_EQ(floorLog->collisions[0].rigidbody.Get(), ball);
}

TEST_F(RigidbodyTest, AScriptMovingADynamicBodyTeleportsIt) {
    MakeFloor(engine);
    hr::Rigidbody* ball = MakeBall("Ball", {0, 0.5f, 0});
    Steps(engine, 10);
    // The step has to take over this written pose instead of replacing it with the simulated one.
    ball->GetTransform().SetPosition({5, 0.5f, 5});
    Steps(engine, 10);
    EXPECT_NEAR(ball->GetTransform().Position().x, 5.0f, 1e-3f);
    EXPECT_NEAR(ball->GetTransform().Position().y, 0.5f, 0.02f);
}

TEST_F(RigidbodyTest, AnInvalidMassIsReportedAndTheBodyStillMoves) {
    hr::Rigidbody* body = MakeBall("Ball", {0, 5, 0});
    body->mass = 0.0f;
    Steps(engine, 10);
    EXPECT_TRUE(hr::Log::Contains("mass 0 is not above zero"));
    EXPECT_LT(body->GetTransform().Position().y, 5.0f);
}

// Balls dropped into a pile, run twice: every pose matches to the bit.
std::vector<float> RunPile() {
    hr::Engine engine;
    MakeFloor(engine);
    MakeBox(engine, "Wall", {2, 1, 0}, {0.5f, 2, 4});
    std::vector<hr::Rigidbody*> balls;
    for (int i = 0; i < 8; ++i) {
        hr::GameObject* o = engine.CreateObject("Ball" + std::to_string(i));
        // Heights are 1.1 apart and the balls 0.8 across, so none overlap at the start. Ball 4,
        // for example, begins at (0.3, 5.4, 0).
        o->GetTransform().SetPosition({0.3f * (i % 3), 1.0f + 1.1f * i, 0.2f * (i % 2)});
        o->AddComponent<hr::SphereCollider>()->radius = 0.4f;
        auto* body = o->AddComponent<hr::Rigidbody>();
        body->AddForce({200, 0, 0});
        balls.push_back(body);
    }
    Steps(engine, 240);
    std::vector<float> out;
    for (hr::Rigidbody* b : balls) {
        glm::vec3 p = b->GetTransform().Position();
        glm::quat r = b->GetTransform().Rotation();
        // Seven floats per ball in creation order, 56 in all, so both runs line up value by value.
        out.insert(out.end(), {p.x, p.y, p.z, r.w, r.x, r.y, r.z});
    }
    return out;
}

TEST(RigidbodyDeterminism, TheSameSceneGivesBitIdenticalPoses) {
    hr::Log::Reset();
    std::vector<float> first = RunPile();
    std::vector<float> second = RunPile();
    ASSERT_EQ(first.size(), second.size());
    // Comparing bytes is stricter than comparing floats, since even 0.0 and -0.0 differ. The size
    // check above must stop the test first, or this could read past the shorter vector.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
}

TEST_F(RigidbodyTest, TheDumpShowsVelocities) {
    hr::Rigidbody* body = MakeBall("Ball", {0, 5, 0});
    body->useGravity = false;
    body->SetVelocity({1, 2, 3});
    engine.Step(kStep);
    nlohmann::json out;
    body->DumpRuntime(out);
    EXPECT_NEAR(out["velocity"][2].get<float>(), 3.0f, 1e-4f);
    EXPECT_EQ(out["angularVelocity"].size(), 3u);
}

}  // namespace
