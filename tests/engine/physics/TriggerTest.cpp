/*
 * Places colliders in and around a trigger volume at the origin and checks which enter, stay and
 * exit callbacks each side hears. Recorders on both objects write every event they get to a
 * journal, and the tests compare journals after a chosen number of steps. Changes to transforms,
 * enabled flags and active flags take effect on overlaps at the next physics step, so each change
 * is followed by a step before its events are expected.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

using hrtest::kStep;
using hrtest::MakeBox;
using hrtest::PhysicsRecorder;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// A trigger volume around the origin with a recorder, and a "Mover" with a recorder outside it.
class PhysicsTriggers : public testing::Test {
protected:
    void SetUp() override {
        hr::Log::Reset();
        zone = MakeBox(engine, "Zone", {0, 0, 0}, {2, 2, 2}, /*trigger=*/true);
        zoneLog = zone->AddComponent<PhysicsRecorder>();
    }
    // The object has a collider but no body, so by itself it cannot set off the volume. Each call
    // points moverLog at the newest mover's recorder, and earlier recorders are no longer
    // reachable through it.
    hr::GameObject* MakeMover(glm::vec3 at) {
        hr::GameObject* o = engine.CreateObject("Mover");
        o->GetTransform().SetPosition(at);
        o->AddComponent<hr::SphereCollider>()->radius = 0.5f;
        moverLog = o->AddComponent<PhysicsRecorder>();
        return o;
    }
    hr::GameObject* MakeKinematicMover(glm::vec3 at) {
        hr::GameObject* o = MakeMover(at);
        o->AddComponent<hr::Rigidbody>()->isKinematic = true;
        return o;
    }
    void Step(int n = 1) { hrtest::Steps(engine, n); }

    hr::Engine engine;
    hr::GameObject* zone = nullptr;
    PhysicsRecorder* zoneLog = nullptr;
    PhysicsRecorder* moverLog = nullptr;
};

TEST_F(PhysicsTriggers, EnterStayAndExitReachBothObjectsAsTheTransformMovesABody) {
    hr::GameObject* mover = MakeKinematicMover({-5, 0, 0});
    Step();
    mover->GetTransform().SetPosition({0, 0, 0});
    // The first of these steps reports the entry and the other two a stay each.
    Step(3);
    mover->GetTransform().SetPosition({5, 0, 0});
    // Only the first of these steps reports the exit; the second must stay silent because the
    // overlap is already gone.
    Step(2);
    EXPECT_THAT(zoneLog->journal, ElementsAre("enter Mover", "stay Mover", "stay Mover", "exit Mover"));
    EXPECT_THAT(moverLog->journal, ElementsAre("enter Zone", "stay Zone", "stay Zone", "exit Zone"));
}

