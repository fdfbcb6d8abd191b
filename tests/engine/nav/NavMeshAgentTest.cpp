/*
 * Walks NavMeshAgents over a small floor with a wall and checks their paths, speed limits and
 * stopping. SetDestination only files a request; the following Engine::Step plans the path and
 * begins the walk, so tests set a goal, step, and then look at the transform and the path state.
 * Further cases cover stopping, disabling, moving the object by hand and unreachable goals. One
 * test queries NavMeshWorld directly to see which colliders end up in the mesh, and another checks
 * that a walking body sets off triggers.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshModifier.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/physics/CapsuleCollider.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

using hrtest::kStep;
using hrtest::MakeBox;
using hrtest::MakeFloor;
using hrtest::PhysicsRecorder;
using testing::ElementsAre;

namespace {

// A 20 x 20 m floor with a wall across the middle (x in [-0.5, 0.5], z in [-4, 4]).
class NavMeshAgentTest : public testing::Test {
protected:
    // The floor's top is at y = 0 and reaches 10 m from the origin each way. A walk along z = 0
    // has to go round the wall, while one along z = 6 passes it in a straight line.
    void SetUp() override {
        hr::Log::Reset();
        MakeFloor(engine, 0.0f, {20, 1, 20});
        wall = MakeBox(engine, "Wall", {0, 1, 0}, {1, 2, 8});
    }
    hr::NavMeshAgent* MakeAgent(glm::vec3 at) {
        hr::GameObject* o = engine.CreateObject("Agent");
        o->GetTransform().SetPosition(at);
        return o->AddComponent<hr::NavMeshAgent>();
    }
    // Steps until the agent stands still at the end of its path; false when it never gets there.
    bool WalkToEnd(hr::NavMeshAgent& agent, int maxFrames = 900) {
        // The default 900 frames are 15 seconds at 60 steps a second; the limit turns an agent
        // that never arrives into a failure and not an endless loop.
        for (int i = 0; i < maxFrames; ++i) {
            engine.Step(kStep);
            // Zero velocity alone is not arrival, since an agent waiting for its path or held by
            // Stop stands still too. The path must exist and its remaining length must be within
            // the stopping distance.
            if (!agent.PathPending() && agent.HasPath() && agent.Velocity() == glm::vec3(0) &&
                agent.RemainingDistance() <= agent.stoppingDistance)
                return true;
        }
        return false;
    }
    hr::Engine engine;
    hr::GameObject* wall = nullptr;
};

TEST_F(NavMeshAgentTest, WalksAroundAnObstacleAndStopsWithinItsStoppingDistance) {
    for (float stopping : {0.0f, 0.3f, 1.5f}) {
        SCOPED_TRACE(stopping);
        hr::NavMeshAgent* agent = MakeAgent({-6, 0, 0});
        agent->stoppingDistance = stopping;
        const glm::vec3 goal(6, 0, 0);
        // Acceptance and planning are separate: the call returns true while the path is still
        // pending and HasPath is false.
        ASSERT_TRUE(agent->SetDestination(goal));
        EXPECT_TRUE(agent->PathPending());
        EXPECT_FALSE(agent->HasPath());
        engine.Step(kStep);
        EXPECT_FALSE(agent->PathPending()) << "computed at the start of the next frame";
        ASSERT_TRUE(agent->HasPath());
        EXPECT_EQ(agent->PathStatus(), hr::NavMeshPathStatus::Complete);
        EXPECT_GE(agent->Corners().size(), 3u) << "the path bends around the wall";
        // The straight line is 12 m, so anything above 12.5 has to include the detour.
        EXPECT_GT(agent->RemainingDistance(), 12.5f);

        float last = agent->RemainingDistance();
        bool crossedWall = false, leftFloor = false, grew = false;
        // Ends on the same condition as WalkToEnd, written out here because the position and
        // remaining distance are checked after every step.
        for (int i = 0;
             i < 900 && !(agent->Velocity() == glm::vec3(0) && agent->RemainingDistance() <= stopping); ++i) {
            engine.Step(kStep);
            glm::vec3 p = agent->GetTransform().Position();
            // The wall's half sizes are 0.5 and 4, so these limits also demand about 0.4 m of
            // clearance around it.
            crossedWall |= std::abs(p.x) < 0.9f && std::abs(p.z) < 4.4f;
            leftFloor |= std::abs(p.y) > 0.03f;
            // The 1 mm allowance absorbs rounding in the summed path length.
            grew |= agent->RemainingDistance() > last + 1e-3f;
            last = agent->RemainingDistance();
        }
        EXPECT_FALSE(crossedWall);
        EXPECT_FALSE(leftFloor) << "positions keep to the mesh height";
        EXPECT_FALSE(grew) << "the distance left only falls";
        glm::vec3 end = agent->GetTransform().Position();
        float off = glm::distance(glm::vec2(end.x, end.z), glm::vec2(goal.x, goal.z));
        EXPECT_LE(agent->RemainingDistance(), stopping);
        EXPECT_LE(off, std::max(stopping, 0.01f));
        if (stopping == 0.0f) {
            EXPECT_EQ(agent->RemainingDistance(), 0.0f);
        } else {
            // For a stopping distance of 1.5 the agent must end more than 1.4 m from the goal;
            // without this lower bound, one that walked all the way would pass.
            EXPECT_GT(off, stopping - 0.1f) << "it stops as soon as it is close enough";
            // Settled a little inside, so a straight-line check from its raised position passes too.
            EXPECT_LE(agent->RemainingDistance(), stopping - 0.04f);
            EXPECT_LE(glm::distance(end, goal), stopping);
        }
        // One more step after arrival catches an agent that still creeps or turns back.
        engine.Step(kStep);
        EXPECT_EQ(agent->GetTransform().Position(), end) << "and stays there";
        engine.Destroy(&agent->GetGameObject());
        engine.Step(kStep);
    }
}

TEST_F(NavMeshAgentTest, StopHoldsTheAgentAndResumeCarriesOn) {
    hr::NavMeshAgent* agent = MakeAgent({-6, 0, 6});
    agent->SetDestination({6, 0, 6});
    hrtest::Steps(engine, 30);
    agent->Stop();
    // The position is taken after one further step, so the test does not demand that the agent
    // freeze before the next frame has run.
    engine.Step(kStep);
    glm::vec3 held = agent->GetTransform().Position();
    hrtest::Steps(engine, 30);
    EXPECT_EQ(agent->GetTransform().Position(), held);
    EXPECT_EQ(agent->Velocity(), glm::vec3(0));
    EXPECT_TRUE(agent->IsStopped());
    agent->Resume();
    // No new destination is given: the one set before Stop has to survive it.
    EXPECT_TRUE(WalkToEnd(*agent));
    EXPECT_NEAR(agent->GetTransform().Position().x, 6.0f, 0.01f);
}

TEST_F(NavMeshAgentTest, TurnsTowardItsMotionNoFasterThanItsAngularSpeed) {
    hr::NavMeshAgent* agent = MakeAgent({-6, 0, 6});
    agent->GetTransform().SetEulerAngles({0, 180, 0});  // facing -z; the walk goes +x
    agent->angularSpeed = 90.0f;
    agent->SetDestination({6, 0, 6});
    engine.Step(kStep);  // plans and takes the first step
    float yaw = agent->GetTransform().EulerAngles().y;
    // 90 degrees a second over 1/60 s is 1.5 degrees, so the yaw goes from 180 to 178.5 on its way
    // to 90, which is +x.
    EXPECT_NEAR(yaw, 180.0f - 90.0f * kStep, 0.01f) << "one frame of turning toward +x";
    // About 88.5 degrees are left and 90 frames allow 135, so the turn is finished well within
    // them.
    hrtest::Steps(engine, 90);
    glm::vec3 f = agent->GetTransform().Forward();
    EXPECT_NEAR(f.x, 1.0f, 1e-3f);
}

TEST_F(NavMeshAgentTest, ADisabledAgentKeepsStillAndDropsItsPath) {
    hr::NavMeshAgent* agent = MakeAgent({-6, 0, 6});
    agent->SetDestination({6, 0, 6});
    hrtest::Steps(engine, 10);
    agent->SetEnabled(false);
    glm::vec3 held = agent->GetTransform().Position();
    hrtest::Steps(engine, 10);
    EXPECT_EQ(agent->GetTransform().Position(), held);
    EXPECT_FALSE(agent->HasPath());
    // A request made while disabled is refused with false and a log entry; it is not kept for
    // later, as the steps after enabling show.
    EXPECT_FALSE(agent->SetDestination({6, 0, 6}));
    EXPECT_TRUE(hr::Log::Contains("disabled agent"));

    agent->SetEnabled(true);
    hrtest::Steps(engine, 10);
    EXPECT_EQ(agent->GetTransform().Position(), held) << "no path until it is given one again";
    EXPECT_TRUE(agent->SetDestination({6, 0, 6}));
    EXPECT_TRUE(WalkToEnd(*agent));
}

TEST_F(NavMeshAgentTest, AnAgentMovedByAScriptWalksOnFromWhereItWasPut) {
    hr::NavMeshAgent* agent = MakeAgent({-6, 0, 6});
    agent->SetDestination({6, 0, 6});
    hrtest::Steps(engine, 10);
    // From here the straight line to (6, 6) runs through the wall at the origin, so carrying on
    // with the old heading would not do.
    agent->GetTransform().SetPosition({-6, 0, -6});  // the other side of the floor
    ASSERT_TRUE(WalkToEnd(*agent));
    EXPECT_NEAR(agent->GetTransform().Position().x, 6.0f, 0.01f);
    EXPECT_NEAR(agent->GetTransform().Position().z, 6.0f, 0.01f);
}

TEST_F(NavMeshAgentTest, AnUnreachableDestinationLeadsToItsNearestPoint) {
    MakeBox(engine, "Island", {0, 3, 30}, {4, 1, 4});  // a platform far off the floor
    // Built after the island is added, so that it is part of the scene the mesh is made from.
    hr::NavMeshWorld::Of(engine).Build();
    hr::NavMeshAgent* agent = MakeAgent({-6, 0, 6});
    agent->SetDestination({0, 3.5f, 30});
    ASSERT_TRUE(WalkToEnd(*agent));
    // WalkToEnd succeeded although the goal is about 20 m away, so the remaining distance is
    // measured to the end of the partial path, not to the requested point.
    EXPECT_EQ(agent->PathStatus(), hr::NavMeshPathStatus::Partial);
    EXPECT_GT(agent->GetTransform().Position().z, 9.0f) << "at the floor's edge nearest the island";
}

TEST_F(NavMeshAgentTest, OnlyStaticSceneryIsBuiltIntoTheMesh) {
    hr::NavMeshWorld& nav = hr::NavMeshWorld::Of(engine);
    std::vector<glm::vec3> corners;
    // No Build call comes first; the query has to obtain a mesh by itself.
    ASSERT_TRUE(nav.CalculatePath({-6, 0, 0}, {6, 0, 0}, corners));
    EXPECT_GT(corners.size(), 2u);

    wall->AddComponent<hr::NavMeshModifier>();  // a door leaf: left out
    // The crate covers x from 2 to 4 and the zone x from -4 to -2, both on the straight line at z
    // = 0. Either one would bend the path if it were built in.
    hr::GameObject* crate = MakeBox(engine, "Crate", {3, 0.5f, 0}, {2, 1, 2});
    crate->AddComponent<hr::Rigidbody>()->isKinematic = true;
    MakeBox(engine, "Zone", {-3, 1, 0}, {2, 2, 2}, /*trigger=*/true);
    ASSERT_TRUE(nav.Build());
    ASSERT_TRUE(nav.CalculatePath({-6, 0, 0}, {6, 0, 0}, corners));
    // Two corners are just the start and the end. The vector still held the longer path from
    // before, so this also shows that results replace its contents.
    EXPECT_EQ(corners.size(), 2u) << "straight across";

    glm::vec3 onMesh;
    // The point is 0.7 m above the floor, inside the 1 m search distance; the one at y = 5 is too
    // far up.
    EXPECT_TRUE(nav.SamplePosition({2, 0.7f, 2}, 1.0f, onMesh));
    EXPECT_NEAR(onMesh.y, 0.0f, 0.03f);
    EXPECT_FALSE(nav.SamplePosition({2, 5, 2}, 1.0f, onMesh));
}

