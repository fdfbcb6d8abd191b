/*
 * Exercises count-down timers, first ticked by hand and then handed to a manager that ticks them
 * with the engine's frames. A timer is built by chaining update actions, timed callbacks and an
 * owner onto Timer::Create, and TimersManager::Add puts it in the manager's list, which drops it
 * once it is finished. Actions made by Note write their name into one trace, so the tests can
 * compare the exact order of calls. Failures and refusals are read from the log instead.
 */
#include "game/frontend/timer/Timer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/frontend/timer/TimedCallback.h"
#include "game/frontend/timer/TimersManager.h"
#include "tests/game/frontend/ServicesTestSupport.h"

using game::TimedCallback;
using game::Timer;
using game::TimersManager;
using hr::LogLevel;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class TimerTest : public servicestest::ServicesTest {
protected:
    std::vector<std::string> trace;
    // The action returned holds its own copy of the text but points back to this fixture, so it
    // must not run after the test has ended.
    auto Note(std::string what) {
        return [this, what] { trace.push_back(what); };
    }
};

TEST_F(TimerTest, TickRunsUpdatesThenCallbacksThenTheFinishOnce) {
    auto timer = Timer::Create(1.0f, Note("finish"));
    timer->AddOnUpdateAction([&](float passed) { trace.push_back("update " + std::to_string(passed)); })
        ->AddCallback(0.5f, Note("half"))
        ->AddOnUpdateAction([&](float) { trace.push_back("second update"); });
    // The overload taking a TimedCallback hands back the callback and not the timer, which gives
    // the test something to cancel.
    auto cancelled = timer->AddCallback(std::make_shared<TimedCallback>(0.25f, Note("cancelled")));
    cancelled->DontFire();

    // Quarters add up exactly in binary floating point, so the callback for 0.5 s falls on the
    // second tick and the finish on the fourth, without rounding.
    timer->Tick(0.25f);
    EXPECT_FLOAT_EQ(timer->RemainingTime(), 0.75f);
    timer->Tick(0.25f);
    timer->Tick(0.25f);
    EXPECT_FALSE(timer->IsFinished());
    timer->Tick(0.25f);
    EXPECT_TRUE(timer->IsFinished());
    EXPECT_THAT(
        trace, ElementsAre("update 0.250000", "second update", "update 0.500000", "second update", "half",
                           "update 0.750000", "second update", "update 1.000000", "second update", "finish"));

    trace.clear();
    timer->Tick(0.25f);
    EXPECT_THAT(trace, IsEmpty()) << "a finished timer runs nothing";
    EXPECT_THAT(Lines(LogLevel::Warning),
                ElementsAre("Timer already finished, It shouldn't be ticked again"));
}

TEST_F(TimerTest, NullOwnerIsRefusedAndChangesNothing) {
    auto timer = Timer::Create(1.0f, Note("finish"))->SetOwner(nullptr);
    EXPECT_THAT(Lines(LogLevel::Error), ElementsAre("Setting a null owner is not allowed."));
    timer->Tick(1.0f);
    EXPECT_THAT(trace, ElementsAre("finish")) << "no owner was set, so nothing can go missing";
}

TEST_F(TimerTest, FailuresInActions) {
    // A failing timed callback counts as fired and its failure reaches the caller.
    TimedCallback callback(0.0f, [] { throw std::runtime_error("callback broke"); });
    EXPECT_THROW(callback.TryInvoke(0.0f), std::runtime_error);
    EXPECT_TRUE(callback.isFired);
    // The second call is past the due time too, yet the broken action is not run again, as the
    // callback already counts as fired.
    EXPECT_NO_THROW(callback.TryInvoke(1.0f));

    // A failing finish action is logged with its message and the timer still finishes.
    auto timer = Timer::Create(0.5f, [] { throw std::runtime_error("finish broke"); });
    // Unlike the callback above, the exception stops inside Tick, so the caller sees a finished
    // timer and one error line.
    timer->Tick(0.5f);
    EXPECT_TRUE(timer->IsFinished());
    EXPECT_THAT(Lines(LogLevel::Error), ElementsAre("finish broke"));
}

TEST_F(TimerTest, TimerOfNoTimeFinishesAndGoesAtTheFirstTick) {
    float seen = -1.0f;
    auto timer = Timer::Create(0.0f, Note("finish"))->AddOnUpdateAction([&](float passed) { seen = passed; });
    TimersManager::Add(timer);
    EXPECT_EQ(TimersManager::TimersCount(), 1u);
    engine.Step(0.1f);
    // The action gets the time really passed, 0.1 s, and not a value cut down to the timer's
    // length of 0.
    EXPECT_FLOAT_EQ(seen, 0.1f);
    EXPECT_THAT(trace, ElementsAre("finish"));
    EXPECT_EQ(TimersManager::TimersCount(), 0u);

    auto empty = Timer::Create();
    TimersManager::Add(empty);
    engine.Step(0.1f);
    EXPECT_TRUE(empty->IsFinished());
    EXPECT_EQ(TimersManager::TimersCount(), 0u);
    EXPECT_THAT(Lines(LogLevel::Warning), IsEmpty()) << "a removed timer is never ticked again";
}

