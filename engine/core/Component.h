// Components: the behaviour attached to game objects, driven by the engine's lifecycle.
//
// Lifecycle (implemented once, in Engine.cpp):
//   Awake      once, when the object is first active in the hierarchy (even if the component is disabled)
//   OnEnable   each time the component becomes enabled on an active object (after Awake)
//   Start      once, before its first FixedUpdate or Update: at the next frame's Start phase after it
//              first became enabled (see Engine.h); never when its destroy was requested first
//   FixedUpdate/Update/LateUpdate   each frame while enabled and started
//   OnDisable  each time it stops being enabled-and-active (also before OnDestroy)
//   OnDestroy  once, when destroyed at the end of the frame (only if it was awoken)
// Only components that override a per-frame hook are visited for it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Handle.h"
#include "engine/core/Task.h"

namespace hr {

class Engine;
class GameObject;
class Transform;
struct TypeInfo;
struct Collision;
class Collider;

// Which per-frame hooks a component type overrides, so the engine visits only those.
enum HookMask : std::uint8_t {
    kHookNone = 0,
    kHookUpdate = 1,
    kHookLateUpdate = 2,
    kHookFixedUpdate = 4,
};

class Component : public Identified {
public:
    ~Component() override = default;

    // Lifecycle hooks, empty by default.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Physics callbacks: the other collider's object comes with them.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    // Runtime state that is not a setting but belongs in state dumps (e.g. a grounded flag).
    virtual void DumpRuntime(nlohmann::json& /*out*/) const {}

    GameObject& GetGameObject() const { return *owner_; }
    Transform& GetTransform() const;
    Engine& GetEngine() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const { return live_; }
    bool Awoken() const { return awoken_; }
    bool Started() const { return started_; }
    bool IsDestroyed() const { return destroyed_; }

    // Registered type (null for unregistered helper components) and its name for messages.
    const TypeInfo* Type() const { return type_; }
    std::string TypeName() const;

    // Timed routines owned by this component (see Task.h). Starting one on an inactive object, or once
    // the component's teardown has begun, logs an error and returns an empty handle.
    RoutineHandle StartCoroutine(Task task, std::string_view debugName = {});
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();
    // Calls `action` after `seconds` of game time; still fires while the object is inactive. Only
    // destroying the component or cancelling stops it. Refused (logged, id 0) once its teardown began.
    std::uint64_t Invoke(std::function<void()> action, double seconds);
    void CancelInvoke(std::uint64_t id);
    void CancelInvoke();

    // Lookups from this component's object.
    template <class T>
    T* GetComponent() const;

private:
    friend class Engine;
    friend class GameObject;

    GameObject* owner_ = nullptr;  // the owner always outlives its components
    const TypeInfo* type_ = nullptr;
    std::uint8_t hooks_ = kHookNone;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // OnEnable delivered and not yet matched by OnDisable
    bool startPending_ = false;
    bool destroyed_ = false;  // destroy requested; it works on until torn down at the end of the frame
    bool tornDown_ = false;   // its teardown began: no new routines, delayed calls or enabling
    int hookIndex_[3] = {-1, -1, -1};
};

// Detects which per-frame hooks T overrides: &T::Update names Component's only if T did not declare one.
template <class T>
constexpr std::uint8_t HooksOf() {
    std::uint8_t m = kHookNone;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) m |= kHookLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) m |= kHookFixedUpdate;
    return m;
}

}  // namespace hr
