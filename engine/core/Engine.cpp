#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>

#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"

namespace hr {

namespace {
Engine* g_current = nullptr;
std::uint64_t g_nextSerial = 1;  // never reused in the process, across engines too
constexpr double kTimeEpsilon = 1e-6;
constexpr int kMaxFixedStepsPerFrame = 8;
constexpr float kAsyncProgressStep = 0.3f;
}  // namespace

struct Engine::Routine {
    std::uint64_t id = 0;
    Component* owner = nullptr;
    Task::Handle root;
    std::coroutine_handle<> leaf;
    Wait wait;
    std::string name;
    bool running = false;
    bool dead = false;
};

// ---------------------------------------------------------------------------------------------
// Handles

Identified* detail::Resolve(std::uint32_t slot, std::uint64_t serial) {
    Engine* e = g_current;
    if (!e || slot >= e->slotSerial_.size() || e->slotSerial_[slot] != serial) return nullptr;
    return e->slotPtr_[slot];
}

void detail::ThrowMissing(const char* typeName) {
    throw MissingReference(fmt::format("a reference to a {} is missing (never set, or destroyed)", typeName));
}

void Engine::Register(Identified& thing) {
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slotPtr_.size());
        slotPtr_.push_back(nullptr);
        slotSerial_.push_back(0);
    }
    thing.slot_ = slot;
    thing.serial_ = g_nextSerial++;
    slotPtr_[slot] = &thing;
    slotSerial_[slot] = thing.serial_;
}

void Engine::Unregister(Identified& thing) {
    if (thing.slot_ < slotPtr_.size() && slotPtr_[thing.slot_] == &thing) {
        slotPtr_[thing.slot_] = nullptr;
        slotSerial_[thing.slot_] = 0;
        freeSlots_.push_back(thing.slot_);
    }
}

void ReportComponentFailure(const Component* component, const char* what, const char* message) {
    if (component)
        Log::Errorf("{} of {} on '{}' failed: {}", what, component->TypeName(),
                    component->gameObject().Path(), message);
    else
        Log::Errorf("{} failed: {}", what, message);
}

// ---------------------------------------------------------------------------------------------
// Construction

Engine::Engine() {
    assert(!g_current && "one engine at a time");
    g_current = this;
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
    if (g_current == this) g_current = nullptr;
}

Engine* Engine::Current() {
    return g_current;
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
// Objects

GameObject* Engine::CreateObject(std::string name, GameObject* parent, bool dormant) {
    auto object = std::unique_ptr<GameObject>(new GameObject());
    GameObject* raw = object.release();  // owned through the hierarchy; freed in Teardown
    raw->engine_ = this;
    raw->name_ = std::move(name);
    raw->transform_.owner_ = raw;
    Register(*raw);
    ++objectCount_;
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(raw);
    } else {
        sceneRoots_.push_back(raw);
    }
    if (!dormant && (!parent || parent->entered_)) Enter(*raw);
    return raw;
}

void Engine::Enter(GameObject& root) {
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->entered_ = true;
        for (GameObject* c : o->children_)
            stack.push_back(c);
    }
    Propagate(root);
}

void Engine::Propagate(GameObject& top) {
    // Settle every flag of the subtree first, so hooks see a consistent hierarchy.
    std::vector<Ref<GameObject>> order;
    std::vector<bool> wasActive;
    std::vector<GameObject*> stack{&top};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        bool parentActive = o->parent_ ? o->parent_->activeInHierarchy_ : true;
        bool now = o->entered_ && o->activeSelf_ && parentActive;
        if (now != o->activeInHierarchy_ || o == &top) {
            order.emplace_back(o);
            wasActive.push_back(o->activeInHierarchy_);
        }
        o->activeInHierarchy_ = now;
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
            stack.push_back(*it);
    }
    for (std::size_t i = 0; i < order.size(); ++i) {
        GameObject* o = order[i].Get();
        if (!o) continue;
        if (wasActive[i] && !o->activeInHierarchy_) StopRoutinesOfObject(*o);
        std::vector<Ref<Component>> components;
        for (auto& c : o->components_)
            components.emplace_back(c.get());
        for (auto& ref : components)
            if (Component* c = ref.Get()) RefreshComponent(*c);
    }
}

