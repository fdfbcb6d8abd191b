// AI characters: walking a route on the navigation mesh, arriving, the AI checkpoints' tasks and the
// chain they form, random destinations and the stop volume.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Math.h"
#include "engine/physics/BoxCollider.h"
#include "game/activities/NavMeshTest.h"
#include "game/player/CameraLookAt.h"
#include "game/tasks/AICheckpoint.h"
#include "game/tasks/AI_Bot_Disable.h"
#include "game/tasks/InitiatePosition.h"
#include "game/tasks/NavmeshOFf.h"
#include "game/tasks/RandomDestinations.h"
#include "tests/game/tasks/CharactersTestSupport.h"

using testing::Contains;
using testing::ElementsAre;

namespace {

using TaskType = game::AICheckpoint::TaskType;

// Builds checkpoints for characters that the base fixture creates and sets walking. Most tests
// share one pattern: fill in components while their object is inactive, activate it, then step
// frames until the AI switches itself off or a route changes.
class AITest : public taskstest::TasksSceneTest {
protected:
    // A checkpoint for `bot` on a waypoint at `at`, placing it on a marker 1 m beyond.
    game::AICheckpoint* Checkpoint(const std::string& name, glm::vec3 at, hr::GameObject* bot,
                                   bool active = true) {
        hr::GameObject* o = Marker(name, at, false);  // set up before it wakes, as content is
        auto* cp = o->AddComponent<game::AICheckpoint>();
        cp->botModel = bot;
        // The place is 1 m from the waypoint, and turned by 90 degrees, so a test can tell a
        // character put on the place from one that merely walked up to the waypoint.
        cp->positionPoint = Marker(name + "Place", at + glm::vec3(0, 0, 1));
        cp->positionPoint->GetTransform().SetRotation(hr::QuatFromEuler({0, 90, 0}));
        // A chain passes false here and leaves it to the chain to wake the checkpoint when its
        // turn comes.
        o->SetActive(active);
        return cp;
    }
    static void ChainOn(game::AICheckpoint* cp) {
        // Hands the character on when the task ends. The listener holds a Ref rather than the raw
        // pointer because a checkpoint component goes away once it has moved its character on; the
        // Ref then tests false and the call is skipped.
        cp->OnEnd.AddListener([ref = hr::Ref<game::AICheckpoint>(cp)] {
            if (ref) ref->AfterTask();
        });
    }
};

// Straddles a stopping distance of 1 m. At 0.9 m, starting from x = 3.1 with the waypoint at 4,
// the first step already counts as arrival; at 1.1 m the walk goes on. Running shows as a
// walkBlend of 0.5 only while moving, and the gender blend is set in either case.
TEST_F(AITest, ArrivalIsWithinTheStoppingDistanceAndStopsTheWalkAnimation) {
    struct Case {
        float distance;
        bool run, female;
        bool walking;
        float walkBlend;
    } cases[] = {
        {0.9f, false, false, false, 0.0f},
        {1.1f, false, true, true, 0.0f},
        {1.1f, true, false, true, 0.5f},
        {0.9f, true, true, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.distance << (c.run ? " running" : " walking"));
        hr::GameObject* dad = Character("Dad", {4.0f - c.distance, 0, 0});
        game::AI& ai = AiOf(dad);
        ai.stoping_distance = 1.0f;
        ai.run = c.run;
        ai.female = c.female;
        Walk(dad, {Marker("Waypoint", {4, 0, 0})});
        Steps(1);
        EXPECT_EQ(AnimatorOf(dad).GetBool("walk"), c.walking);
        EXPECT_EQ(ai.reachDestination, !c.walking);
        EXPECT_FLOAT_EQ(AnimatorOf(dad).GetFloat("walkBlend"), c.walkBlend);
        EXPECT_FLOAT_EQ(AnimatorOf(dad).GetFloat("genderBlend"), c.female ? 1.0f : 0.0f);
        EXPECT_FLOAT_EQ(AgentOf(dad).stoppingDistance, 1.0f);
        // Removes this character and runs a step before the next round creates another "Dad".
        engine.Destroy(dad);
        Steps(1);
    }
}

// The walk stops up to 1 m short of the waypoint at (5, 0, 3), so standing exactly on (5, 0, 4)
// shows that the checkpoint placed the character there.
TEST_F(AITest, AWalkEndsAtTheCheckpointsPlaceWithTheCharacterStopped) {
    hr::GameObject* dad = Character("Dad", {-6, 0, 0});
    AiOf(dad).stoping_distance = 1.0f;
    game::AICheckpoint* cp = Checkpoint("Desk", {5, 0, 3}, dad);
    Walk(dad, {&cp->GetGameObject()});
    Steps(10);
    // Makes sure the walk had begun, since the later check that "walk" is false would also pass
    // for a character that never moved.
    EXPECT_TRUE(AnimatorOf(dad).GetBool("walk"));
    ASSERT_TRUE(StepUntil([&] { return !AiOf(dad).Enabled(); })) << "the checkpoint takes over on arrival";
    EXPECT_EQ(dad->GetTransform().Position(), cp->positionPoint->GetTransform().Position());
    EXPECT_NEAR(hr::EulerFromQuat(dad->GetTransform().Rotation()).y, 90.0f, 1e-3f);
    EXPECT_FALSE(AgentOf(dad).Enabled());
    // The arrival flag has been consumed by the takeover; left set, it could count as an arrival
    // for the next route.
    EXPECT_FALSE(AiOf(dad).reachDestination);
    EXPECT_FALSE(AnimatorOf(dad).GetBool("walk"));
}

// Follows the agent's destination frame by frame and notes the index of each new one. Seven visits
// cover the route more than twice, so the wrap from C back to A is seen twice.
TEST_F(AITest, APatrolCyclesItsWaypointsWithoutEverReportingArrival) {
    hr::GameObject* son = Character("Son", {0, 0, 0});
    game::AI& ai = AiOf(son);
    ai.patrol = true;
    std::vector<hr::Ref<hr::GameObject>> route = {Marker("A", {-4, 0, -4}), Marker("B", {4, 0, -4}),
                                                  Marker("C", {4, 0, 4})};
    Walk(son, route);
    std::vector<int> visits;
    // A value no waypoint has, so the first destination read counts as a change.
    glm::vec3 last(1e9f);
    // Ends after seven visits, or after 2400 frames if the patrol gets stuck; the list is then too
    // short and the final comparison fails.
    for (int frame = 0; frame < 60 * 40 && visits.size() < 7; ++frame) {
        Steps(1);
        EXPECT_FALSE(ai.reachDestination);
        if (AgentOf(son).Destination() == last) continue;
        last = AgentOf(son).Destination();
        // Turns the new destination back into an index by its position, which works because the
        // three waypoints stand in different places.
        for (int i = 0; i < 3; ++i)
            if (route[i]->GetTransform().Position() == last) visits.push_back(i);
    }
    EXPECT_FALSE(AgentOf(son).autoBraking);
    // The first destination is taken at start and replaced by the next in the same frame.
    EXPECT_THAT(visits, ElementsAre(1, 2, 0, 1, 2, 0, 1));
}

// Starts a walk over three sleeping checkpoints and follows how control passes: the AI walks, a
// checkpoint switches it off and places the character, and AfterTask wakes the next checkpoint,
// advances wp_no and lets the AI walk again. The last checkpoint has no successor, so the
// character stays there with its AI off.
TEST_F(AITest, AChainWalksFromCheckpointToCheckpointAndStaysAtTheLast) {
    game::GameManager* gm = Manager();
    hr::GameObject* dad = Character("Dad", {-8, 0, -8});
    gm->dad = dad;
    game::AICheckpoint* cps[] = {Checkpoint("One", {-4, 0, 0}, nullptr, false),
                                 Checkpoint("Two", {0, 0, 4}, nullptr, false),
                                 Checkpoint("Three", {4, 0, 0}, nullptr, false)};
    for (game::AICheckpoint* cp : cps) {
        // With no botModel and dad set, the checkpoint has to find its character through the game
        // manager, which is why gm->dad is filled in above.
        cp->botModel.Reset();
        cp->dad = true;
        ChainOn(cp);
    }
    // Only the second hand-over is delayed, which leaves time to look at the character while it is
    // held there.
    cps[1]->endWait = 1.5f;
    // The components disappear as the chain proceeds, so they are watched through Refs. The
    // objects and the last place are fetched now, because the raw pointers in cps must not be used
    // once a component has gone.
    hr::Ref<game::AICheckpoint> first = cps[0], second = cps[1], third = cps[2];
    hr::GameObject* two = &cps[1]->GetGameObject();
    hr::GameObject* three = &cps[2]->GetGameObject();
    hr::GameObject* lastPlace = cps[2]->positionPoint.Get();

    // Created inactive so that the start component finds all its fields filled in when the object
    // is activated below.
    hr::GameObject* starter = Marker("Start", {-8, 0, -8}, false);
    auto* start = starter->AddComponent<game::InitiatePosition>();
    start->dad = true;
    start->Navigation = true;
    start->walkSpeed = 4.0f;
    start->enableDestination = true;
    for (game::AICheckpoint* cp : cps)
        start->Destinations.push_back(&cp->GetGameObject());
    AiOf(dad).stoping_distance = 0.5f;
    starter->SetActive(true);

    // The Ref turning empty is the sign that the first checkpoint has finished. Only the second
    // one may be awake at this point, and wp_no 1 is its index in the route.
    ASSERT_TRUE(StepUntil([&] { return !first; })) << "the first checkpoint moves the character on and goes";
    EXPECT_TRUE(two->ActiveSelf());
    EXPECT_FALSE(three->ActiveSelf());
    EXPECT_EQ(AiOf(dad).wp_no, 1);
    EXPECT_FLOAT_EQ(AgentOf(dad).speed, 4.0f);

    ASSERT_TRUE(StepUntil([&] { return !AiOf(dad).Enabled(); }));
    EXPECT_EQ(dad->GetTransform().Position(), second->positionPoint->GetTransform().Position());
    // The two waits bracket endWait: after 1.4 s the character is still held, and after 1.6 s the
    // third checkpoint is awake and the walk has resumed.
    Seconds(1.4);
    EXPECT_FALSE(three->ActiveSelf()) << "endWait holds it for 1.5 s";
    EXPECT_FALSE(AiOf(dad).Enabled());
    Seconds(0.2);
    EXPECT_TRUE(three->ActiveSelf());
    EXPECT_TRUE(AiOf(dad).Enabled());
    EXPECT_TRUE(AgentOf(dad).Enabled());
    EXPECT_EQ(AiOf(dad).wp_no, 2);
    EXPECT_FALSE(second);

    ASSERT_TRUE(StepUntil([&] { return !third; })) << "the last checkpoint only goes";
    EXPECT_EQ(dad->GetTransform().Position(), lastPlace->GetTransform().Position());
    // A further second shows that nothing restarts the walk: wp_no stays at 2, the last index.
    Seconds(1.0);
    EXPECT_FALSE(AiOf(dad).Enabled());
    EXPECT_EQ(AiOf(dad).wp_no, 2);
    EXPECT_TRUE(three->ActiveSelf()) << "the checkpoint's object stays";
}

// The character arrives in the first frame; each task runs from there.
class AICheckpointTaskTest : public AITest {
protected:
    // Puts the character 0.5 m from the spot with a stopping distance of 1 m, so no walking is
    // needed. No frame is run here, so the caller can still fill in the fields of its task before
    // calling Arrive.
    game::AICheckpoint* ArriveAt(TaskType task) {
        bot = Character("Daughter", {0, 0, 0});
        AiOf(bot).stoping_distance = 1.0f;
        game::AICheckpoint* cp = Checkpoint("Spot", {0.5f, 0, 0}, bot);
        cp->task = task;
        // The number of entries tells how often OnEnd fired, and their values tell when.
        cp->OnEnd.AddListener([this] { ends.push_back(engine.time.time); });
        Walk(bot, {&cp->GetGameObject()});
        return cp;
    }
    // Runs to the frame in which the checkpoint takes the character over.
    void Arrive() {
        // A failed ASSERT in a helper leaves only the helper, so the test itself would carry on
        // with its own checks.
        ASSERT_TRUE(StepUntil([&] { return !AiOf(bot).Enabled(); }, 1.0));
    }
    hr::GameObject* bot = nullptr;
    std::vector<double> ends;
};

// OnEnd fires on arrival, while the two lists run on their own timers afterwards. The checks at
// 1.9, 2.1 and 3.1 s bracket the switch on at 2 s and the switch off at 3 s, and the final count
// shows that neither fires OnEnd again.
TEST_F(AICheckpointTaskTest, NoTaskEndsAtOnceAndSwitchesItsListsOnTime) {
    game::AICheckpoint* cp = ArriveAt(TaskType::none);
    hr::GameObject* shown = Marker("Shown", {}, false);
    hr::GameObject* hidden = Marker("Hidden", {});
    cp->enable_Objects = cp->disable_Objects = true;
    cp->on_Objects = {shown};
    cp->off_Objects = {hidden};
    cp->on_Time = 2.0f;
    cp->off_Time = 3.0f;
    Arrive();
    ASSERT_EQ(ends.size(), 1u);
    Seconds(1.9);
    EXPECT_FALSE(shown->ActiveSelf());
    Seconds(0.2);
    EXPECT_TRUE(shown->ActiveSelf());
    EXPECT_TRUE(hidden->ActiveSelf());
    Seconds(1.0);
    EXPECT_FALSE(hidden->ActiveSelf());
    EXPECT_EQ(ends.size(), 1u);
}

TEST_F(AICheckpointTaskTest, AnimationAndSittingEndAtOnce) {
    game::AICheckpoint* wave = ArriveAt(TaskType::actionAnimation);
    wave->actionAnimation = "Wave";
    Arrive();
    EXPECT_EQ(AnimatorOf(bot).CurrentState(), "Wave");
    EXPECT_EQ(ends.size(), 1u);

    // The second half reuses the fixture's bot and ends, so the first character is removed and the
    // recorded end cleared; otherwise the count of 1 below would be 2.
    engine.Destroy(bot);
    ends.clear();
    game::AICheckpoint* sit = ArriveAt(TaskType::sit);
    sit->sitPosition = Marker("Chair", {0.5f, 0.4f, -1});
    Arrive();
    EXPECT_EQ(ends.size(), 1u);
    // The seat differs from the checkpoint's own place in height and z, so this shows that sitting
    // uses sitPosition.
    EXPECT_EQ(bot->GetTransform().Position(), glm::vec3(0.5f, 0.4f, -1));
    EXPECT_FALSE(bot->GetComponent<hr::CharacterController>()->Enabled())
        << "its collider is off while seated";
    EXPECT_THAT(AnimatorOf(bot).FiredTriggers(), Contains("Sit"));
}

TEST_F(AICheckpointTaskTest, ADressChangeShowsItsEffectFromOneToThreeSecondsThenEnds) {
    game::AICheckpoint* cp = ArriveAt(TaskType::dressChange);
    cp->dressParticle = Marker("Sparkle", {}, false);
    Arrive();
    // The arrival time is the zero point for the times below: the effect is off at 0.9 s, on at
    // 1.1 s and off again at 3.1 s.
    const double arrived = engine.time.time;
    Seconds(0.9);
    EXPECT_FALSE(cp->dressParticle->ActiveSelf());
    Seconds(0.2);
    EXPECT_TRUE(cp->dressParticle->ActiveSelf());
    EXPECT_TRUE(ends.empty());
    Seconds(2.0);
    EXPECT_FALSE(cp->dressParticle->ActiveSelf());
    ASSERT_EQ(ends.size(), 1u);
    // Time moves in whole steps, so the end may fall a little beside 3 s; two steps are allowed.
    EXPECT_NEAR(ends[0] - arrived, 3.0, 2 * taskstest::kDt);
}

// Two waits follow each other: 0.5 s until the item is attached to the hand, then itemWait of 1 s
// while it moves there. So it is still loose at 0.45 s, attached at 0.55 s, unfinished at 1.45 s
// and done at 1.65 s.
TEST_F(AICheckpointTaskTest, APickUpGesturesWaitsHalfASecondThenCarriesTheItemAndReleases) {
    game::AICheckpoint* cp = ArriveAt(TaskType::item_PickDrop);
    hr::GameObject* hand = Marker("Hand", {0, 1.5f, 0});
    cp->item = Marker("Cup", {3, 1, 0});
    cp->itemDestination = hand;
    cp->rightHand = true;
    cp->release = true;
    cp->itemWait = 1.0f;
    bool released = false;
    // Reads the trigger from inside OnEnd, because only there can the order of gesture and event
    // be seen.
    cp->OnEnd.AddListener([&] { released = AnimatorOf(bot).GetTrigger("rightHandDrop"); });
    Arrive();
    EXPECT_EQ(cp->itemPosition.Get(), hand) << "an active destination is the place used";
    EXPECT_THAT(AnimatorOf(bot).FiredTriggers(), ElementsAre("rightHandPick"));
    Seconds(0.45);
    EXPECT_EQ(cp->item->Parent(), nullptr);
    EXPECT_EQ(cp->item->GetTransform().Position(), glm::vec3(3, 1, 0));
    Seconds(0.1);
    EXPECT_EQ(cp->item->Parent(), hand);
    // Being attached does not yet mean being in the hand. This distance is the base for the check
    // below that less than a tenth of it remains.
    const float start = glm::distance(cp->item->GetTransform().Position(), hand->GetTransform().Position());
    Seconds(0.9);
    EXPECT_TRUE(ends.empty());
    Seconds(0.2);
    ASSERT_EQ(ends.size(), 1u);
    const float left = glm::distance(cp->item->GetTransform().Position(), hand->GetTransform().Position());
    EXPECT_LT(left, start * 0.1f) << "eased most of the way";
    EXPECT_GT(left, 0.0f) << "not snapped";
    EXPECT_TRUE(released) << "the put-down gesture comes before OnEnd";
}

// The choice runs over all entries but the last: four places allow 0, 1 and 2, and two places
// allow only 0. A single place gives a count of 0 and still has to yield index 0.
TEST_F(AITest, RandomDestinationsNeverPicksTheLastEntryNorTheCurrentOne) {
    struct Case {
        int destinations;
        std::set<int> allowed;
    } cases[] = {{4, {0, 1, 2}}, {2, {0}}, {1, {0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.destinations);
        hr::GameObject* son = Character("Son", {0, 0, 0});
        std::vector<hr::Ref<hr::GameObject>> places;
        for (int i = 0; i < c.destinations; ++i)
            places.push_back(Marker("Place" + std::to_string(i), {float(i), 0, 5}));
        // Inactive while the component is added, so that its first pick already sees the list of
        // places.
        son->SetActive(false);
        auto* random = son->AddComponent<game::RandomDestinations>();
        random->Destination = places;
        son->SetActive(true);
        Steps(1);
        EXPECT_EQ(random->destinationCount, c.destinations - 1);
        std::set<int> picked;
        int previous = -1;
        for (int i = 0; i < 60; ++i) {
            // Round 0 looks at the pick made on activation; the other 59 rounds ask for a new one.
            if (i > 0) random->ChangeDestination();
            ASSERT_EQ(AiOf(son).waypoints.size(), 1u);
            const int pick = random->valueSaved;
            EXPECT_EQ(AiOf(son).waypoints[0].Get(), places[pick].Get());
            // Two places or fewer leave one candidate, which has to repeat, so the rule is checked
            // only from three places on.
            if (c.destinations > 2 && i > 0) {
                EXPECT_NE(pick, previous) << "a change goes somewhere else";
            }
            picked.insert(pick);
            previous = pick;
        }
        // Equality works both ways: no forbidden index was picked, and each allowed one came up at
        // least once.
        EXPECT_EQ(picked, c.allowed);
        engine.Destroy(son);
        Steps(1);
    }
}

TEST_F(AITest, RandomDestinationsMovesOnWhenTheCharacterArrives) {
    hr::GameObject* son = Character("Son", {0, 0, 0});
    son->SetActive(false);
    auto* random = son->AddComponent<game::RandomDestinations>();
    random->Destination = {Marker("A", {0, 0, 4}), Marker("B", {4, 0, 0}), Marker("C", {-4, 0, 0}),
                           Marker("Never", {0, 0, -4})};
    AiOf(son).stoping_distance = 0.5f;
    son->SetActive(true);
    // The route is passed empty, so the waypoint read after the next step has to come from
    // RandomDestinations.
    Walk(son, {});
    Steps(1);
    int changes = 0;
    hr::GameObject* current = AiOf(son).waypoints[0].Get();
    for (int i = 0; i < 60 * 30 && changes < 4; ++i) {
        Steps(1);
        if (AiOf(son).waypoints[0].Get() == current) continue;
        // The waypoint has just been replaced, so the distance is measured to the old one, still
        // held in current. It must lie within the stopping distance of 0.5 m.
        EXPECT_LE(glm::distance(son->GetTransform().Position(), current->GetTransform().Position()), 0.5f)
            << "it changes on arrival";
        current = AiOf(son).waypoints[0].Get();
        ++changes;
    }
    EXPECT_EQ(changes, 4);
}

// Both ways of travelling use the same waypoints and the same reachDestination flag. If the random
// component took an arrival at a foreign waypoint for its own, it would clear the flag and send
// the character elsewhere before the chain could act.
TEST_F(AITest, RandomDestinationsLeavesAChainsArrivalToTheChain) {
    hr::GameObject* son = Character("Son", {0, 0, 0});
    son->SetActive(false);
    auto* random = son->AddComponent<game::RandomDestinations>();
    random->Destination = {Marker("A", {0, 0, 4}), Marker("B", {4, 0, 0}), Marker("C", {-4, 0, 0})};
    son->SetActive(true);
    Steps(1);
    // A level's chain takes the character over and it arrives at the chain's checkpoint.
    hr::GameObject* checkpoint = Marker("Checkpoint", {0, 0, 0});
    // Sets up the arrival by hand: the waypoint is not among the random places and the character
    // already stands on it.
    AiOf(son).waypoints = {checkpoint};
    AiOf(son).reachDestination = true;
    Steps(2);
    ASSERT_EQ(AiOf(son).waypoints.size(), 1u);
    EXPECT_EQ(AiOf(son).waypoints[0].Get(), checkpoint);
    EXPECT_TRUE(AiOf(son).reachDestination) << "the arrival is the chain's to take";
}

TEST_F(AITest, AStopVolumeHaltsAnAIBotAtOnce) {
    hr::GameObject* pupil = Character("Pupil", {-6, 0, 0});
    // The volume is meant for characters with this tag, so the pupil needs it to be stopped.
    pupil->SetTag("AI_Bot");
    hr::GameObject* zone = Marker("Door", {0, 1, 0});
    auto* box = zone->AddComponent<hr::BoxCollider>();
    // The box is 1 m deep along the walk, so its near face is at x = -0.5. The pupil comes from x
    // = -6 and has to halt before the middle at 0.
    box->size = {1, 2, 6};
    box->isTrigger = true;
    zone->AddComponent<game::AI_Bot_Disable>();
    Walk(pupil, {Marker("Desk", {6, 0, 0})});
    ASSERT_TRUE(StepUntil([&] { return !AiOf(pupil).Enabled(); }, 10.0));
    EXPECT_FALSE(AnimatorOf(pupil).GetBool("walk"));
    const glm::vec3 stopped = pupil->GetTransform().Position();
    EXPECT_LT(stopped.x, 0.0f);
    Seconds(1.0);
    // Switching the AI off alone would not show that the agent has lost its speed, so the position
    // is compared again a second later.
    EXPECT_NEAR(pupil->GetTransform().Position().x, stopped.x, 0.05f) << "it does not glide on";
}

// Parking has to wait until the fade hides the jump. The fade starts in the first step, the
// walkers are still on at 0.6 s, and by 0.8 s they are stopped and seated.
TEST_F(AITest, WalkersAreParkedBehindAFadeOnceTheScreenIsDark) {
    game::GameManager* gm = Manager();
    gm->PopupCanvas = Marker("PopupCanvas", {}, false);
    std::vector<hr::Ref<game::NavMeshTest>> walkers;
    for (int i = 0; i < 3; ++i) {
        hr::GameObject* pupil = Character("Pupil" + std::to_string(i), {float(i), 0, -5});
        // Walk is not used for these characters, so the test switches the agent on itself.
        AgentOf(pupil).SetEnabled(true);
        auto* walker = pupil->AddComponent<game::NavMeshTest>();
        walker->Destination = Marker("Goal", {float(i), 0, 8});
        walkers.push_back(walker);
    }
    hr::GameObject* cameraObject = Marker("Camera", {}, false);
    auto* sway = cameraObject->AddComponent<game::CameraLookAt>();
    sway->targetPoint = Marker("Centre", {});
    // Off at first, so that its being on at the end can only come from the parking component.
    sway->SetEnabled(false);
    cameraObject->SetActive(true);
    Seconds(0.5);
    EXPECT_TRUE(AnimatorOf(&walkers[0]->GetGameObject()).GetBool("walk"));

    hr::GameObject* park = Marker("Park", {}, false);
    auto* off = park->AddComponent<game::NavmeshOFf>();
    off->meshTest = walkers;
    off->AI_Position = {Marker("Seat0", {-3, 0, 0}), Marker("Seat1", {-3, 0, 2})};  // one short
    off->cameraLookAt = sway;
    park->SetActive(true);
    Steps(1);
    EXPECT_TRUE(gm->PopupCanvas->ActiveSelf()) << "the fade starts at once";
    Seconds(0.6);
    EXPECT_TRUE(walkers[0]->Enabled());
    EXPECT_FALSE(sway->Enabled());
    Seconds(0.2);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        hr::GameObject& pupil = walkers[i]->GetGameObject();
        EXPECT_FALSE(walkers[i]->Enabled());
        EXPECT_FALSE(AgentOf(&pupil).Enabled());
        EXPECT_FALSE(AnimatorOf(&pupil).GetBool("walk"));
        // The third walker has no seat. It is still stopped like the others, but it is not moved,
        // and the log names it by its index 2.
        if (i < 2) {
            EXPECT_EQ(pupil.GetTransform().Position(), off->AI_Position[i]->GetTransform().Position());
        }
    }
    EXPECT_TRUE(hr::Log::Contains("walker 2 has no place in AI_Position"));
    EXPECT_TRUE(sway->Enabled());
}

}  // namespace
