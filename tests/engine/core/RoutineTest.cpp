/*
 * Drives coroutines, delayed calls and posted work through an engine stepped by hand in frames of
 * 0.1 seconds. Stepper supplies routines that mark their progress in public fields, so a test
 * starts one, runs a set number of frames and reads how far it got. Time advances just inside Run,
 * which makes the frame counts exact.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

constexpr float kDt = 0.1f;

// Counts the steps of a routine: waits, then bumps `steps` after each.
class Stepper : public hr::Component {
public:
    int steps = 0;
    bool finished = false;

    hr::Task GameSeconds(double s) {
        co_await hr::WaitSeconds(s);
        ++steps;
        co_await hr::WaitSeconds(s);
        ++steps;
        finished = true;
    }
    hr::Task RealSeconds(double s) {
        co_await hr::WaitRealSeconds(s);
        ++steps;
    }
    hr::Task Frames() {
        // Does not return by itself, so it runs until something outside stops it.
        for (;;) {
            co_await hr::NextFrame();
            ++steps;
        }
    }
    hr::Task Inner() {
        co_await hr::WaitSeconds(0.2);
        ++steps;
    }
    hr::Task Outer() {
        co_await Inner();
        // The second Inner starts in the frame where the first one ends, so the two 0.2 second
        // waits take four frames in total.
        co_await Inner();
        finished = true;
    }
    hr::Task Failing() {
        co_await hr::NextFrame();
        throw std::runtime_error("boom");
    }
    hr::Task AfterFailing() {
        // The exception thrown inside Failing comes out of this co_await, so the next line is not
        // reached.
        co_await Failing();
        finished = true;
    }
};

class RoutineTest : public testing::Test {
protected:
    void SetUp() override { hr::Log::Reset(); }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i)
            engine.Step(kDt);
    }
    // Declared before stepper, whose initializer uses it; members are initialized in declaration
    // order.
    hr::Engine engine;
    Stepper* stepper = engine.CreateObject("S")->AddComponent<Stepper>();
};

TEST_F(RoutineTest, GameTimeWaitsFreezeAtTimeScaleZeroAndRealTimeWaitsDoNot) {
    stepper->StartCoroutine(stepper->GameSeconds(0.5));
    engine.time.timeScale = 0;
    Run(20);
    EXPECT_EQ(stepper->steps, 0);
    engine.time.timeScale = 1;
    // Five frames of 0.1 make up the 0.5 second wait; the 20 frames at scale zero counted for
    // nothing.
    Run(5);
    EXPECT_EQ(stepper->steps, 1);
    Run(5);
    EXPECT_TRUE(stepper->finished);

    stepper->steps = 0;
    engine.time.timeScale = 0;
    stepper->StartCoroutine(stepper->RealSeconds(0.5));
    Run(5);
    EXPECT_EQ(stepper->steps, 1);
}

TEST_F(RoutineTest, DeactivationStopsRoutinesButDisablingTheComponentDoesNot) {
    stepper->StartCoroutine(stepper->Frames());
    Run(2);
    EXPECT_EQ(stepper->steps, 2);
    stepper->SetEnabled(false);
    Run(2);
    EXPECT_EQ(stepper->steps, 4) << "disabling only the component leaves it running";
    stepper->GetGameObject().SetActive(false);
    Run(2);
    stepper->GetGameObject().SetActive(true);
    Run(2);
    EXPECT_EQ(stepper->steps, 4) << "deactivation stopped it for good";
    EXPECT_EQ(engine.RoutineCount(), 0u);
}

TEST_F(RoutineTest, StoppedByHandleAndByStopAllAndDestroy) {
    hr::RoutineHandle h = stepper->StartCoroutine(stepper->Frames());
    Run(1);
    stepper->StopCoroutine(h);
    Run(2);
    EXPECT_EQ(stepper->steps, 1);
    stepper->StartCoroutine(stepper->Frames());
    stepper->StartCoroutine(stepper->Frames());
    Run(1);
    stepper->StopAllCoroutines();
    Run(1);
    // One step came from the stopped routine and one from each of the two started together: 1 + 2
    // = 3.
    EXPECT_EQ(stepper->steps, 3);
    stepper->StartCoroutine(stepper->Frames());
    engine.Destroy(&stepper->GetGameObject());
    Run(2);
    EXPECT_EQ(engine.RoutineCount(), 0u);
}

TEST_F(RoutineTest, AwaitedTasksRunAsStepsAndAFailureEndsTheWholeRoutine) {
    stepper->StartCoroutine(stepper->Outer());
    Run(2);
    EXPECT_EQ(stepper->steps, 1);
    Run(2);
    EXPECT_TRUE(stepper->finished);

    stepper->finished = false;
    stepper->StartCoroutine(stepper->AfterFailing(), "AfterFailing");
    Run(3);
    EXPECT_FALSE(stepper->finished);
    EXPECT_TRUE(hr::Log::Contains("boom"));
    EXPECT_TRUE(hr::Log::Contains("AfterFailing"));
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsAnErrorAndDoesNothing) {
    stepper->GetGameObject().SetActive(false);
    EXPECT_FALSE(stepper->StartCoroutine(stepper->Frames()));
    EXPECT_TRUE(hr::Log::Contains("inactive"));
}

TEST_F(RoutineTest, DelayedCallsRunOnGameTimeEvenWhileInactiveUntilCancelledOrDestroyed) {
    int fired = 0;
    stepper->Invoke([&] { ++fired; }, 0.3);
    stepper->GetGameObject().SetActive(false);
    engine.time.timeScale = 0;
    Run(10);
    EXPECT_EQ(fired, 0);
    engine.time.timeScale = 1;
    Run(3);
    EXPECT_EQ(fired, 1) << "fires while the object is inactive";
    auto id = stepper->Invoke([&] { ++fired; }, 0.1);
    stepper->CancelInvoke(id);
    // Three more frames cover 0.3 seconds, past both the 0.1 and the 0.25 delay, so an unchanged
    // count shows that cancelling and destroying each took effect.
    stepper->Invoke([&] { ++fired; }, 0.25);
    engine.Destroy(stepper);
    Run(3);
    EXPECT_EQ(fired, 1);
}

TEST_F(RoutineTest, EndOfFrameWaitResumesAfterLateUpdateOfTheSameFrame) {
    struct Order : hr::Component {
        std::vector<std::string>* log;
        void LateUpdate() override { log->push_back("late"); }
        hr::Task Body() {
            co_await hr::NextFrame();
            log->push_back("routine");
            co_await hr::EndOfFrame();
            log->push_back("end");
        }
    };
    std::vector<std::string> log;
    auto* o = engine.CreateObject("O")->AddComponent<Order>();
    // Must be set before the first Step, because LateUpdate writes through the pointer unchecked.
    o->log = &log;
    o->StartCoroutine(o->Body());
    Run(2);
    // Frame one gives routine, late, end. The body has finished by then, so frame two adds just
    // the second late.
    EXPECT_EQ(log, (std::vector<std::string>{"routine", "late", "end", "late"}));
}

TEST_F(RoutineTest, PostedWorkFromAnotherThreadRunsOnTheMainThreadNextFrame) {
    std::thread::id ranOn;
    std::thread worker([&] { engine.Post([&] { ranOn = std::this_thread::get_id(); }); });
    worker.join();
    // A default id stands for no thread, so the closure has not run yet although the worker has
    // been joined: Post only queued it.
    EXPECT_EQ(ranOn, std::thread::id());
    Run(1);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

}  // namespace
