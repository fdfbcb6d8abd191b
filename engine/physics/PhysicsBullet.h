// The Bullet glue the physics world's sources share and nobody else includes: what each Bullet object
// stands for, the conversions, the pair filter, the cast callbacks and Bullet's world itself.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace hr {

namespace detail {

// What a Bullet object stands for: its user pointer, read by the pair filter, casts and events.
struct Proxy {
    ColliderEntry* collider = nullptr;  // a standalone collider (character controllers too)
    BodyEntry* body = nullptr;          // a rigid body's compound
    GameObject* object = nullptr;
    std::uint64_t objectSerial = 0;
    std::uint64_t moverSerial = 0;  // the Rigidbody or CharacterController that moves it; 0 when static
    bool trigger = false;
    bool dynamic = false;
    bool character = false;
    bool empty = false;  // a body without solid colliders: simulated, but touches nothing
};

struct ColliderEntry {
    Collider* collider = nullptr;
    GameObject* object = nullptr;
    const GameObject* parent = nullptr;  // when it changes, what moves the collider may have changed
    bool character = false;
    bool dirty = true;
    // The settings the Bullet shape was made from.
    ColliderShape shape;
    glm::vec3 scale{1.0f};
    bool trigger = false;
    std::unique_ptr<btCollisionShape> btShape;
    glm::vec3 offset{0.0f};  // shape centre from the object's origin, scaled, in the object's frame
    float volume = 0.0f;
    std::unique_ptr<btCollisionObject> standalone;
    BodyEntry* body = nullptr;
    Proxy proxy;
    bool placed = false;
    glm::vec3 placedPos{0.0f};
    glm::quat placedRot{1.0f, 0.0f, 0.0f, 0.0f};
};

struct BodyEntry {
    Rigidbody* rb = nullptr;
    GameObject* object = nullptr;
    bool dirty = true;
    bool kinematic = false;
    float mass = 1.0f;
    bool freezeRotation = false;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btSphereShape> placeholder;  // the shape of a body without solid colliders
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderEntry*> children;  // compound children in order
    glm::vec3 com{0.0f};                   // centre of mass from the object's origin, object frame
    Proxy proxy;
    bool inWorld = false;
    glm::vec3 writtenPos{0.0f};
    glm::quat writtenRot{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 preVelocity{0.0f};
};

constexpr float kMinExtent = 0.001f;      // smallest half extent or radius Bullet is given (metres)
constexpr float kMinMass = 0.0001f;       // kilograms
constexpr float kContactSlop = 0.01f;     // separation still counted as touching for collisions (metres)
constexpr float kMinMove = 1e-5f;         // shorter character moves are skipped (metres)
constexpr float kGroundProbe = 0.02f;     // how far below the skin ground still counts (metres)
constexpr float kMaxCastDistance = 1e6f;  // metres

inline btVector3 Bt(glm::vec3 v) {
    return btVector3(v.x, v.y, v.z);
}
inline btQuaternion Bt(glm::quat q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline glm::vec3 Glm(const btVector3& v) {
    return glm::vec3(v.x(), v.y(), v.z());
}
inline glm::quat Glm(const btQuaternion& q) {
    return glm::quat(q.w(), q.x(), q.y(), q.z());
}

inline const Proxy* ProxyOf(const btCollisionObject* object) {
    return object ? static_cast<const Proxy*>(object->getUserPointer()) : nullptr;
}
inline const Proxy* ProxyOf(const btBroadphaseProxy* proxy) {
    return proxy ? ProxyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)) : nullptr;
}

// Which pairs Bullet looks at: trigger pairs under the trigger rule, solid pairs with a dynamic side.
inline bool WantsPair(const Proxy& a, const Proxy& b) {
    if (a.empty || b.empty) return false;
    if (a.objectSerial == b.objectSerial) return false;
    if (a.moverSerial != 0 && a.moverSerial == b.moverSerial) return false;
    if (a.trigger || b.trigger) return a.moverSerial != 0 || b.moverSerial != 0;
    return a.dynamic || b.dynamic;
}

struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        const Proxy* pa = ProxyOf(a);
        const Proxy* pb = ProxyOf(b);
        return pa && pb && WantsPair(*pa, *pb);
    }
};

