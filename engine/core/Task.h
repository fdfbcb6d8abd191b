// Timed routines: C++20 coroutines owned by a component.
//
//   Task Blink() {
//       co_await WaitSeconds(2);          // game time: frozen while the time scale is 0
//       co_await WaitRealSeconds(1);      // real time
//       co_await NextFrame();
//       co_await WaitUntil([&] { return ready; });
//       co_await EndOfFrame();
//       co_await OtherStep();             // a Task awaited inside a routine runs as one of its steps
//   }
//   StartCoroutine(Blink());
//
// A routine runs at once up to its first wait, then resumes in the engine's routine phase (after
// Update) or, for EndOfFrame, in the end-of-frame phase. It stops when its owner's object is
// deactivated or destroyed, or when stopped by handle; disabling only the component leaves it running.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace hr {

namespace detail {
bool CurrentRoutineFailed();
}

class Task {
public:
    struct promise_type {
        std::coroutine_handle<> continuation;  // the routine step waiting for this one, if any

        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept {
            struct Final {
                bool await_ready() noexcept { return false; }
                std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                    auto next = h.promise().continuation;
                    // A failed step ends its whole routine: the awaiting step is not resumed.
                    return next && !detail::CurrentRoutineFailed() ? next : std::noop_coroutine();
                }
                void await_resume() noexcept {}
            };
            return Final{};
        }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : handle_(h) {}
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Destroy(); }

    // Awaiting a task from inside a routine runs it to completion as a sub-step.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
        handle_.promise().continuation = parent;
        return handle_;
    }
    void await_resume() const noexcept {}

    Handle Release() { return std::exchange(handle_, {}); }

private:
    void Destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// What a suspended routine waits for; the engine checks it in the right phase.
struct Wait {
    enum class Kind { NextFrame, EndOfFrame, GameTime, RealTime, Condition };
    Kind kind = Kind::NextFrame;
    double until = 0.0;               // GameTime / RealTime: resume once the clock reaches this
    std::uint64_t resumeFrame = 0;    // NextFrame: resume in this frame or a later one
    std::function<bool()> condition;  // Condition: resume once this returns true
};

namespace detail {
// Records what the running routine waits for and which coroutine to resume; false outside a routine.
bool SuspendCurrentRoutine(std::coroutine_handle<> leaf, Wait wait);
void FailCurrentRoutine(const char* what);
Wait MakeWaitSeconds(double seconds, bool realTime);
Wait MakeNextFrame();
}  // namespace detail

struct WaitAwaiter {
    Wait wait;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<> h) {
        return detail::SuspendCurrentRoutine(h, std::move(wait));
    }
    void await_resume() const noexcept {}
};

// Waits `seconds` of game time (stands still at time scale 0).
inline WaitAwaiter WaitSeconds(double seconds) {
    return {detail::MakeWaitSeconds(seconds, false)};
}
// Waits `seconds` of real time, whatever the time scale.
inline WaitAwaiter WaitRealSeconds(double seconds) {
    return {detail::MakeWaitSeconds(seconds, true)};
}
// Resumes in the routine phase of the next frame.
inline WaitAwaiter NextFrame() {
    return {detail::MakeNextFrame()};
}
// Resumes at the end of the current frame, after LateUpdate.
inline WaitAwaiter EndOfFrame() {
    return {Wait{Wait::Kind::EndOfFrame}};
}
// Resumes in the first routine phase where `condition` holds (checked once per frame).
inline WaitAwaiter WaitUntil(std::function<bool()> condition) {
    return {Wait{Wait::Kind::Condition, 0.0, 0, std::move(condition)}};
}

// Identifies a started routine so it can be stopped; reads as finished once it is gone.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

}  // namespace hr
