// Timed routines (coroutines owned by a component) and delayed calls, resumed once per frame.
#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/core/EngineInternal.h"
#include "engine/core/Log.h"

namespace hr {

// Records where the current routine stopped and what it waits for; ResumeRoutines tests the wait
// and ResumeRoutine resumes that leaf, not the root. False means nothing was recorded, so the
// caller must not stay suspended.
bool detail::SuspendCurrentRoutine(std::coroutine_handle<> leaf, Wait wait) {
    Engine* e = detail::currentEngine;
    if (!e || !e->currentRoutine_) {
        Log::Error("a routine wait was awaited outside a started routine; it does not wait");
        return false;
    }
    e->currentRoutine_->leaf = leaf;
    e->currentRoutine_->wait = std::move(wait);
    return true;
}

Wait detail::MakeWaitSeconds(double seconds, bool realTime) {
    Engine* e = detail::currentEngine;
    double now = e ? (realTime ? e->time.realtime : e->time.time) : 0.0;
    // The wait holds an absolute time on the chosen clock: 2.5 seconds asked for at 10 waits until
    // 12.5.
    return Wait{realTime ? Wait::Kind::RealTime : Wait::Kind::GameTime, now + seconds, 0, {}};
}

Wait detail::MakeNextFrame() {
    Engine* e = detail::currentEngine;
    // Inside a frame "next" is the following one; between frames it is the coming one.
    std::uint64_t frame = e ? e->time.frameCount + (e->inFrame_ ? 1 : 0) : 0;
    return Wait{Wait::Kind::NextFrame, 0.0, frame, {}};
}

void Task::promise_type::unhandled_exception() {
    const char* what = "unknown error";
    try {
        // Rethrows the exception being handled to get at its text. The pointer may be used after
        // the inner handler, because the exception lives until the outer one ends.
        throw;
    } catch (const std::exception& ex) {
        what = ex.what();
    } catch (...) {
    }
    detail::FailCurrentRoutine(what);
}

void detail::FailCurrentRoutine(const char* what) {
    Engine* e = detail::currentEngine;
    Engine::Routine* r = e ? e->currentRoutine_ : nullptr;
    if (!r) {
        Log::Errorf("a timed routine failed: {}", what);
        return;
    }
    // Only marked here, since the coroutine is still running on its frame; ResumeRoutine destroys
    // it once resume returns.
    r->dead = true;
    ReportComponentFailure(r->owner.Get(), r->name.empty() ? "a timed routine" : r->name.c_str(), what);
}

bool detail::CurrentRoutineFailed() {
    Engine* e = detail::currentEngine;
    return e && e->currentRoutine_ && e->currentRoutine_->dead;
}

// Runs the task up to its first wait before returning, so the routine may already be over when the
// caller gets the handle. An inactive or torn down object, or an empty task, gives an empty
// handle.
RoutineHandle Component::StartCoroutine(Task task, std::string_view debugName) {
    Engine& e = GetEngine();
    if (tornDown_ || owner_->tornDown_) {
        Log::Errorf("routine '{}' of {} not started: object '{}' is being destroyed", debugName, TypeName(),
                    owner_->Path());
        return {};
    }
    if (!owner_->ActiveInHierarchy()) {
        Log::Errorf("routine '{}' of {} not started: object '{}' is inactive", debugName, TypeName(),
                    owner_->Path());
        return {};
    }
    auto r = std::make_unique<Engine::Routine>();
    r->id = e.nextRoutineId_++;
    r->owner = this;
    r->root = task.Release();
    r->leaf = r->root;
    r->name = std::string(debugName);
    if (!r->root) return {};
    // Stays valid if the task starts further routines: routines_ then moves its pointers, not the
    // Routine they own.
    Engine::Routine& ref = *r;
    e.routines_.push_back(std::move(r));
    RoutineHandle handle{ref.id};
    e.ResumeRoutine(ref);
    return handle;
}

void Engine::ResumeRoutine(Routine& r) {
    // Routines nest when one starts another, so the outer one is put back afterwards.
    Routine* previous = currentRoutine_;
    currentRoutine_ = &r;
    r.running = true;
    r.leaf.resume();
    r.running = false;
    currentRoutine_ = previous;
    if (r.root && r.root.done()) r.dead = true;
    if (r.dead && r.root) {
        r.root.destroy();
        r.root = {};
    }
}

namespace {
void Kill(Task::Handle& root, bool running, bool& dead) {
    dead = true;
    // Destroying a coroutine that is not suspended is undefined, so a running one is only marked
    // dead and ResumeRoutine frees its frame.
    if (!running && root) {
        root.destroy();
        root = {};
    }
}
}  // namespace

void Component::StopCoroutine(RoutineHandle handle) {
    for (auto& r : GetEngine().routines_)
        if (r->id == handle.id && r->owner.Get() == this) Kill(r->root, r->running, r->dead);
}

void Component::StopAllCoroutines() {
    GetEngine().StopRoutinesOf(*this);
}

void Engine::StopRoutinesOf(const Component& c) {
    for (auto& r : routines_)
        if (!r->dead && r->owner.Get() == &c) Kill(r->root, r->running, r->dead);
}

void Engine::StopRoutinesOfObject(const GameObject& o) {
    for (auto& r : routines_) {
        if (r->dead) continue;
        const Component* owner = r->owner.Get();
        // A routine whose owner is gone belongs to nobody and is ended on the way.
        if (!owner || &owner->GetGameObject() == &o) Kill(r->root, r->running, r->dead);
    }
}

std::size_t Engine::RoutineCount() const {
    return std::count_if(routines_.begin(), routines_.end(), [](const auto& r) { return !r->dead; });
}

// Wakes end-of-frame waits when endOfFrame is true and the other kinds when it is false.
void Engine::ResumeRoutines(bool endOfFrame) {
    // The count is fixed first: routines started during the pass had their first stretch in
    // StartCoroutine and wait for a later pass.
    std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Routine* r = routines_[i].get();
        if (r->dead || r->running) continue;
        Component* owner = r->owner.Get();
        if (!owner) {
            Kill(r->root, r->running, r->dead);
            continue;
        }
        const Wait& w = r->wait;
        bool ready = false;
        switch (w.kind) {
            case Wait::Kind::EndOfFrame:
                ready = endOfFrame;
                break;
            case Wait::Kind::NextFrame:
                ready = !endOfFrame && time.frameCount >= w.resumeFrame;
                break;
            case Wait::Kind::GameTime:
                ready = !endOfFrame && time.time + detail::kTimeEpsilon >= w.until;
                break;
            case Wait::Kind::RealTime:
                ready = !endOfFrame && time.realtime + detail::kTimeEpsilon >= w.until;
                break;
            case Wait::Kind::Condition: {
                if (endOfFrame) break;
                Guard(owner, "a routine's wait condition", [&] { ready = !w.condition || w.condition(); });
                break;
            }
        }
        // The condition may have stopped this very routine.
        if (ready && !r->dead) ResumeRoutine(*r);
    }
    std::erase_if(routines_, [](const auto& r) { return r->dead && !r->root; });
}

