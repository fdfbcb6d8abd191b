#include "engine/core/Engine.h"

#include <cassert>
#include <cstdlib>

#include "engine/core/EngineInternal.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"

namespace hr {

namespace {
constexpr int kMaxFixedStepsPerFrame = 8;
}  // namespace

// ---------------------------------------------------------------------------------------------
// Construction

Engine::Engine() {
    assert(!detail::currentEngine && "one engine at a time");
    detail::currentEngine = this;
}

Engine::~Engine() {
    // Tear everything down while references still resolve, then release the slot table.
    for (GameObject* root : Roots())
        Teardown(*root);
    FlushDestroys();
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

    // Index loops: a hook may add a module (first use of a service).
    for (std::size_t i = 0; i < modules_.size(); ++i)
        modules_[i]->BeginFrame(*this);
    DrainPosted();
    StepAsyncLoads();
    RunStarts();  // before the first FixedUpdate as well as the first Update

    fixedAccumulator_ += time.deltaTime;
    int steps = 0;
    while (fixedAccumulator_ + detail::kTimeEpsilon >= time.fixedDeltaTime &&
           steps < kMaxFixedStepsPerFrame) {
        fixedAccumulator_ -= time.fixedDeltaTime;
        ++steps;
        RunHook(hooks_[2], 2, &Component::FixedUpdate, "FixedUpdate");
        for (std::size_t i = 0; i < modules_.size(); ++i)
            modules_[i]->FixedStep(*this, time.fixedDeltaTime);
    }
    if (steps == kMaxFixedStepsPerFrame) fixedAccumulator_ = 0.0;

    RunHook(hooks_[0], 0, &Component::Update, "Update");
    ResumeRoutines(false);
    FireDelayed();
    RunHook(hooks_[1], 1, &Component::LateUpdate, "LateUpdate");
    for (std::size_t i = 0; i < modules_.size(); ++i)
        modules_[i]->LateFrame(*this);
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
