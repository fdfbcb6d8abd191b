#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>

#include "engine/core/EngineInternal.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"

namespace hr {

namespace {
// Hooks run at shutdown may create objects of their own; this many passes tear those down too.
constexpr int kShutdownPasses = 4;
}  // namespace

// ---------------------------------------------------------------------------------------------
// Construction

Engine::Engine() {
    assert(!detail::currentEngine && "one engine at a time");
    detail::currentEngine = this;
}

Engine::~Engine() {
    // Tear everything down while references still resolve, then release the slot table.
    for (int pass = 0; pass < kShutdownPasses && !Roots().empty(); ++pass) {
        TeardownAll(Roots());
        FlushDestroys();
    }
    for (auto& r : routines_)
        if (r->root) r->root.destroy();
    routines_.clear();
    sceneRoots_.clear();
    persistentRoots_.clear();
    modules_.clear();
    if (detail::currentEngine == this) detail::currentEngine = nullptr;
}

Engine* Engine::Current() {
    return detail::currentEngine;
}

void Engine::InsertModule(std::unique_ptr<EngineModule> module) {
    const ModuleRank rank = module->Rank();
    auto at = std::upper_bound(modules_.begin(), modules_.end(), rank,
                               [](ModuleRank r, const auto& m) { return r < m->Rank(); });
    modules_.insert(at, std::move(module));
}

void Engine::SetStore(std::unique_ptr<KeyValueStore> store) {
    if (store) store_ = std::move(store);
}

KeyValueStore& Engine::Store() const {
    if (!store_) {
        // A programming error of the program that made the engine, not of content or saved state.
        Log::Error(
            "no store is installed: the program must call Engine::SetStore before saved state is used");
        std::abort();
    }
    return *store_;
}

// ---------------------------------------------------------------------------------------------
// Frames

void Engine::Post(std::function<void()> work) {
    std::lock_guard lock(postedMutex_);
    posted_.push_back(std::move(work));
}

void Engine::DrainPosted() {
    std::deque<std::function<void()>> work;
    {
        std::lock_guard lock(postedMutex_);
        work.swap(posted_);
    }
    for (auto& w : work)
        Guard(nullptr, "posted work", [&] { w(); });
}

void Engine::Step(float realDeltaSeconds) {
    inFrame_ = true;
    time.unscaledDeltaTime = realDeltaSeconds;
    time.deltaTime = realDeltaSeconds * std::max(0.0f, time.timeScale);
    time.time += time.deltaTime;
    time.realtime += realDeltaSeconds;
    Log::SetFrame(time.frameCount);

    ForEachModule([&](EngineModule& m) { m.BeginFrame(*this); });
    DrainPosted();
    StepAsyncLoads();
    RunStarts();  // after posted work, before the first FixedUpdate as well as the first Update

    // Every step the frame owes, so physics time never falls behind game time; the window bounds the
    // frame duration it measures, the runner's --dt is at most a second.
    if (time.fixedDeltaTime > detail::kTimeEpsilon) {
        fixedAccumulator_ += time.deltaTime;
        while (fixedAccumulator_ + detail::kTimeEpsilon >= time.fixedDeltaTime) {
            fixedAccumulator_ -= time.fixedDeltaTime;
            RunHook(hooks_[2], 2, &Component::FixedUpdate, "FixedUpdate");
            ForEachModule([&](EngineModule& m) { m.FixedStep(*this, time.fixedDeltaTime); });
        }
    }

    RunHook(hooks_[0], 0, &Component::Update, "Update");
    ResumeRoutines(false);
    FireDelayed();
    RunHook(hooks_[1], 1, &Component::LateUpdate, "LateUpdate");
    ForEachModule([&](EngineModule& m) { m.LateFrame(*this); });
    ResumeRoutines(true);
    FlushDestroys();
    SwitchScene();
    ++time.frameCount;
    inFrame_ = false;
}

void ReportComponentFailure(const Component* component, const char* what, const char* message) {
    Log::Fault(detail::DescribeFailure(component, what, message));
}

}  // namespace hr