TEST_F(NavMeshAgentTest, AnAgentsBodyEntersTriggerVolumesOnItsWay) {
    // The zone covers z from 6 to 8 and x from -1 to 1, right across the walk along z = 7.
    hr::GameObject* zone = MakeBox(engine, "Zone", {0, 1, 7}, {2, 2, 2}, /*trigger=*/true);
    auto* zoneLog = zone->AddComponent<PhysicsRecorder>();
    hr::NavMeshAgent* agent = MakeAgent({-6, 0, 7});
    hr::GameObject& o = agent->GetGameObject();
    auto* capsule = o.AddComponent<hr::CapsuleCollider>();
    capsule->center = {0, 1, 0};
    capsule->radius = 0.4f;
    // Kinematic, because the agent moves the transform itself and the body only has to follow for
    // triggers to notice it.
    o.AddComponent<hr::Rigidbody>()->isKinematic = true;
    agent->SetDestination({6, 0, 7});
    ASSERT_TRUE(WalkToEnd(*agent));
    EXPECT_THAT(zoneLog->journal, testing::Contains("enter Agent"));
    // The goal at x = 6 lies well past the zone, so leaving it must be the last thing recorded.
    EXPECT_EQ(zoneLog->journal.back(), "exit Agent");
}

TEST_F(NavMeshAgentTest, BaseOffsetRaisesTheObjectAboveTheMeshAndTheDumpShowsTheWalk) {
    hr::NavMeshAgent* agent = MakeAgent({-6, 0, 6});
    agent->baseOffset = 1.0f;
    agent->SetDestination({6, 0, 6});
    nlohmann::json out;
    // Dumped before any step, while the request is still waiting.
    agent->DumpRuntime(out);
    EXPECT_EQ(out["pathPending"], true);
    hrtest::Steps(engine, 5);
    EXPECT_NEAR(agent->GetTransform().Position().y, 1.0f, 0.03f);
    agent->Stop();
    agent->DumpRuntime(out);
    EXPECT_EQ(out["destination"], nlohmann::json::array({6.0f, 0.0f, 6.0f}));
    EXPECT_EQ(out["pathPending"], false);
    EXPECT_EQ(out["isStopped"], true);
    // Five frames use up little of the 12 m, and Stop keeps the path, so most of the distance is
    // still reported.
    EXPECT_GT(out["remainingDistance"].get<float>(), 10.0f);
}

}  // namespace
