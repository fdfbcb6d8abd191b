/*
 * Drives movers into trigger zones and checks what the zone's component does on arrival, be it a
 * Checkpoint, a CheckpointTester or a LevelFinisher. A typical test builds the zone and fills the
 * component's public fields, lets one step start it, then moves a tagged mover in and reads active
 * flags, the completions counter and Ref handles, which test false once their object is destroyed.
 * The scene, the HUD, the manager and the counter come from the shared level fixture.
 */
#include "game/level/Checkpoint.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/hud/MinimapMarker.h"
#include "game/level/CheckpointTester.h"
#include "game/level/LevelFinisher.h"
#include "tests/game/level/LevelTestSupport.h"

using game::Checkpoint;
using game::CheckpointTester;
using game::LevelFinisher;
using game::NextPoint;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class CheckpointTest : public leveltest::LevelSceneTest {};

TEST_F(CheckpointTest, ThePlayerReachingItRemovesItAndSwitchesTheNextLinkAndItsLists) {
    struct Case {
        const char* tag;
        bool noPoint;
        bool reached;
    };
    // NoPoint holds back the next link alone: the zone still goes and both lists still apply. The
    // third walker has the wrong tag, so everything stays as built.
    for (Case c :
         {Case{"Player", false, true}, Case{"Player", true, true}, Case{"OtherPlayers", false, false}}) {
        SCOPED_TRACE(std::string(c.tag) + (c.noPoint ? " NoPoint" : ""));
        hr::GameObject* zone = Zone("Checkpoint");
        auto* point = zone->AddComponent<Checkpoint>();
        hr::GameObject* next = Object("Next", false);
        hr::GameObject* shown = Object("Shown", false);
        hr::GameObject* both = Object("Both", false);
        hr::GameObject* hidden = Object("Hidden");
        point->nextCheckpoint = next;
        point->NoPoint = c.noPoint;
        point->EnableObjects = {shown, both};
        point->DisableObject = {hidden, both};
        hr::Ref<hr::GameObject> alive(zone);
        hr::GameObject* mover = Mover("Walker", c.tag);
        Steps(1);
        MoveTo(mover);
        EXPECT_EQ(static_cast<bool>(alive), !c.reached);
        EXPECT_EQ(next->ActiveSelf(), c.reached && !c.noPoint);
        EXPECT_EQ(shown->ActiveSelf(), c.reached);
        EXPECT_FALSE(both->ActiveSelf()) << "disables after enables";
        EXPECT_EQ(hidden->ActiveSelf(), !c.reached);
        engine.Destroy(mover);
        if (alive) engine.Destroy(zone);
        Steps(1);
    }
}

TEST_F(CheckpointTest, TheCarTaggedPlayerReachesARoadCheckpointWithThePickSound) {
    Sound();
    hr::GameObject* car = Mover("Car", "Player");
    for (bool road : {false, true}) {
        SCOPED_TRACE(road);
        auto* point = Zone("RoadPoint")->AddComponent<Checkpoint>();
        point->NoPoint = true;
        point->carCheckpoint = road;
        hr::Ref<hr::GameObject> alive(&point->GetGameObject());
        Steps(1);
        MoveTo(car);
        EXPECT_FALSE(alive) << "the car reaches it like the character";
        // The sound list adds up over both rounds: it is empty after the plain checkpoint and
        // holds one entry after the road one.
        EXPECT_EQ(OneShots().size(), road ? 1u : 0u);
        MoveTo(car, {-10, 0, 0});
    }
    EXPECT_THAT(OneShots(), ElementsAre("Pick"));
}

class CheckpointTesterTest : public leveltest::LevelSceneTest {
protected:
    // Builds a tester with an Arrow child and a minimap marker, the two things that go off on
    // arrival, and a drop point that goes when the level completes. Callers run a step before
    // reading checkpointList, as the list is filled when the tester starts.
    CheckpointTester* Tester(std::vector<NextPoint> points) {
        hr::GameObject* zone = Zone("Tester");
        engine.CreateObject("Arrow", zone);
        zone->AddComponent<hr::MinimapMarker>();
        auto* tester = zone->AddComponent<CheckpointTester>();
        tester->nextPoint = std::move(points);
        tester->dropPoint = Object("DropPoint");
        return tester;
    }
};

TEST_F(CheckpointTesterTest, ItsListKeepsTheFollowUpsOfPresentProductsAndAnAbsentEndCancelsWhatCameBefore) {
    hr::GameObject* present[2] = {Object("Cup"), Object("Plate")};
    hr::GameObject* absent = Object("Spoon", false);
    hr::GameObject* nexts[3] = {Object("ToCup", false), Object("ToPlate", false), Object("ToSpoon", false)};
    struct Case {
        std::vector<NextPoint> points;
        std::vector<std::string> list;
    };
    // Entries are taken in order. In the second case Cup puts ToCup in the list, the absent Spoon
    // without a follow-up empties it, and Plate adds ToPlate, which is all that remains. In the
    // third, a present product without a follow-up and an entry without a product add nothing. An
    // absent product that has a follow-up is passed over and clears nothing, as the first case
    // shows.
    const Case cases[] = {
        {{{present[0], nexts[0]}, {absent, nexts[2]}, {present[1], nexts[1]}}, {"ToCup", "ToPlate"}},
        {{{present[0], nexts[0]}, {absent, nullptr}, {present[1], nexts[1]}}, {"ToPlate"}},
        {{{present[0], nullptr}, {nullptr, nexts[2]}, {present[1], nexts[1]}}, {"ToPlate"}},
        {{{absent, nexts[2]}}, {}},
    };
    for (const Case& c : cases) {
        CheckpointTester* tester = Tester(c.points);
        Steps(1);
        std::vector<std::string> names;
        for (const auto& entry : tester->checkpointList)
            names.push_back(entry->Name());
        EXPECT_EQ(names, c.list);
        engine.Destroy(&tester->GetGameObject());
    }
}

