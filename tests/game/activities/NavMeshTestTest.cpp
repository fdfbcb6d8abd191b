/*
 * Exercises the component that drives a navigation agent towards a target object and decides when
 * to stop. Walkers are built already enabled, so they set off as soon as frames run; the tests
 * then watch the walk flag, the position and whether walker and agent are still switched on.
 * Further cases cover the final snap to a given place, the mode that follows without animation,
 * and a trigger zone that swaps the target of whoever enters it.
 */
#include "game/activities/NavMeshTest.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/level/NextDestination.h"
#include "tests/game/level/LevelTestSupport.h"

using game::NavMeshTest;
using game::NextDestination;

namespace {

// A 30 x 30 m floor; walkers with an agent, an animation controller and the destination walker.
class NavMeshTestTest : public leveltest::LevelSceneTest {
protected:
    void SetUp() override {
        LevelSceneTest::SetUp();
        Floor(30);
    }
    // The target is a separate object made for each walker, so moving it or replacing it affects
    // that walker alone. The arrival radius is 1 m, which the distance checks below depend on.
    NavMeshTest* Walker(glm::vec3 at, glm::vec3 target, const std::string& tag = "OtherPlayers") {
        hr::GameObject* o = engine.CreateObject("Pupil");
        o->SetTag(tag);
        o->GetTransform().SetPosition(at);
        o->AddComponent<hr::Animator>();
        o->AddComponent<hr::NavMeshAgent>()->speed = 4.0f;
        auto* walker = o->AddComponent<NavMeshTest>();
        walker->Destination = Object("Target");
        walker->Destination->GetTransform().SetPosition(target);
        walker->StoppingDistance = 1.0f;
        return walker;
    }
    static bool Walking(const NavMeshTest& w) { return w.GetComponent<hr::Animator>()->GetBool("walk"); }
    static glm::vec3 At(const NavMeshTest& w) { return w.GetTransform().Position(); }
    // Frames until the walker switches itself off; -1 when it does not within `limit`.
    int UntilStopped(NavMeshTest& w, int limit = 600) {
        for (int i = 1; i <= limit; ++i) {
            engine.Step(1.0f / 60.0f);
            if (!w.Enabled()) return i;
        }
        return -1;
    }
};

TEST_F(NavMeshTestTest, WalksToItsDestinationFollowingItWhenMovedAndStopsWithinTheArrivalRadius) {
    NavMeshTest* walker = Walker({-8, 0, 0}, {8, 0, 0});
    Steps(10, 1.0f / 60.0f);
    EXPECT_TRUE(Walking(*walker));
    EXPECT_GT(At(*walker).x, -8.0f);
    // Moved sideways halfway: the walker heads for where it is now.
    walker->Destination->GetTransform().SetPosition({0, 0, 8});
    ASSERT_GT(UntilStopped(*walker), 0);
    EXPECT_FALSE(Walking(*walker));
    EXPECT_FALSE(walker->Agent()->Enabled()) << "the agent is switched off with the walker";
    EXPECT_LE(glm::distance(At(*walker), glm::vec3(0, 0, 8)), 1.0f);
    EXPECT_LE(walker->Distance(), 1.0f);
}

TEST_F(NavMeshTestTest, KeepGoingStaysOnAtArrivalAndSetpositionSnapsAndStopsEvenThen) {
    struct Case {
        bool keepGoing;
        bool setPosition;
        bool staysOn;
    };
    // Setposition decides over KeepGoing: with both set the walker still switches off. KeepGoing
    // alone is the one combination that leaves walker and agent on.
    for (Case c : {Case{true, false, true}, Case{true, true, false}, Case{false, true, false}}) {
        SCOPED_TRACE(testing::Message() << "KeepGoing " << c.keepGoing << " Setposition " << c.setPosition);
        NavMeshTest* walker = Walker({0, 0, 0}, {4, 0, 0});
        walker->KeepGoing = c.keepGoing;
        walker->Setposition = c.setPosition;
        walker->pos = Object("Seat");
        // The place to snap to is about 0.7 m from the target at (4, 0, 0). Simply arriving would
        // not put the walker exactly there, so the equality check proves the snap.
        walker->pos->GetTransform().SetPosition({4.5f, 0, 0.5f});
        walker->pos->GetTransform().SetEulerAngles({0, 90, 0});
        // The 4 m walk needs about 1 s and the limit is 5 s, so -1 means the walker stayed on, not
        // that it was slow.
        const int frames = UntilStopped(*walker, 300);
        EXPECT_EQ(frames < 0, c.staysOn);
        EXPECT_EQ(walker->Agent()->Enabled(), c.staysOn);
        // The walk animation ends in all three cases, even where the walker itself keeps running.
        EXPECT_FALSE(Walking(*walker));
        if (c.setPosition) {
            EXPECT_EQ(At(*walker), glm::vec3(4.5f, 0, 0.5f));
            EXPECT_NEAR(walker->GetTransform().EulerAngles().y, 90.0f, 1e-3);
        }
        engine.Destroy(&walker->GetGameObject());
    }
}

TEST_F(NavMeshTestTest, ADogFollowsWithoutAnimationAndNeverStops) {
    NavMeshTest* dog = Walker({-4, 0, 0}, {4, 0, 0});
    dog->dog = true;
    EXPECT_EQ(UntilStopped(*dog, 300), -1);
    EXPECT_LE(glm::distance(At(*dog), glm::vec3(4, 0, 0)), 1.0f) << "it went there";
    // The parameter must be absent altogether, which is stricter than being false: a dog must not
    // touch it even to clear it.
    EXPECT_FALSE(dog->GetComponent<hr::Animator>()->HasParameter("walk"));
}

TEST_F(NavMeshTestTest, ARedirectZoneSendsPlayersAndPupilsOnButNoOtherTag) {
    hr::GameObject* zone = Zone("Turn", {0, 1, 0});
    auto* redirect = zone->AddComponent<NextDestination>();
    redirect->Next = Object("Next");
    for (const char* tag : {"OtherPlayers", "Player", "Untagged"}) {
        SCOPED_TRACE(tag);
        NavMeshTest* walker = Walker({-6, 0, 0}, {6, 0, 0}, tag);
        // With the agent off, MoveTo alone decides where the walker is, and it cannot walk into or
        // out of the zone by itself.
        walker->GetComponent<hr::NavMeshAgent>()->SetEnabled(false);
        walker->GetGameObject().AddComponent<hr::SphereCollider>()->radius = 0.4f;
        walker->GetGameObject().AddComponent<hr::Rigidbody>()->isKinematic = true;
        Steps(1);
        MoveTo(&walker->GetGameObject(), {0, 1, 0});
        // An untagged walker passes through the same zone and must keep the target it was given.
        const bool redirected = walker->Destination == redirect->Next;
        EXPECT_EQ(redirected, std::string(tag) != "Untagged");
        engine.Destroy(&walker->GetGameObject());
    }
    // The player without a walker has nothing to redirect.
    hr::GameObject* teacher = Mover("Teacher", "Player");
    Steps(1);
    MoveTo(teacher, {0, 1, 0});
    for (const hr::LogEntry& e : hr::Log::Entries())
        EXPECT_NE(e.level, hr::LogLevel::Error) << e.text;
}

}  // namespace
