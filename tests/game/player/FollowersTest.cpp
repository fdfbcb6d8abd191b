// Followers: `follow` walks the navigation mesh after its target; `PlayerFollow` walks straight.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/KeyValueStore.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/player/PlayerFollow.h"
#include "game/player/follow.h"
#include "tests/game/player/PlayerTestSupport.h"

namespace {

// Fixture with a wide floor and one target, which the tests move by hand. Followers are created at
// or near the origin, so the target's x is roughly its distance from them.
class FollowersTest : public playertest::PlayerSceneTest {
protected:
    void SetUp() override {
        PlayerSceneTest::SetUp();
        Floor(0.0f, {80, 1, 80});
        target = engine.CreateObject("Teacher");
    }
    hr::GameObject* target = nullptr;
};

TEST_F(FollowersTest, FollowWaitsForTheTargetWithinDetectDistanceThenKeepsOnWithinTwentyMetres) {
    hr::GameObject* dog = engine.CreateObject("Dog");
    auto* agent = dog->AddComponent<hr::NavMeshAgent>();
    // Slow on purpose: the dog hardly leaves the origin in these few frames, so the distances
    // given by the target's x stay true.
    agent->speed = 0.5f;
    auto* animator = dog->AddComponent<hr::Animator>();
    auto* f = dog->AddComponent<game::follow>();
    f->follow_human = target;
    f->mainModel = dog;
    f->b_Animator = true;
    f->DetectDistance = 10.0f;

    target->GetTransform().SetPosition({15, 0, 0});
    Steps(10);
    // A path may still be in computation after a destination is set, so both flags must be false
    // to prove that none was requested.
    EXPECT_FALSE(agent->HasPath() || agent->PathPending()) << "15 m away: it waits";
    EXPECT_FALSE(animator->GetBool("run"));
    EXPECT_EQ(f->DetectDistance, 10.0f);

    target->GetTransform().SetPosition({9, 0, 0});
    Steps(1);
    // The follower rewrites its own DetectDistance on first detection, from 10 to 20. That is why
    // a target at 19 m, ignored before, is followed from now on.
    EXPECT_EQ(f->DetectDistance, 20.0f);
    EXPECT_TRUE(animator->GetBool("run"));
    EXPECT_FLOAT_EQ(agent->Destination().x, 9.0f);
    EXPECT_NEAR(dog->GetTransform().Forward().x, 1.0f, 1e-3f) << "it faces the target";

    target->GetTransform().SetPosition({19, 0, 0});  // beyond the first range, within 20 m
    Steps(1);
    EXPECT_FLOAT_EQ(agent->Destination().x, 19.0f);

    target->GetTransform().SetPosition({30, 0, 0});  // more than 20 m away: the destination stays
    Steps(1);
    EXPECT_FLOAT_EQ(agent->Destination().x, 19.0f);
}

TEST_F(FollowersTest, FollowStopsShortOfTheTargetAndStandsStill) {
    hr::GameObject* dog = engine.CreateObject("Dog");
    auto* agent = dog->AddComponent<hr::NavMeshAgent>();
    auto* animator = dog->AddComponent<hr::Animator>();
    auto* f = dog->AddComponent<game::follow>();
    f->follow_human = target;
    f->mainModel = dog;
    f->b_Animator = true;
    f->DetectDistance = 10.0f;
    // At 0.3 m the target is well inside DetectDistance but also inside the 0.5 m stopping
    // distance, so standing still wins over running.
    target->GetTransform().SetPosition({0.3f, 0, 0});
    Steps(2);
    EXPECT_FALSE(animator->GetBool("run"));
    EXPECT_EQ(agent->stoppingDistance, 0.5f);
}

TEST_F(FollowersTest, FollowPicksThePetOfTheSavedChoiceAndReportsAMissingOne) {
    hr::GameObject* cat = engine.CreateObject("Cat");
    struct Case {
        int selected;
        hr::GameObject* expected;
    } cases[] = {{0, target}, {1, cat}, {2, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        hr::Log::Reset();
        // "selecteddog" is an index into total_Player. With two entries, 0 and 1 name a target and
        // 2 is past the end, which leaves Player() null and logs the number.
        engine.Store().SetInt("selecteddog", c.selected);
        hr::GameObject* pet = engine.CreateObject("Pet");
        auto* f = pet->AddComponent<game::follow>();
        // Filled only after AddComponent has returned, so the follower cannot have chosen its
        // target while being added; the choice is checked after a frame.
        f->total_Player = {target, cat};
        Steps(1);
        EXPECT_EQ(f->Player(), c.expected);
        // The message must appear for index 2 and be absent for the others, which works because
        // the log is reset in every round.
        EXPECT_EQ(hr::Log::Contains("follow has no target 2"), c.expected == nullptr);
        engine.Destroy(pet);
    }
}

TEST_F(FollowersTest, PlayerFollowWalksStraightAtItsSpeedAndStopsShortOnce) {
    hr::GameObject* son = engine.CreateObject("Son");
    // Raised 1 m above the target, to show that walking keeps the follower's own height and that
    // the height still counts in the distance.
    son->GetTransform().SetPosition({0, 1, 0});
    auto* animator = son->AddComponent<hr::Animator>();
    hr::GameObject* manager = engine.CreateObject("SuccessManager");
    manager->SetActive(false);
    auto* p = son->AddComponent<game::PlayerFollow>();
    p->Player = target;
    p->mainModel = son;
    p->b_Animator = true;
    p->MoveSpeed = 2.0f;
    p->DetectDistance = 30.0f;
    p->walk = true;
    p->animation_onstop = true;
    p->onstop_anim_name = "Wave";
    p->success = true;
    p->success_manager = manager;
    target->GetTransform().SetPosition({10, 0, 0});

    Steps(5, 0.1f);
    EXPECT_NEAR(son->GetTransform().Position().x, 1.0f, 1e-4f) << "2 m/s for 0.5 s";
    EXPECT_EQ(son->GetTransform().Position().y, 1.0f) << "at its own height";
    EXPECT_TRUE(animator->GetBool("walk"));
    EXPECT_FALSE(animator->GetBool("run"));

    // At x = 8.2 the distance is sqrt(1.8² + 1²), about 2.06, so one more step is taken; at 8.4 it
    // is sqrt(1.6² + 1²), about 1.89, and he stops. That is 42 steps from the start, so 60 more
    // after the first 5 leave time to spare.
    Steps(60, 0.1f);
    // 0.2 m steps until less than MinDist (2 m, counted with the 1 m height difference) is left.
    EXPECT_NEAR(son->GetTransform().Position().x, 8.4f, 1e-3f);
    EXPECT_FALSE(animator->GetBool("walk"));
    EXPECT_EQ(animator->CurrentState(), "Wave");
    EXPECT_EQ(son->Tag(), "Player");
    EXPECT_TRUE(manager->ActiveSelf());
    // The follower clears both flags as it arrives, which keeps the arrival actions from repeating
    // in every frame he stands there.
    EXPECT_FALSE(p->success);
    EXPECT_FALSE(p->animation_onstop);

    // The effects of arriving are undone by hand while he is still within range, so a second run
    // would show up as an active manager or a "Wave" state.
    manager->SetActive(false);
    animator->Play("Idle");
    Steps(3, 0.1f);
    EXPECT_FALSE(manager->ActiveSelf()) << "only once";
    EXPECT_EQ(animator->CurrentState(), "Idle");
}

TEST_F(FollowersTest, PlayerFollowLeftFarBehindJumpsNextToTheTargetAndWidensItsRange) {
    hr::GameObject* son = engine.CreateObject("Son");
    auto* p = son->AddComponent<game::PlayerFollow>();
    p->Player = target;
    // The target at 25 m is outside this range, which triggers the jump instead of a walk.
    p->DetectDistance = 20.0f;
    target->GetTransform().SetPosition({25, 0, 0});
    Steps(1);
    EXPECT_EQ(p->DetectDistance, 70.0f);
    glm::vec3 at = son->GetTransform().Position();
    // He lands 2 m along x and 4 m along z from the target at (25, 0, 0), about 4.5 m away and so
    // well inside the widened range.
    EXPECT_NEAR(at.x, 27.0f, 0.1f);
    EXPECT_NEAR(at.z, 4.0f, 0.1f);
}

}  // namespace