TEST_F(CheckpointTesterTest, AllProductsInactiveCompletesTheLevelAndDestroysTheDropPoint) {
    // The product is inactive, so the list stays empty, and an empty list on arrival means the
    // level is complete; ToCup is not needed.
    CheckpointTester* tester = Tester({{Object("Cup", false), Object("ToCup", false)}});
    hr::Ref<hr::GameObject> drop = tester->dropPoint;
    hr::Ref<hr::GameObject> self(&tester->GetGameObject());
    hr::GameObject* player = Mover("Teacher", "Player");
    Steps(1);
    EXPECT_THAT(tester->checkpointList, IsEmpty());
    MoveTo(player);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(drop);
    EXPECT_FALSE(self->Find("Arrow")->ActiveSelf()) << "children hidden";
    EXPECT_FALSE(self->GetComponent<hr::MinimapMarker>()->active);
    Seconds(0.9);
    EXPECT_TRUE(self);
    Seconds(0.2);
    EXPECT_FALSE(self) << "removed 1 s after it was reached";
}

TEST_F(CheckpointTesterTest, TwoActiveProductsActivateOnlyTheFirstFollowUpAndReenteringTakesNoSecond) {
    hr::GameObject* first = Object("ToCup", false);
    hr::GameObject* second = Object("ToPlate", false);
    CheckpointTester* tester = Tester({{Object("Cup"), first}, {Object("Plate"), second}});
    hr::Ref<hr::GameObject> self(&tester->GetGameObject());
    hr::GameObject* player = Mover("Teacher", "Player");
    Steps(1);
    MoveTo(player);
    EXPECT_TRUE(first->ActiveSelf());
    EXPECT_FALSE(second->ActiveSelf());
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(tester->dropPoint);
    // The tester lives on for a second after arrival with its zone in place, so going out and in
    // could set it off again; ToPlate must stay hidden.
    MoveTo(player, {-10, 0, 0});
    MoveTo(player);
    EXPECT_FALSE(second->ActiveSelf()) << "walking out and back in within the second";
    EXPECT_EQ(completions, 0);
    Seconds(1.0);
    EXPECT_FALSE(self);
}

class LevelFinisherTest : public leveltest::LevelSceneTest {};

TEST_F(LevelFinisherTest, StartSetCompletesAtOnceWithoutATrigger) {
    hr::GameObject* o = Zone("Finisher");
    // Inactive before the component is added, so that start is set by the time the finisher first
    // runs.
    o->SetActive(false);
    o->AddComponent<LevelFinisher>()->start = true;
    hr::GameObject* player = Mover("Teacher", "Player", {-10, 0, 0});
    Steps(3);
    EXPECT_EQ(completions, 0) << "nothing while inactive";
    o->SetActive(true);
    Steps(1);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(o->IsDestroyed());
    MoveTo(player);
    Seconds(1.5);
    EXPECT_EQ(completions, 1) << "its trigger volume does not complete the level again";
}

TEST_F(LevelFinisherTest, ArrivalHidesTheHudAndCompletesAfterTheDelayOnceAndTheCarBrakes) {
    for (bool byCar : {false, true}) {
        SCOPED_TRACE(byCar);
        // Both rounds share one scene, so the counter and the HUD that the first round changed are
        // put back here.
        completions = 0;
        hud->SetActive(true);
        // The car is present in the round on foot too, to show that its drag stays at 0.05 and the
        // driving controls stay on.
        hr::GameObject* car = Mover("Car", "Untagged", {20, 0, 0});
        auto* body = car->GetComponent<hr::Rigidbody>();
        body->drag = 0.05f;
        gm->car = car;
        auto* controls = Object("Torq")->AddComponent<hr::DrivingControls>();
        gm->TorqCanvas = controls;
        hr::GameObject* arriving = byCar ? car : Mover("Teacher", "Player");
        if (byCar) car->SetTag("Player");
        auto* finisher = Zone("Finisher")->AddComponent<LevelFinisher>();
        finisher->WinDelay = 2.0f;
        finisher->CarFinish = byCar;
        hr::Ref<hr::GameObject> self(&finisher->GetGameObject());
        Steps(1);
        MoveTo(arriving);
        EXPECT_FALSE(hud->ActiveSelf());
        EXPECT_FLOAT_EQ(body->drag, byCar ? 6.0f : 0.05f);
        EXPECT_EQ(controls->Enabled(), !byCar);
        MoveTo(arriving, {-10, 0, 0});
        MoveTo(arriving);
        // Leaving and coming back neither cancels the 2 s wait nor adds a second completion: none
        // at 1.8 s, one after 0.2 s more.
        Seconds(1.8);
        EXPECT_EQ(completions, 0);
        Seconds(0.2);
        EXPECT_EQ(completions, 1) << "once, however often the player came in";
        EXPECT_FALSE(self);
        engine.Destroy(arriving);
        engine.Destroy(car);
        Steps(1);
    }
}

}  // namespace