inline bool OnLayer(const Proxy& p, int layerMask) {
    int layer = p.object ? p.object->Layer() : 0;
    if (layer < 0 || layer > 31) layer = 0;
    return (static_cast<unsigned>(layerMask) >> layer) & 1u;
}

// Closest ray hit that also remembers which compound child it met.
struct RayCallback final : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, int mask, bool triggers)
        : ClosestRayResultCallback(from, to), layerMask(mask), hitTriggers(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Proxy* p = ProxyOf(proxy);
        if (!p || p->empty) return false;
        if (p->trigger && !hitTriggers) return false;
        return OnLayer(*p, layerMask);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        if (result.m_hitFraction <= m_closestHitFraction)
            child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    int layerMask;
    bool hitTriggers;
    int child = -1;
};

// What blocks a character: static and kinematic solids and other controllers, not its own object.
inline bool BlocksCharacter(const Proxy* p, const Proxy& self) {
    if (!p || p == &self || p->empty || p->trigger || p->dynamic) return false;
    if (p->objectSerial == self.objectSerial) return false;
    return !(p->moverSerial != 0 && p->moverSerial == self.moverSerial);
}

struct SweepCallback final : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const btVector3& from, const btVector3& to, const Proxy& me)
        : ClosestConvexResultCallback(from, to), self(me) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return BlocksCharacter(ProxyOf(proxy), self);
    }
    const Proxy& self;
};

// The deepest penetration of a character into what blocks it.
struct PenetrationCallback final : btCollisionWorld::ContactResultCallback {
    PenetrationCallback(const btCollisionObject* me, const Proxy& proxy) : object(me), self(proxy) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return BlocksCharacter(ProxyOf(proxy), self);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        float distance = cp.getDistance();
        if (distance < deepest) {
            deepest = distance;
            glm::vec3 n = Glm(cp.m_normalWorldOnB);  // points from the second object towards the first
            push = a->getCollisionObject() == object ? n : -n;
        }
        return 0;
    }
    const btCollisionObject* object;
    const Proxy& self;
    float deepest = 0.0f;
    glm::vec3 push{0.0f};
};

// Bullet's default pools (4096 entries each) cost milliseconds and megabytes at start; a game level's
// few hundred bodies fit in small ones, and Bullet falls back to the heap when they run out.
inline btDefaultCollisionConstructionInfo SmallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

inline Collider* ColliderOf(const Proxy& p, int child) {
    if (p.collider) return p.collider->collider;
    if (!p.body || p.body->children.empty()) return nullptr;
    if (child < 0 || child >= static_cast<int>(p.body->children.size())) child = 0;
    return p.body->children[child]->collider;
}

inline glm::vec3 VelocityOf(const Proxy& p) {
    if (p.body) return p.body->preVelocity;
    if (p.collider && p.character)
        return static_cast<const CharacterController*>(p.collider->collider)->Velocity();
    return glm::vec3(0.0f);
}

}  // namespace detail

// Bullet's world and the parts it is made of, kept out of the header.
struct PhysicsWorld::Bullet {
    Bullet()
        : config(std::make_unique<btDefaultCollisionConfiguration>(detail::SmallPools())),
          dispatcher(std::make_unique<btCollisionDispatcher>(config.get())),
          broadphase(std::make_unique<btDbvtBroadphase>()),
          solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
          world(std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                          config.get())) {
        world->getPairCache()->setOverlapFilterCallback(&filter);
        world->setForceUpdateAllAabbs(false);  // static objects are updated when they move
    }
    ~Bullet() {
        // Every component has left by now; anything still here is removed before the world goes.
        for (int i = world->getNumCollisionObjects() - 1; i >= 0; --i)
            world->removeCollisionObject(world->getCollisionObjectArray()[i]);
    }
    detail::PairFilter filter;
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
};

}  // namespace hr