TEST_F(PhysicsTriggers, APairReportsOnlyWhenOneSideHasABodyOrAController) {
    struct Case {
        const char* name;
        // Runs on a mover that already has its sphere and recorder but has not been stepped yet,
        // so the first step sees the finished setup.
        std::function<void(hr::GameObject&)> equip;
        bool reports;
    };
    const Case cases[] = {
        {"static collider", [](hr::GameObject&) {}, false},
        {"kinematic body", [](hr::GameObject& o) { o.AddComponent<hr::Rigidbody>()->isKinematic = true; },
         true},
        {"dynamic body", [](hr::GameObject& o) { o.AddComponent<hr::Rigidbody>()->useGravity = false; },
         true},
        {"disabled body", [](hr::GameObject& o) { o.AddComponent<hr::Rigidbody>()->SetEnabled(false); },
         false},
        {"static trigger", [](hr::GameObject& o) { o.GetComponent<hr::Collider>()->isTrigger = true; },
         false},
        {"trigger with body",
         [](hr::GameObject& o) {
             o.GetComponent<hr::Collider>()->isTrigger = true;
             o.AddComponent<hr::Rigidbody>()->isKinematic = true;
         },
         true},
        {"character controller",
         [](hr::GameObject& o) {
             // With the sphere off, the controller is the only thing left that can overlap the
             // volume.
             o.GetComponent<hr::SphereCollider>()->SetEnabled(false);
             o.AddComponent<hr::CharacterController>();
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hr::GameObject* mover = MakeMover({0, 0, 0});
        c.equip(*mover);
        Step(2);
        EXPECT_EQ(!zoneLog->journal.empty(), c.reports);
        EXPECT_EQ(!moverLog->journal.empty(), c.reports);
        // The extra step lets the destruction finish before the journal is cleared, so nothing
        // from this mover can count towards the next case. The mover's own journal needs no
        // clearing because the next mover brings a new recorder.
        engine.Destroy(mover);
        Step();
        zoneLog->journal.clear();
    }
}

TEST_F(PhysicsTriggers, DisablingTheVolumeReportsExitAndEnablingItReportsTheEntryAgain) {
    MakeKinematicMover({0, 0, 0});
    Step();
    auto* box = zone->GetComponent<hr::BoxCollider>();
    box->SetEnabled(false);
    EXPECT_THAT(zoneLog->journal, ElementsAre("enter Mover")) << "exits come with the physics step";
    // Two steps, yet one exit: the ended overlap is not reported again.
    Step(2);
    box->SetEnabled(true);
    Step();
    EXPECT_THAT(zoneLog->journal, ElementsAre("enter Mover", "exit Mover", "enter Mover"));
    EXPECT_THAT(moverLog->journal, ElementsAre("enter Zone", "exit Zone", "enter Zone"));

    // Off and on again between two steps still ends the visit and starts a new one.
    box->SetEnabled(false);
    // No step runs in between, so comparing the enabled flag at step time would show no change and
    // give a stay. The toggle itself has to be remembered, and the one step below then reports
    // both the exit and the new entry.
    box->SetEnabled(true);
    Step();
    EXPECT_THAT(zoneLog->journal,
                ElementsAre("enter Mover", "exit Mover", "enter Mover", "exit Mover", "enter Mover"));
}

TEST_F(PhysicsTriggers, DeactivatingAnObjectEndsItsOverlapsAndOnlyTheActiveSideHears) {
    hr::GameObject* mover = MakeKinematicMover({0, 0, 0});
    Step();
    mover->SetActive(false);
    Step();
    EXPECT_THAT(zoneLog->journal, ElementsAre("enter Mover", "exit Mover"));
    EXPECT_THAT(moverLog->journal, ElementsAre("enter Zone")) << "an inactive object gets no callbacks";
    mover->SetActive(true);
    Step();
    EXPECT_THAT(zoneLog->journal, ElementsAre("enter Mover", "exit Mover", "enter Mover"));

    // Deactivating the volume's parent works the same way from the other side.
    hr::GameObject* parent = engine.CreateObject("Parent");
    zone->SetParent(parent);
    // The volume's own active flag is untouched; it goes inactive through its parent. The mover is
    // still active, so this time it is the one that hears the exit.
    parent->SetActive(false);
    Step();
    // The two entries come from the first step and from the mover being switched on again. Its own
    // deactivation left no exit here.
    EXPECT_THAT(moverLog->journal, ElementsAre("enter Zone", "enter Zone", "exit Zone"));
}

TEST_F(PhysicsTriggers, ADestroyedObjectEndsItsOverlapsWithoutCallbacks) {
    hr::GameObject* mover = MakeKinematicMover({0, 0, 0});
    Step();
    engine.Destroy(mover);  // it lives on to the end of the next frame
    Step(3);
    // The stay comes from the first of the three steps, while the mover still exists. After that
    // the pair is dropped without an exit, which the overlap count of zero confirms.
    EXPECT_THAT(zoneLog->journal, ElementsAre("enter Mover", "stay Mover"));
    EXPECT_EQ(hr::PhysicsWorld::Of(engine).OverlapCount(), 0u);
}

TEST_F(PhysicsTriggers, CallbacksThatDeactivateOrDestroyThingsDoNotBreakTheRestOfTheStep) {
    // Two more volumes overlap the mover; the first one to hear it enter turns the mover off and
    // destroys the second volume.
    hr::GameObject* second = MakeBox(engine, "Second", {0, 0, 0}, {2, 2, 2}, true);
    hr::GameObject* third = MakeBox(engine, "Third", {0, 0, 0}, {2, 2, 2}, true);
    hr::GameObject* mover = MakeKinematicMover({0, 0, 0});
    std::vector<std::string> heard;  // "<volume> <event>", outliving the destroyed volume
    for (hr::GameObject* volume : {zone, second, third}) {
        auto* log = volume->GetComponent<PhysicsRecorder>();
        if (!log) log = volume->AddComponent<PhysicsRecorder>();
        // The name is copied into the handler because the volume may be destroyed before later
        // events; the rest is captured by reference and lives until the test ends.
        log->onEvent = [&, name = volume->Name()](const std::string& what, hr::Collider&) {
            heard.push_back(name + " " + what);
            // The event was pushed just above, so a size of 1 means this is the very first one and
            // the changes below happen once.
            if (what == "enter" && heard.size() == 1) {
                engine.Destroy(second);
                mover->SetActive(false);
            }
        };
    }
    Step(3);
    EXPECT_THAT(heard, ElementsAre("Zone enter", "Zone exit"))
        << "the volume that heard the entry hears the exit; the others hear nothing";
    EXPECT_THAT(moverLog->journal, IsEmpty()) << "the mover went inactive in the first callback";
    EXPECT_EQ(hr::PhysicsWorld::Of(engine).OverlapCount(), 0u);
    EXPECT_FALSE(hr::Log::Contains("failed"));
}

TEST_F(PhysicsTriggers, AControllerMovedByItsTransformStillEntersVolumes) {
    hr::CharacterController* cc = hrtest::MakeCharacter(engine, "Walker", {-5, -1, 0});
    auto* walkerLog = cc->GetGameObject().AddComponent<PhysicsRecorder>();
    Step();
    // The position is written straight to the transform, without asking the controller to move,
    // and the volume must still notice.
    cc->GetTransform().SetPosition({0, -1, 0});
    Step();
    EXPECT_THAT(zoneLog->journal, ElementsAre("enter Walker"));
    EXPECT_THAT(walkerLog->journal, ElementsAre("enter Zone"));
    cc->SetEnabled(false);
    Step();
    EXPECT_THAT(zoneLog->journal, ElementsAre("enter Walker", "exit Walker"))
        << "a disabled controller stops triggering";
}

TEST_F(PhysicsTriggers, TheDumpListsOverlapsAndBodies) {
    MakeKinematicMover({0, 0, 0});
    Step();
    nlohmann::json out;
    hr::PhysicsWorld::Of(engine).Dump(out);
    ASSERT_EQ(out["physics"]["overlaps"].size(), 1u);
    EXPECT_EQ(out["physics"]["overlaps"][0][0], "Zone (BoxCollider)");
    // The volume has no body, so the mover's is the first one listed.
    EXPECT_EQ(out["physics"]["bodies"][0]["object"], "Mover");
    EXPECT_EQ(out["physics"]["bodies"][0]["kinematic"], true);
}

}  // namespace
