// The runtime: owns every object of the run, steps frames in a fixed order, and runs the lifecycle.
//
// Frame order (Step):
//   1. modules' BeginFrame, in rank order (input drivers write input, the advert simulator releases
//      its callbacks, tweens advance, navigation agents move), then work posted from other threads,
//      then background scene loads advance, then pending Start calls
//   2. every fixed step the frame owes: FixedUpdate, then modules' FixedStep (physics with its
//      trigger/collision callbacks); physics time keeps up with game time however long the frame
//   3. Update
//   4. timed routines resume, then delayed calls fire
//   5. LateUpdate, then modules' LateFrame (audio)
//   6. end-of-frame routines
//   7. deferred destroys
//   8. a pending scene switch; destroys requested while the new scene wakes run at its end
// Start: pending Starts run once a frame, at the end of step 1. A component enabled by posted work
// (drained just before) therefore starts in that same frame, before its first FixedUpdate and Update;
// one enabled anywhere else (steps 2–8, or between frames) starts at step 1 of the next Step. A
// component whose destroy was requested before it started never starts.
// Teardown (a destroy, a scene switch, shutdown): the subtree reads as inactive and destroyed at once;
// its hooks then run, and its components accept no new routines, delayed calls or enabling.
// One engine is current at a time (Engine::Current); weak references resolve through it.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace hr {

class Engine;
class KeyValueStore;

// Builds scenes by name; the content folder implements it.
class SceneSource {
public:
    virtual ~SceneSource() = default;
    virtual bool HasScene(std::string_view name) const = 0;
    // Creates the scene's objects (dormant: the engine activates them afterwards). On failure nothing
    // is left behind and `error` says what and where.
    virtual bool BuildScene(Engine& engine, std::string_view name, std::string& error) = 0;
};

// Where a module steps within each phase of the frame: modules run in this order, those of one rank
// in the order they were added, whatever order the services were first used in.
enum class ModuleRank {
    Input,       // drivers write the frame's input before anything reads it
    Ads,         // the advert simulator hands its callbacks over before posted work is drained
    Tweens,      // tweens advance by the frame's durations
    Navigation,  // agents move before the physics step, so trigger volumes see them this frame
    Physics,     // the fixed steps
    Audio,       // sounds settle after LateUpdate
    Service,     // everything without per-frame work (clock, screen, assets, random)
};

// An engine service stepped with the frame (physics, navigation, input, audio, advert simulator).
class EngineModule {
public:
    virtual ~EngineModule() = default;
    virtual ModuleRank Rank() const { return ModuleRank::Service; }
    virtual void BeginFrame(Engine&) {}
    virtual void FixedStep(Engine&, float /*dt*/) {}
    virtual void LateFrame(Engine&) {}
    virtual void SceneLoaded(Engine&) {}
    // Adds the module's state to a dump (under its own key).
    virtual void Dump(nlohmann::json& /*out*/) const {}
};

// A background scene load: progress rises to 0.9 over a few frames, then the scene switches.
struct AsyncLoad {
    std::string sceneName;
    float progress = 0.0f;
    bool isDone = false;
    bool failed = false;
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();

    Time time;

    // --- objects -------------------------------------------------------------------------------
    // A new object, entered at once (its components wake as they are added) unless `dormant`; a
    // dormant tree enters the lifecycle when Enter is called on its root.
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr, bool dormant = false);
    void Enter(GameObject& root);
    // Deferred to the end of the frame; the current call runs on (a component not yet started never
    // starts). Destroying twice is harmless.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // Tears an object down at once. Only for trees that are not running code right now: dormant trees
    // a loader gives up on, and start-up and shutdown.
    void DestroyImmediate(GameObject* object);
    // Keeps a root object (and its subtree) across scene switches. Called on a child it keeps the
    // child's whole root, and warns so.
    void DontDestroyOnLoad(GameObject* object);

    // Roots in order: the loaded scene's, then the persistent ones.
    std::vector<GameObject*> Roots() const;
    // By a path of names from a root ("Canvas/Win/Reward", "Row[2]"), inactive objects included.
    GameObject* Find(std::string_view path) const;
    GameObject* FindWithTag(std::string_view tag) const;  // active objects only
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (GameObject* root : Roots())
            if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (GameObject* root : Roots())
            for (T* t : root->GetComponentsInChildren<T>(includeInactive))
                out.push_back(t);
        return out;
    }

    // --- scenes --------------------------------------------------------------------------------
    void SetSceneSource(std::unique_ptr<SceneSource> source);
    SceneSource* GetSceneSource() const { return sceneSource_.get(); }
    const std::string& SceneName() const { return sceneName_; }
    // Switches at the end of the frame. False (and logged) when the scene does not exist.
    bool LoadScene(std::string_view name);
    std::shared_ptr<const AsyncLoad> LoadSceneAsync(std::string_view name);
    // Replaces the current scene right now; for start-up and tests, never from inside a frame. Destroys
    // requested while the new scene wakes (a singleton's loser in Awake) run before it returns.
    bool LoadSceneNow(std::string_view name, std::string& error);

    // --- frames --------------------------------------------------------------------------------
    void Step(float realDeltaSeconds);
    // Queues work from any thread; it runs on the main thread at the start of the next frame.
    void Post(std::function<void()> work);

    // --- services ------------------------------------------------------------------------------
    template <class M, class... Args>
    M& AddModule(Args&&... args) {
        auto module = std::make_unique<M>(std::forward<Args>(args)...);
        M& ref = *module;
        moduleIndex_[std::type_index(typeid(M))] = module.get();
        InsertModule(std::move(module));
        return ref;
    }
    template <class M>
    M* Module() const {
        auto it = moduleIndex_.find(std::type_index(typeid(M)));
        return it == moduleIndex_.end() ? nullptr : static_cast<M*>(it->second);
    }
    const std::vector<std::unique_ptr<EngineModule>>& Modules() const { return modules_; }

    // The durable store of the run. The program that makes the engine installs one (the runner a
    // durable or in-memory store, tests an in-memory one); the engine knows no store of its own.
    KeyValueStore& Store() const;
    bool HasStore() const { return store_ != nullptr; }
    void SetStore(std::unique_ptr<KeyValueStore> store);

    // Runs `fn` as component code: a MissingReference or other exception is logged with the
    // component's object and type and the frame carries on.
    template <class Fn>
    void Guard(const Component* component, const char* what, Fn&& fn);

    // Counters for dumps and tests.
    std::size_t ObjectCount() const { return objectCount_; }
    std::size_t RoutineCount() const;

