// The physics world (Bullet): colliders, rigid bodies, character controllers, trigger volumes and casts.
//
// The engine calls FixedStep with its fixed time step after the FixedUpdate components. A step:
//   1. takes changed settings (shapes, kinematic flags, masses) and each static, kinematic, carried
//      and trigger collider's current world pose; a dynamic body whose transform a script moved teleports
//   2. applies drag and the queued forces, then advances Bullet by exactly dt (one sub-step)
//   3. writes dynamic bodies' poses to their transforms
//   4. reports trigger exits, then enters, then stays, then collision enters
// Trigger rule: a pair of colliders of which at least one is a trigger reports when at least one of
// the two is moved by a live Rigidbody (its own object's or a parent's, kinematic or dynamic) or by a
// live CharacterController; colliders of one object or one body never pair. Each event goes to every
// component of both objects (enabled or not) while the object is active, with the other collider.
// Disabling a collider or deactivating its object ends its overlaps: the exits come with the next step,
// and a collider that comes back reports its entry again. A destroyed collider's overlaps end without
// events (there is no live collider left to pass). Callbacks may disable, deactivate or destroy
// anything: events are gathered first and each call re-checks both sides.
// Single thread and a fixed step: the same inputs give bit-identical results.
#pragma once

#include <cstdint>
#include <memory>
#include <tuple>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"

namespace hr {

class CharacterController;
class Collider;
class Rigidbody;
namespace detail {
struct BodyEntry;
struct ColliderEntry;
}  // namespace detail

constexpr int kAllLayers = -1;

// Where a cast met a collider.
struct RaycastHit {
    glm::vec3 point{0.0f};   // world point
    glm::vec3 normal{0.0f};  // unit surface normal, facing the cast
    float distance = 0.0f;   // metres from the origin
    Ref<Collider> collider;
};

class PhysicsWorld final : public EngineModule {
public:
    // The engine's physics world, created on first use.
    static PhysicsWorld& Of(Engine& engine);

    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;

    glm::vec3 Gravity() const { return gravity_; }
    void SetGravity(glm::vec3 gravity);  // m/s², default (0, -9.81, 0)

    // One fixed step of `dt` seconds (what FixedStep runs); nothing for dt <= 0 or inside a callback.
    void Step(float dt);
    // Brings the world up to date with components and transforms now; casts and Move do it themselves.
    void SyncTransforms();

    // The nearest collider along the ray within maxDistance (metres). Triggers are skipped unless
    // `hitTriggers`; `layerMask` selects object layers (bit n for layer n). False when nothing is hit.
    bool Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RaycastHit& hit,
                 int layerMask = kAllLayers, bool hitTriggers = false);
    // The nearest collider on the segment from `from` to `to`.
    bool Linecast(glm::vec3 from, glm::vec3 to, RaycastHit& hit, int layerMask = kAllLayers,
                  bool hitTriggers = false);

    // Whether the two colliders overlapped (trigger rule above) at the last step.
    bool IsOverlapping(const Collider& a, const Collider& b) const;
    std::size_t OverlapCount() const { return overlaps_.size(); }
    std::size_t ColliderCount() const { return colliders_.size(); }
    std::size_t BodyCount() const { return bodies_.size(); }

    ModuleRank Rank() const override { return ModuleRank::Physics; }
    void FixedStep(Engine& engine, float dt) override;
    void Dump(nlohmann::json& out) const override;

private:
    friend class Collider;
    friend class Rigidbody;
    friend class CharacterController;
    struct Bullet;
    struct Pair {
        std::uint64_t keyA = 0, keyB = 0;  // serials, keyA < keyB
        Ref<Collider> a, b;
        auto operator<=>(const Pair& o) const { return std::tie(keyA, keyB) <=> std::tie(o.keyA, o.keyB); }
        bool operator==(const Pair& o) const { return keyA == o.keyA && keyB == o.keyB; }
    };
    enum class EventKind { Exit, Enter, Stay, Collide };
    struct Event {
        EventKind kind;
        Pair pair;
        glm::vec3 point{0.0f}, normal{0.0f}, relativeVelocity{0.0f};  // collisions: normal from b to a, a - b
    };

    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);
    int MoveCharacter(CharacterController& controller, glm::vec3 motion);
    static glm::vec3 CenterOfMass(const detail::BodyEntry& entry);

    void MarkMoverChanged(const GameObject& object);
    void EndOverlaps(const Collider& collider, bool silently);
    void Settle();
    void PlaceStandalone(detail::ColliderEntry& entry);
    void RebuildBody(detail::BodyEntry& entry);
    void DetachBody(detail::BodyEntry& entry);
    void SyncPoses();
    void ApplyBodyInputs(float dt);
    void WriteBack();
    void CollectEvents();
    void Deliver(const Event& event);
    void Send(Collider& receiver, Collider& other, const Event& event, bool receiverIsA);
    detail::BodyEntry* BodyOn(const GameObject& object) const;

    Engine& engine_;
    std::unique_ptr<Bullet> bullet_;
    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
    std::vector<std::unique_ptr<detail::ColliderEntry>> colliders_;  // in registration order
    std::vector<std::unique_ptr<detail::BodyEntry>> bodies_;
    bool structureDirty_ = false;
    bool stepping_ = false;
    // Overlaps of the last step, sorted; exits owed by colliders that left the world since.
    std::vector<Pair> overlaps_, current_, pendingExits_;
    std::vector<Event> contacts_, touching_;  // collision pairs of the last step and this one, sorted
    std::vector<Event> events_;
    std::vector<Ref<Component>> receivers_;
};

}  // namespace hr
