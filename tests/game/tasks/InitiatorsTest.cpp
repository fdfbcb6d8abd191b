// Scene initiators and small gameplay scripts: placing and starting characters, arrival points, timed
// events and reveals, sounds, the wake-up, the recovery bar and the footprint trail.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Assets.h"
#include "engine/vehicle/AiCarController.h"
#include "game/player/PlayerMove.h"
#include "game/presentation/InitiateSound.h"
#include "game/presentation/SoundManager.h"
#include "game/presentation/SoundRepeat.h"
#include "game/tasks/FootPrint_Instan.h"
#include "game/tasks/InitiateAction.h"
#include "game/tasks/InitiatePosition.h"
#include "game/tasks/NavMeshMove.h"
#include "game/tasks/ObectOnByOne.h"
#include "game/tasks/Recovery.h"
#include "game/tasks/WakeupCall.h"
#include "tests/game/tasks/CharactersTestSupport.h"

using testing::ElementsAre;

namespace {

// Runs small scene scripts against a stepped engine and checks what they leave behind: positions,
// enabled components, animation states, log lines and sound events. Placed builds an inactive
// object, fills in the script's fields and then activates it, so the script wakes with its
// settings in place. The tests then move time on with Steps, Seconds or StepUntil and read the
// characters, the manager or the engine's records. Several scripts remove themselves when
// finished, so a test that outlives one watches it through an hr::Ref, which turns false once its
// target is gone.
class InitiatorsTest : public taskstest::TasksSceneTest {
protected:
    // An inactive object with a component of type T, set up by `configure` before it wakes.
    template <class T, class Fn>
    T* Placed(const std::string& name, glm::vec3 at, Fn configure) {
        hr::GameObject* o = Marker(name, at, false);
        T* c = o->template AddComponent<T>();
        configure(*c);
        o->SetActive(true);
        // The pointer is only good while the component lives. Callers that step past its removal
        // must take an hr::Ref first.
        return c;
    }
};

TEST_F(InitiatorsTest, NavigationStartsTheWalkAndAWalkSpeedWinsOverTheRunSpeed) {
    game::GameManager* gm = Manager();
    gm->son = Character("Son", {0, 0, 0});
    // The goal starts inactive so that finding it active later proves enableDestination took
    // effect.
    hr::GameObject* goal = Marker("Gate", {8, 0, 0}, false);
    auto* start = Placed<game::InitiatePosition>("Start", {-6, 0, 2}, [&](game::InitiatePosition& p) {
        p.son = true;
        p.Initiate = p.Navigation = true;
        // Run stays set although walkSpeed is given: the agent must move at 2, not 5, while the AI
        // still reports running and blends its animation to match.
        p.run = true;
        p.runSpeed = 5.0f;
        p.walkSpeed = 2.0f;
        p.Destination = goal;
        p.enableDestination = true;
    });
    hr::Ref<game::InitiatePosition> ref = start;
    Steps(1);
    EXPECT_FALSE(ref) << "it goes once it has started the walk";
    // An exact match after one step means the character is placed on the start point and has not
    // yet moved off it.
    EXPECT_EQ(gm->son->GetTransform().Position(), glm::vec3(-6, 0, 2));
    EXPECT_TRUE(goal->ActiveSelf());
    EXPECT_FLOAT_EQ(AgentOf(gm->son.Get()).speed, 2.0f);
    EXPECT_TRUE(AiOf(gm->son.Get()).run);
    EXPECT_TRUE(AiOf(gm->son.Get()).Enabled());
    // From (-6, 0, 2) to (8, 0, 0) is about 14.1 m, so after one second at 2 m/s the character is
    // still far from the goal and its velocity is not cut by an arrival.
    Seconds(1.0);
    EXPECT_FLOAT_EQ(AnimatorOf(gm->son.Get()).GetFloat("walkBlend"), 0.5f) << "the animation shows running";
    EXPECT_NEAR(glm::length(AgentOf(gm->son.Get()).Velocity()), 2.0f, 0.01f);
}

TEST_F(InitiatorsTest, PlacingOnlyLeavesNothingBehindToReactToArrivals) {
    hr::GameObject* dad = Character("Dad", {0, 0, 0});
    dad->AddComponent<game::PlayerMove>();
    hr::Ref<game::InitiatePosition> place =
        Placed<game::InitiatePosition>("Bed", {3, 0, 3}, [&](game::InitiatePosition& p) {
            p.playerObject = dad;
            p.Initiate = true;
        });
    Steps(1);
    EXPECT_FALSE(place);
    EXPECT_EQ(dad->GetTransform().Position(), glm::vec3(3, 0, 3));
    EXPECT_FALSE(dad->GetComponent<game::PlayerMove>()->Enabled()) << "the joystick lets go of it";
    // The door is 0.5 m from the bed, inside this stopping distance of 1 m, so the arrival is due
    // at once and three steps are enough.
    AiOf(dad).stoping_distance = 1.0f;
    Walk(dad, {Marker("Door", {3, 0, 3.5f})});
    Steps(3);
    // A point that was still listening would have switched the AI off, as the sofa test below
    // shows. The flag and the enabled AI together prove that none was.
    EXPECT_TRUE(AiOf(dad).reachDestination) << "no one reacted to the arrival";
    EXPECT_TRUE(AiOf(dad).Enabled());
}

TEST_F(InitiatorsTest, AnArrivalPointSnapsTheCharacterAndSweepsForFiveSeconds) {
    hr::GameObject* dad = Character("Dad", {-5, 0, 0});
    hr::GameObject* dust = Marker("Dust", {}, false);
    auto* point = Placed<game::InitiatePosition>("Sofa", {4, 0, 1}, [&](game::InitiatePosition& p) {
        p.playerObject = dad;
        p.clean = true;
        p.dustParticle = dust;
    });
    // The walk target must be the point's own object, since the script reacts to arrivals at the
    // place it sits on.
    hr::GameObject* sofa = &point->GetGameObject();
    AiOf(dad).stoping_distance = 0.5f;
    Walk(dad, {sofa});
    ASSERT_TRUE(StepUntil([&] { return !AiOf(dad).Enabled(); }));
    // The walk may end up to 0.5 m short of the sofa, so an exact position shows that the
    // character was snapped onto it.
    EXPECT_EQ(dad->GetTransform().Position(), glm::vec3(4, 0, 1));
    EXPECT_FALSE(AgentOf(dad).Enabled());
    EXPECT_EQ(AnimatorOf(dad).CurrentState(), "Clean");
    EXPECT_TRUE(dust->ActiveSelf());
    hr::Ref<hr::GameObject> ref = sofa;
    // The two waits bracket the five seconds: at 4.9 s after the arrival the object must still
    // exist, and at 5.1 s it must be gone with the dust hidden.
    Seconds(4.9);
    EXPECT_TRUE(ref);
    Seconds(0.2);
    EXPECT_FALSE(dust->ActiveSelf());
    EXPECT_FALSE(ref) << "the sweep ends with the point's object";
}

TEST_F(InitiatorsTest, AnAICarTakesTheRouteAndDrivesItself) {
    hr::GameObject* car = Marker("Car", {0, 0, 0});
    auto* driver = car->AddComponent<hr::AiCarController>();
    // Switched off first, so that finding it on afterwards can only be the script's doing.
    driver->SetEnabled(false);
    hr::GameObject* route = Marker("Route", {});
    Placed<game::InitiatePosition>("Traffic", {}, [&](game::InitiatePosition& p) {
        p.playerObject = car;
        p.aI_controller = true;
        p.waypointsContainer = route;
    });
    // No step is taken before these checks, so the handover has to happen while Placed activates
    // the object.
    EXPECT_TRUE(driver->Enabled());
    EXPECT_EQ(driver->waypointsContainer.Get(), route);
}

TEST_F(InitiatorsTest, AStartOnAnObjectThatCannotWalkOrDriveIsReported) {
    // A bare marker has neither a walking AI nor a car controller, so both kinds of start must
    // fail, each with a message naming the placing object and the target.
    hr::GameObject* statue = Marker("Statue", {});
    Placed<game::InitiatePosition>("Walk", {}, [&](game::InitiatePosition& p) {
        p.playerObject = statue;
        p.Navigation = true;
        p.Destination = Marker("Goal", {});
    });
    Placed<game::InitiatePosition>("Drive", {}, [&](game::InitiatePosition& p) {
        p.playerObject = statue;
        p.aI_controller = true;
    });
    Steps(2);
    EXPECT_TRUE(hr::Log::Contains("InitiatePosition on 'Walk': 'Statue' has no AI to walk it"));
    EXPECT_TRUE(hr::Log::Contains("InitiatePosition on 'Drive': 'Statue' has no AiCarController to drive"));
}

TEST_F(InitiatorsTest, TimedScriptsActOnTheirSchedule) {
    std::vector<hr::Ref<hr::GameObject>> desks = {Marker("A", {}, false), Marker("B", {}, false),
                                                  Marker("C", {}, false)};
    Placed<game::ObectOnByOne>("Reveal", {}, [&](game::ObectOnByOne& r) { r.objectsToAppear = desks; });
    hr::GameObject* pupil = Marker("Pupil", {});
    int actions = 0;
    Placed<game::InitiateAction>("Bell", {}, [&](game::InitiateAction& a) {
        a.player = pupil;
        a.tag = "AI_Bot";
        a.waitTime = 3.0f;
        a.Action.AddListener([&] { ++actions; });
    });
    Steps(1);
    // The tag changes within the first step and does not wait for the 3 s that hold back the
    // action.
    EXPECT_EQ(pupil->Tag(), "AI_Bot");
    auto shown = [&] {
        int n = 0;
        for (const auto& d : desks)
            n += d->ActiveSelf();
        return n;
    };
    // Rows sit 0.1 s before and after each change: desks appear at 2, 4 and 6 s, and the action
    // fires once at 3 s. For example, 2.9 expects one desk and no action, and 3.1 expects one desk
    // and one action.
    struct Check {
        double at;
        int shown, actions;
    } checks[] = {{1.9, 0, 0}, {2.1, 1, 0}, {2.9, 1, 0}, {3.1, 1, 1}, {4.1, 2, 1}, {5.9, 2, 1}, {6.1, 3, 1}};
    for (const Check& c : checks) {
        SCOPED_TRACE(c.at);
        // Waiting for an absolute engine time keeps rounding from adding up from one row to the
        // next.
        ASSERT_TRUE(StepUntil([&] { return engine.time.time >= c.at; }));
        EXPECT_EQ(shown(), c.shown);
        EXPECT_EQ(actions, c.actions);
    }
}

TEST_F(InitiatorsTest, TheRecoveryBarFillsPerFrameThenSwitchesAndCloses) {
    hr::GameObject* bar = Marker("Bar", {});
    auto* image = bar->AddComponent<hr::Image>();
    image->SetFillAmount(0.0f);
    hr::GameObject* rested = Marker("Rested", {}, false);
    hr::GameObject* tired = Marker("Tired", {});
    auto* recovery = Placed<game::Recovery>("Recovery", {}, [&](game::Recovery& r) {
        r.FIllingBar = image;
        r.ObjectEnable = rested;
        r.ObjectDisable = tired;
        // Added once per frame, not per second: 1 / 0.01 is 100 frames, or about 1.67 s at 60
        // frames a second, which the 1.7 ± 0.05 below allows for.
        r.fillAmount = 0.01f;
    });
    int frames = 0;
    // The script switches its object off instead of destroying it, so the pointer can still be
    // read here. The cap of 200 frames ends the loop if the bar never fills.
    while (recovery->GetGameObject().ActiveSelf() && frames < 200) {
        Steps(1);
        ++frames;
    }
    EXPECT_NEAR(frames * taskstest::kDt, 1.7, 0.05);
    EXPECT_EQ(image->FillAmount(), 1.0f);
    EXPECT_TRUE(rested->ActiveSelf());
    EXPECT_FALSE(tired->ActiveSelf());
}

TEST_F(InitiatorsTest, WakingUpLiesStandsThenPlaysTheClip) {
    hr::GameObject* bed = Marker("Bed", {});
    bed->AddComponent<hr::Animator>()->SetEnabled(false);
    hr::GameObject* teacher = Character("Teacher", {});
    Placed<game::WakeupCall>("Alarm", {}, [&](game::WakeupCall& w) {
        w.mainObj = bed;
        w.player = teacher;
        w.stand = true;
        w.standWait = 1.0f;
        w.animationWait = 2.0f;
        w.animationClip = "Stretch";
    });
    Steps(1);
    EXPECT_TRUE(bed->GetComponent<hr::Animator>()->Enabled());
    EXPECT_EQ(AnimatorOf(teacher).CurrentState(), "sleepLayDown");
    // Just past standWait, so the character has left the lying state and is standing.
    Seconds(1.05);
    EXPECT_EQ(AnimatorOf(teacher).CurrentState(), "Stand");
    // About 3.05 s in, the 1 s and 2 s waits have both run out even when taken one after the
    // other.
    Seconds(2.0);
    EXPECT_EQ(AnimatorOf(teacher).CurrentState(), "Stretch");
}

TEST_F(InitiatorsTest, SoundsPlayOnceOrLoopAndRestartOnTheirDelay) {
    auto& assets = hr::AssetDatabase::Of(engine);
    const hr::AudioClip* bell = assets.AddClip("Bell", 0.5f);
    const hr::AudioClip* rain = assets.AddClip("Rain", 10.0f);
    game::SoundManager* sound = Sounds();

    Placed<game::InitiateSound>("Ring", {}, [&](game::InitiateSound& s) {
        s.audioClip = bell;
        s.waitTime = 1.0f;
    });
    Placed<game::InitiateSound>("Storm", {}, [&](game::InitiateSound& s) {
        s.audioClip = rain;
        s.loop = true;
        s.timeframe = 2.0f;
    });
    hr::GameObject* tap = Marker("Tap", {});
    auto* drip = tap->AddComponent<hr::AudioSource>();
    // The drip shares the bell's clip but is recorded as Play, not as a one-shot, so it does not
    // add to the single bell that Heard must count below.
    drip->clip = bell;
    drip->SetEnabled(false);
    auto* repeat = tap->AddComponent<game::SoundRepeat>();
    repeat->source = drip;
    repeat->delay = 1.5f;
    repeat->PlaySound();

    Seconds(1.1);
    EXPECT_EQ(Heard("Bell"), 1);
    EXPECT_EQ(sound->soundSource->clip, rain) << "the loop plays";
    EXPECT_TRUE(sound->soundSource->loop);
    // This reaches 4.6 s: the rain's 2 s timeframe and its 2 s fade end at 4 s, and the fourth
    // drip starts at 4.5 s with the next not due until 6 s.
    Seconds(3.5);
    EXPECT_FLOAT_EQ(sound->soundSource->volume, 0.0f) << "faded out over 2 s after its timeframe";
    EXPECT_EQ(sound->soundSource->clip, nullptr);
    int dripStarts = 0;
    for (const hr::SoundEvent& e : hr::AudioSystem::Of(engine).Events())
        dripStarts += e.kind == hr::SoundEventKind::Play && e.source == "Tap";
    EXPECT_EQ(dripStarts, 4) << "at 0, 1.5, 3 and 4.5 s";
}

TEST_F(InitiatorsTest, AFootprintTrailIsLaidEveryThreeTenthsOfASecondUpToTheDestination) {
    game::GameManager* gm = Manager();
    gm->player = Character("Teacher", {-5, 0, 0});
    hr::GameObject* walker = Marker("Walker", {0, 0, 0});
    auto* agent = walker->AddComponent<hr::NavMeshAgent>();
    agent->SetEnabled(false);
    auto* move = walker->AddComponent<game::NavMeshMove>();
    // Agent and mover both start disabled, so the trail script has to switch the walk on itself.
    move->SetEnabled(false);
    move->Destination = Marker("Kitchen", {1, 0, 0});
    move->speed = 2.0f;
    move->StoppingDistance = 0.5f;
    hr::GameObject* print = Marker("Print", {}, false);
    auto* trail = Placed<game::FootPrint_Instan>("Trail", {}, [&](game::FootPrint_Instan& f) {
        f.NavObj = walker;
        f.FootPrint = print;
        f.heightAdjustment = 0.5f;
    });
    hr::Ref<hr::GameObject> walkerRef = walker;
    Seconds(0.2);
    EXPECT_TRUE(agent->Enabled());
    // The walker was created at x = 0, so it must have been moved to the player at x = -5. The
    // tolerance allows for the little it may have walked since.
    EXPECT_NEAR(walker->GetTransform().Position().x, -5.0f, 0.3f) << "it starts from the player";
    EXPECT_FLOAT_EQ(agent->speed, 2.0f);
    // The walker is removed when it arrives, so from here on the number of prints is final.
    ASSERT_TRUE(StepUntil([&] { return !walkerRef; }, 10.0));
    // 5.5 m at 2 m/s with a print every 0.3 s from 0.35 s.
    const int prints = trail->GetGameObject().ChildCount();
    // 5.5 m at 2 m/s takes 2.75 s, and prints at 0.35, 0.65 and so on up to 2.75 s make nine. The
    // range leaves room for speeding up and for frame rounding.
    EXPECT_GE(prints, 8);
    EXPECT_LE(prints, 11);
    hr::GameObject* first = trail->GetGameObject().Child(0);
    // The model print is inactive, so each copy has to be activated when it is laid.
    EXPECT_TRUE(first->ActiveSelf());
    EXPECT_NEAR(first->GetTransform().Position().y, 0.5f, 0.05f) << "raised above the walker";
    // Children are kept in the order they were laid, and the walk runs towards +x, so the first
    // print lies behind the last.
    EXPECT_LT(first->GetTransform().Position().x,
              trail->GetGameObject().Child(prints - 1)->GetTransform().Position().x);
}

}  // namespace