std::uint64_t Component::Invoke(std::function<void()> action, double seconds) {
    Engine& e = GetEngine();
    if (tornDown_ || owner_->tornDown_) {
        Log::Errorf("delayed call of {} not queued: object '{}' is being destroyed", TypeName(),
                    owner_->Path());
        return 0;
    }
    std::uint64_t id = e.nextDelayedId_++;
    e.delayed_.push_back(Engine::Delayed{id, Ref<Component>(this), e.time.time + seconds, std::move(action)});
    return id;
}

void Component::CancelInvoke(std::uint64_t id) {
    std::erase_if(GetEngine().delayed_, [&](const Engine::Delayed& d) { return d.id == id; });
}

void Component::CancelInvoke() {
    std::erase_if(GetEngine().delayed_, [&](const Engine::Delayed& d) { return d.owner.Get() == this; });
}

void Engine::FireDelayed() {
    // Ids are collected first because an action may queue or cancel calls and so change delayed_.
    // Calls queued meanwhile wait for the next pass, even with zero seconds.
    std::vector<std::uint64_t> due;
    for (const Delayed& d : delayed_)
        if (time.time + detail::kTimeEpsilon >= d.at) due.push_back(d.id);
    for (std::uint64_t id : due) {
        auto it =
            std::find_if(delayed_.begin(), delayed_.end(), [&](const Delayed& d) { return d.id == id; });
        if (it == delayed_.end()) continue;  // cancelled by an earlier call
        // Moved out and erased before it runs, so an action that cancels its component's calls
        // cannot destroy the function being executed.
        Delayed d = std::move(*it);
        delayed_.erase(it);
        if (Component* owner = d.owner.Get()) Guard(owner, "a delayed call", [&] { d.action(); });
    }
}

}  // namespace hr