void Engine::RefreshComponent(Component& c) {
    GameObject& o = *c.owner_;
    if (!o.entered_) return;
    if (o.activeInHierarchy_ && !c.awoken_) {
        c.awoken_ = true;
        Ref<Component> self(&c);
        Guard(&c, "Awake", [&] { c.Awake(); });
        if (!self) return;
    }
    bool desired = c.enabled_ && o.activeInHierarchy_;
    if (desired && !c.live_) {
        c.live_ = true;
        if (c.started_) {
            for (int slot = 0; slot < 3; ++slot)
                if (c.hooks_ & (1 << slot)) hooks_[slot].Add(&c, slot);
        } else if (!c.startPending_) {
            c.startPending_ = true;
            pendingStarts_.emplace_back(&c);
        }
        Guard(&c, "OnEnable", [&] { c.OnEnable(); });
    } else if (!desired && c.live_) {
        c.live_ = false;
        for (int slot = 0; slot < 3; ++slot)
            if (c.hookIndex_[slot] != -1) hooks_[slot].Remove(&c, slot);  // listed, or queued (-2)
        Guard(&c, "OnDisable", [&] { c.OnDisable(); });
    }
}

void Engine::Destroy(GameObject* object) {
    if (!object || object->destroyed_) return;
    object->destroyed_ = true;
    destroyQueue_.emplace_back(object->Slot(), object->Serial());
}

void Engine::Destroy(Component* component) {
    if (!component || component->destroyed_) return;
    component->destroyed_ = true;
    destroyQueue_.emplace_back(component->Slot(), component->Serial());
}

void Engine::DestroyImmediate(GameObject* object) {
    if (object) Teardown(*object);
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    GameObject* root = object;
    while (root->parent_)
        root = root->parent_;
    if (root->persistent_) return;
    root->persistent_ = true;
    auto it = std::find(sceneRoots_.begin(), sceneRoots_.end(), root);
    if (it != sceneRoots_.end()) sceneRoots_.erase(it);
    persistentRoots_.push_back(root);
}

void Engine::DetachFromParent(GameObject& object) {
    auto drop = [&](std::vector<GameObject*>& list) {
        auto it = std::find(list.begin(), list.end(), &object);
        if (it != list.end()) list.erase(it);
    };
    if (object.parent_) {
        drop(object.parent_->children_);
        object.parent_ = nullptr;
    } else {
        drop(sceneRoots_);
        drop(persistentRoots_);
    }
}

void Engine::TeardownComponent(Component& c) {
    c.destroyed_ = true;
    if (c.live_) {
        c.live_ = false;
        for (int slot = 0; slot < 3; ++slot)
            if (c.hookIndex_[slot] != -1) hooks_[slot].Remove(&c, slot);  // listed, or queued (-2)
        Guard(&c, "OnDisable", [&] { c.OnDisable(); });
    }
    if (c.awoken_) Guard(&c, "OnDestroy", [&] { c.OnDestroy(); });
    StopRoutinesOf(c);
    std::erase_if(delayed_, [&](const Delayed& d) { return d.owner.Get() == &c; });
}

void Engine::Teardown(GameObject& top) {
    // Mark the whole subtree first so that hooks running now see it as going away.
    std::vector<GameObject*> all;
    std::vector<GameObject*> stack{&top};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->destroyed_ = true;
        all.push_back(o);
        for (GameObject* c : o->children_)
            stack.push_back(c);
    }
    for (GameObject* o : all) {
        StopRoutinesOfObject(*o);
        for (std::size_t i = 0; i < o->components_.size(); ++i)
            TeardownComponent(*o->components_[i]);
    }
    DetachFromParent(top);
    // Free bottom-up so no object outlives its parent's bookkeeping.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        GameObject* o = *it;
        for (auto& c : o->components_)
            Unregister(*c);
        Unregister(*o);
        o->children_.clear();
        o->parent_ = nullptr;
        --objectCount_;
        delete o;
    }
}

void Engine::FlushDestroys() {
    // Destroys requested by OnDestroy hooks are handled in the same flush.
    while (!destroyQueue_.empty()) {
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto [slot, serial] : queue) {
            Identified* thing = detail::Resolve(slot, serial);
            if (!thing) continue;
            if (auto* o = dynamic_cast<GameObject*>(thing)) {
                Teardown(*o);
            } else if (auto* c = dynamic_cast<Component*>(thing)) {
                TeardownComponent(*c);
                GameObject& owner = *c->owner_;
                Unregister(*c);
                std::erase_if(owner.components_, [&](const auto& p) { return p.get() == c; });
            }
        }
    }
}