private:
    friend class Component;
    friend class GameObject;
    friend Identified* detail::Resolve(std::uint32_t, std::uint64_t);
    friend bool detail::SuspendCurrentRoutine(std::coroutine_handle<>, Wait);
    friend void detail::FailCurrentRoutine(const char*);
    friend Wait detail::MakeNextFrame();
    friend bool detail::CurrentRoutineFailed();

    struct Routine;
    struct Delayed {
        std::uint64_t id;
        Ref<Component> owner;
        double at;
        std::function<void()> action;
    };
    // Components visited for one per-frame hook; safe to change while it is being walked.
    struct HookList {
        std::vector<Component*> items;
        std::vector<Component*> added;
        bool walking = false;
        void Add(Component* c, int slot);
        void Remove(Component* c, int slot);
        void Settle(int slot);
    };

    void InsertModule(std::unique_ptr<EngineModule> module);
    // Runs `fn` on every module in rank order; one added during the walk joins in its place.
    template <class Fn>
    void ForEachModule(Fn&& fn);
    void Register(Identified& thing);
    void Unregister(Identified& thing);
    void RefreshComponent(Component& c);
    void Propagate(GameObject& object);
    void StopRoutinesOf(const Component& c);
    void StopRoutinesOfObject(const GameObject& o);
    void Teardown(GameObject& object);
    void TeardownAll(const std::vector<GameObject*>& roots);
    void TeardownComponent(Component& c);
    void DetachFromParent(GameObject& object);
    void RunHook(HookList& list, int slot, void (Component::*hook)(), const char* name);
    void RunStarts();
    void ResumeRoutines(bool endOfFrame);
    void FireDelayed();
    void FlushDestroys();
    void SwitchScene();
    void UnloadScene();
    void ResumeRoutine(Routine& r);
    void DrainPosted();
    void StepAsyncLoads();

    std::vector<Identified*> slotPtr_;
    std::vector<std::uint64_t> slotSerial_;
    std::vector<std::uint32_t> freeSlots_;
    std::size_t objectCount_ = 0;

    std::vector<GameObject*> sceneRoots_;
    std::vector<GameObject*> persistentRoots_;
    std::string sceneName_;
    std::unique_ptr<SceneSource> sceneSource_;
    std::string pendingScene_;
    std::vector<std::shared_ptr<AsyncLoad>> asyncLoads_;

    HookList hooks_[3];
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<std::unique_ptr<Routine>> routines_;
    Routine* currentRoutine_ = nullptr;
    std::uint64_t nextRoutineId_ = 1;
    std::vector<Delayed> delayed_;
    std::uint64_t nextDelayedId_ = 1;
    std::vector<std::pair<std::uint32_t, std::uint64_t>> destroyQueue_;
    double fixedAccumulator_ = 0.0;
    bool inFrame_ = false;

    std::vector<std::unique_ptr<EngineModule>> modules_;
    std::unordered_map<std::type_index, EngineModule*> moduleIndex_;
    std::unique_ptr<KeyValueStore> store_;

    std::mutex postedMutex_;
    std::deque<std::function<void()>> posted_;
};

void ReportComponentFailure(const Component* component, const char* what, const char* message);

template <class Fn>
void Engine::Guard(const Component* component, const char* what, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        ReportComponentFailure(component, what, e.what());
    }
}

}  // namespace hr