TEST_F(TimerTest, DestroyedOwnerFinishesSilentlyAtTheNextTick) {
    hr::GameObject* owner = engine.CreateObject("Owner");
    int updates = 0;
    auto timer = Timer::Create(3.0f, Note("finish"))
                     ->AddOnUpdateAction([&](float) { ++updates; })
                     ->AddCallback(2.0f, Note("callback"))
                     ->SetOwner(owner);
    TimersManager::Add(timer);
    Frames(2, 0.5f);
    EXPECT_EQ(updates, 2);

    engine.Destroy(owner);
    engine.Step(0.5f);  // the owner lives to the end of this frame: one more ordinary tick
    EXPECT_EQ(updates, 3);
    // This tick reaches 2.0 s, just when the callback would be due, so the owner has to be looked
    // at before updates and callbacks run.
    engine.Step(0.5f);
    EXPECT_TRUE(timer->IsFinished());
    EXPECT_EQ(TimersManager::TimersCount(), 0u);
    Frames(6, 0.5f);
    EXPECT_EQ(updates, 3);
    EXPECT_THAT(trace, IsEmpty()) << "neither the callback nor the finish action runs";
    EXPECT_THAT(hr::Log::Entries(), IsEmpty());
}

TEST_F(TimerTest, ManagerWalksFromLastToFirstInScaledTime) {
    EXPECT_EQ(TimersManager::TimersCount(), 0u) << "no manager yet";
    TimersManager::Add(Timer::Create(1.0f, Note("first")));
    TimersManager::Add(Timer::Create(1.0f, Note("second")));
    auto stopped = Timer::Create(1.0f, Note("stopped"));
    TimersManager::Add(stopped);
    // Added while the manager walks: waits for the next frame.
    TimersManager::Add(Timer::Create(0.5f, {})->AddCallback(
        0.5f, [&] { TimersManager::Add(Timer::Create(0.0f, Note("added during the walk"))); }));

    engine.time.timeScale = 0.0f;
    Frames(3, 0.5f);
    EXPECT_EQ(TimersManager::TimersCount(), 4u) << "timers stand still at time scale 0";
    EXPECT_THAT(trace, IsEmpty());

    engine.time.timeScale = 1.0f;
    stopped->Stop();
    engine.Step(0.5f);
    // Of four timers two go and the one added by the callback comes in: 4 - 2 + 1 = 3.
    EXPECT_EQ(TimersManager::TimersCount(), 3u) << "the stopped timer and the half-second one went";
    EXPECT_THAT(trace, IsEmpty());
    engine.Step(0.5f);
    // The added timer stands last in the list, so the backward walk reaches it first, then
    // "second", then "first".
    EXPECT_THAT(trace, ElementsAre("added during the walk", "second", "first"));
    EXPECT_EQ(TimersManager::TimersCount(), 0u);
}

TEST_F(TimerTest, ManagerLivesOnItsOwnObjectAcrossScenes) {
    Install(servicestest::Fixture());
    Load("MainScene");
    TimersManager::Add(Timer::Create(2.0f, Note("finish")));
    hr::GameObject* holder = engine.Find("~Timer");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->GetComponent<TimersManager>(), TimersManager::Instance().Get());
    engine.Step(1.0f);
    Load("Sound");
    // Half of the 2 s pass in each scene; the same holder shows that the manager was carried over
    // and not rebuilt.
    EXPECT_EQ(engine.Find("~Timer"), holder);
    engine.Step(1.0f);
    EXPECT_THAT(trace, ElementsAre("finish"));
}

TEST_F(TimerTest, AFailingTimerDoesNotHoldUpTheOthers) {
    TimersManager::Add(Timer::Create(1.0f, Note("other")));
    // Added last, this timer is ticked first; an exception leaving the walk would keep the other
    // from finishing in the same frame.
    TimersManager::Add(Timer::Create(2.0f, {})->AddCallback(1.0f, [] { throw std::runtime_error("boom"); }));
    engine.Step(1.0f);
    EXPECT_THAT(trace, ElementsAre("other"));
    EXPECT_TRUE(hr::Log::Contains("boom"));
    EXPECT_EQ(TimersManager::TimersCount(), 1u) << "the failing timer carries on to its end";
    // The callback has fired, so the second tick at 2 s meets no exception and ends the timer.
    engine.Step(1.0f);
    EXPECT_EQ(TimersManager::TimersCount(), 0u);
}

}  // namespace

// The shipped splash scene brings the manager with the other services: it keeps ticking through the
// scene changes of the run, and the splash scene loaded again (going home) brings no second one.
TEST_F(TimerTest, PlacedManagerOutlivesSceneChangesAndACopyRetires) {
    Install(servicestest::ShippedContent());
    Load("Splash");
    engine.Step(0.1f);
    hr::Ref<TimersManager> placed = TimersManager::Instance();
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->GetGameObject().Name(), "~Timer");

    TimersManager::Add(Timer::Create(1.0f, Note("finish")));
    Load("MainMenu");
    Frames(3, 0.5f);
    EXPECT_THAT(trace, ElementsAre("finish")) << "the timer ran on in the next scene";

    TimersManager::Add(Timer::Create(1.0f, Note("again")));
    Load("Splash");
    // One tick leaves the timer at 0.5 of 1 s; a second manager ticking it in the same frame would
    // have finished it.
    engine.Step(0.5f);
    EXPECT_EQ(TimersManager::Instance(), placed);
    EXPECT_EQ(engine.FindObjectsOfType<TimersManager>(true).size(), 1u);
    EXPECT_THAT(trace, ElementsAre("finish")) << "half way: ticked once a frame, by one manager";
    engine.Step(0.5f);
    EXPECT_THAT(trace, ElementsAre("finish", "again"));
}