std::vector<GameObject*> Engine::Roots() const {
    std::vector<GameObject*> out = sceneRoots_;
    out.insert(out.end(), persistentRoots_.begin(), persistentRoots_.end());
    return out;
}

namespace {
// Splits "Name[2]" into its name and index (0 when there is none).
std::pair<std::string_view, int> SplitIndex(std::string_view part) {
    if (part.size() >= 3 && part.back() == ']') {
        auto open = part.rfind('[');
        if (open != std::string_view::npos) {
            int index = 0;
            bool digits = open + 1 < part.size() - 1;
            for (std::size_t i = open + 1; i + 1 < part.size(); ++i) {
                if (part[i] < '0' || part[i] > '9')
                    digits = false;
                else
                    index = index * 10 + (part[i] - '0');
            }
            if (digits) return {part.substr(0, open), index};
        }
    }
    return {part, 0};
}

GameObject* PickNamed(const std::vector<GameObject*>& list, std::string_view part) {
    auto [name, index] = SplitIndex(part);
    int seen = 0;
    for (GameObject* o : list)
        if (o->Name() == name && seen++ == index) return o;
    return nullptr;
}
}  // namespace

GameObject* Engine::Find(std::string_view path) const {
    auto slash = path.find('/');
    GameObject* root = PickNamed(Roots(), path.substr(0, slash));
    if (!root || slash == std::string_view::npos) return root;
    return root->Find(path.substr(slash + 1));
}

GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty() && at) {
        auto slash = path.find('/');
        at = PickNamed(at->children_, path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(at);
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
    auto all = FindGameObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    std::vector<GameObject*> stack;
    auto roots = Roots();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        stack.push_back(*it);
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (!o->activeInHierarchy_) continue;
        if (o->tag_ == tag) out.push_back(o);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
            stack.push_back(*it);
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Hook lists: removal nulls the entry while the list is walked, additions wait until it settles, so a
// change during Update neither skips nor repeats another component's Update.

void Engine::HookList::Add(Component* c, int slot) {
    if (walking) {
        c->hookIndex_[slot] = -2;  // queued
        added.push_back(c);
        return;
    }
    c->hookIndex_[slot] = static_cast<int>(items.size());
    items.push_back(c);
}

void Engine::HookList::Remove(Component* c, int slot) {
    int index = c->hookIndex_[slot];
    c->hookIndex_[slot] = -1;
    if (index == -2) {
        std::erase(added, c);
    } else if (index >= 0 && index < static_cast<int>(items.size()) && items[index] == c) {
        if (walking) {
            items[index] = nullptr;
        } else {
            items[index] = items.back();
            if (items[index]) items[index]->hookIndex_[slot] = index;
            items.pop_back();
        }
    }
}

void Engine::HookList::Settle(int slot) {
    std::erase(items, nullptr);
    for (std::size_t i = 0; i < items.size(); ++i)
        items[i]->hookIndex_[slot] = static_cast<int>(i);
    for (Component* c : added) {
        c->hookIndex_[slot] = static_cast<int>(items.size());
        items.push_back(c);
    }
    added.clear();
}

void Engine::RunHook(HookList& list, int slot, void (Component::*hook)(), const char* name) {
    list.walking = true;
    for (std::size_t i = 0; i < list.items.size(); ++i) {
        Component* c = list.items[i];
        if (!c) continue;
        Guard(c, name, [&] { (c->*hook)(); });
    }
    list.walking = false;
    list.Settle(slot);
}

void Engine::RunStarts() {
    auto pending = std::move(pendingStarts_);
    pendingStarts_.clear();
    for (auto& ref : pending) {
        Component* c = ref.Get();
        if (!c) continue;
        c->startPending_ = false;
        if (!c->live_ || c->started_) continue;  // queued again when it is next enabled
        c->started_ = true;
        Guard(c, "Start", [&] { c->Start(); });
        if (ref && c->live_)
            for (int slot = 0; slot < 3; ++slot)
                if ((c->hooks_ & (1 << slot)) && c->hookIndex_[slot] == -1) hooks_[slot].Add(c, slot);
    }
}

// ---------------------------------------------------------------------------------------------
// Timed routines and delayed calls

bool detail::SuspendCurrentRoutine(std::coroutine_handle<> leaf, Wait wait) {
    Engine* e = g_current;
    if (!e || !e->currentRoutine_) {
        Log::Error("a routine wait was awaited outside a started routine; it does not wait");
        return false;
    }
    e->currentRoutine_->leaf = leaf;
    e->currentRoutine_->wait = std::move(wait);
    return true;
}

Wait detail::MakeWaitSeconds(double seconds, bool realTime) {
    Engine* e = g_current;
    double now = e ? (realTime ? e->time.realtime : e->time.time) : 0.0;
    return Wait{realTime ? Wait::Kind::RealTime : Wait::Kind::GameTime, now + seconds, 0, {}};
}

Wait detail::MakeNextFrame() {
    Engine* e = g_current;
    // Inside a frame "next" is the following one; between frames it is the coming one.
    std::uint64_t frame = e ? e->time.frameCount + (e->inFrame_ ? 1 : 0) : 0;
    return Wait{Wait::Kind::NextFrame, 0.0, frame, {}};
}

void Task::promise_type::unhandled_exception() {
    const char* what = "unknown error";
    try {
        throw;
    } catch (const std::exception& ex) {
        what = ex.what();
    } catch (...) {
    }
    detail::FailCurrentRoutine(what);
}

void detail::FailCurrentRoutine(const char* what) {
    Engine* e = g_current;
    Engine::Routine* r = e ? e->currentRoutine_ : nullptr;
    if (!r) {
        Log::Errorf("a timed routine failed: {}", what);
        return;
    }
    r->dead = true;
    ReportComponentFailure(r->owner, r->name.empty() ? "a timed routine" : r->name.c_str(), what);
}

bool detail::CurrentRoutineFailed() {
    Engine* e = g_current;
    return e && e->currentRoutine_ && e->currentRoutine_->dead;
}

RoutineHandle Component::StartCoroutine(Task task, std::string_view debugName) {
    Engine& e = engine();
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
    Engine::Routine& ref = *r;
    e.routines_.push_back(std::move(r));
    RoutineHandle handle{ref.id};
    e.ResumeRoutine(ref);
    return handle;
}

void Engine::ResumeRoutine(Routine& r) {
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
    if (!running && root) {
        root.destroy();
        root = {};
    }
}
}  // namespace

void Component::StopCoroutine(RoutineHandle handle) {
    for (auto& r : engine().routines_)
        if (r->id == handle.id && r->owner == this) Kill(r->root, r->running, r->dead);
}

void Component::StopAllCoroutines() {
    engine().StopRoutinesOf(*this);
}

void Engine::StopRoutinesOf(const Component& c) {
    for (auto& r : routines_)
        if (r->owner == &c && !r->dead) Kill(r->root, r->running, r->dead);
}

void Engine::StopRoutinesOfObject(const GameObject& o) {
    for (auto& r : routines_)
        if (!r->dead && &r->owner->gameObject() == &o) Kill(r->root, r->running, r->dead);
}

std::size_t Engine::RoutineCount() const {
    return std::count_if(routines_.begin(), routines_.end(), [](const auto& r) { return !r->dead; });
}

void Engine::ResumeRoutines(bool endOfFrame) {
    std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Routine* r = routines_[i].get();
        if (r->dead || r->running) continue;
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
                ready = !endOfFrame && time.time + kTimeEpsilon >= w.until;
                break;
            case Wait::Kind::RealTime:
                ready = !endOfFrame && time.realtime + kTimeEpsilon >= w.until;
                break;
            case Wait::Kind::Condition: {
                if (endOfFrame) break;
                Guard(r->owner, "a routine's wait condition", [&] { ready = !w.condition || w.condition(); });
                break;
            }
        }
        if (ready && !r->dead) ResumeRoutine(*r);
    }
    std::erase_if(routines_, [](const auto& r) { return r->dead && !r->root; });
}

std::uint64_t Component::Invoke(std::function<void()> action, double seconds) {
    Engine& e = engine();
    std::uint64_t id = e.nextDelayedId_++;
    e.delayed_.push_back(Engine::Delayed{id, Ref<Component>(this), e.time.time + seconds, std::move(action)});
    return id;
}

void Component::CancelInvoke(std::uint64_t id) {
    std::erase_if(engine().delayed_, [&](const Engine::Delayed& d) { return d.id == id; });
}

void Component::CancelInvoke() {
    std::erase_if(engine().delayed_, [&](const Engine::Delayed& d) { return d.owner.Get() == this; });
}

void Engine::FireDelayed() {
    std::vector<std::uint64_t> due;
    for (const Delayed& d : delayed_)
        if (time.time + kTimeEpsilon >= d.at) due.push_back(d.id);
    for (std::uint64_t id : due) {
        auto it =
            std::find_if(delayed_.begin(), delayed_.end(), [&](const Delayed& d) { return d.id == id; });
        if (it == delayed_.end()) continue;  // cancelled by an earlier call
        Delayed d = std::move(*it);
        delayed_.erase(it);
        if (Component* owner = d.owner.Get()) Guard(owner, "a delayed call", [&] { d.action(); });
    }
}

// ---------------------------------------------------------------------------------------------
// Components

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (owner_) owner_->engine().RefreshComponent(*this);
}

// ---------------------------------------------------------------------------------------------
// Scenes

void Engine::SetSceneSource(std::unique_ptr<SceneSource> source) {
    sceneSource_ = std::move(source);
}

bool Engine::LoadScene(std::string_view name) {
    if (!sceneSource_ || !sceneSource_->HasScene(name)) {
        Log::Errorf("scene '{}' cannot be loaded: there is no such scene", name);
        return false;
    }
    pendingScene_ = std::string(name);
    return true;
}

std::shared_ptr<const AsyncLoad> Engine::LoadSceneAsync(std::string_view name) {
    auto load = std::make_shared<AsyncLoad>();
    load->sceneName = std::string(name);
    if (!sceneSource_ || !sceneSource_->HasScene(name)) {
        Log::Errorf("scene '{}' cannot be loaded: there is no such scene", name);
        load->isDone = true;
        load->failed = true;
        return load;
    }
    asyncLoads_.push_back(load);
    return load;
}

void Engine::StepAsyncLoads() {
    for (auto& load : asyncLoads_) {
        if (load->progress >= 0.9f) {
            pendingScene_ = load->sceneName;  // switches at the end of this frame
        } else {
            load->progress = std::min(0.9f, load->progress + kAsyncProgressStep);
        }
    }
}

bool Engine::LoadSceneNow(std::string_view name, std::string& error) {
    if (!sceneSource_) {
        error = "no content to load scenes from";
        return false;
    }
    if (!sceneSource_->HasScene(name)) {
        error = fmt::format("there is no scene '{}'", name);
        return false;
    }
    std::vector<GameObject*> old = std::move(sceneRoots_);
    sceneRoots_.clear();
    if (!sceneSource_->BuildScene(*this, name, error)) {
        for (GameObject* o : std::vector<GameObject*>(sceneRoots_))
            Teardown(*o);
        sceneRoots_ = std::move(old);
        return false;
    }
    std::vector<GameObject*> fresh = std::move(sceneRoots_);
    sceneRoots_ = std::move(old);
    for (GameObject* o : std::vector<GameObject*>(sceneRoots_))
        Teardown(*o);
    FlushDestroys();
    sceneRoots_ = std::move(fresh);
    sceneName_ = std::string(name);
    for (GameObject* o : std::vector<GameObject*>(sceneRoots_))
        if (Ref<GameObject> ref(o); ref && !o->entered_) Enter(*o);
    for (std::size_t i = 0; i < modules_.size(); ++i)
        modules_[i]->SceneLoaded(*this);
    return true;
}

void Engine::SwitchScene() {
    if (pendingScene_.empty()) return;
    std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    std::string error;
    bool ok = LoadSceneNow(name, error);
    for (auto& load : asyncLoads_) {
        if (load->sceneName != name) continue;
        load->isDone = true;
        load->failed = !ok;
        if (ok) load->progress = 1.0f;
    }
    std::erase_if(asyncLoads_, [](const auto& l) { return l->isDone; });
    if (!ok) Log::Errorf("scene '{}' failed to load: {}", name, error);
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
    while (fixedAccumulator_ + kTimeEpsilon >= time.fixedDeltaTime && steps < kMaxFixedStepsPerFrame) {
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

}  // namespace hr
