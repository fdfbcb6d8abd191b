#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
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

}  // namespace detail

using detail::BodyEntry;
using detail::ColliderEntry;
using detail::Proxy;

namespace {

constexpr float kMinExtent = 0.001f;      // smallest half extent or radius Bullet is given (metres)
constexpr float kMinMass = 0.0001f;       // kilograms
constexpr float kContactSlop = 0.01f;     // separation still counted as touching for collisions (metres)
constexpr float kMinMove = 1e-5f;         // shorter character moves are skipped (metres)
constexpr float kGroundProbe = 0.02f;     // how far below the skin ground still counts (metres)
constexpr float kMaxCastDistance = 1e6f;  // metres

btVector3 Bt(glm::vec3 v) {
    return btVector3(v.x, v.y, v.z);
}
btQuaternion Bt(glm::quat q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
glm::vec3 Glm(const btVector3& v) {
    return glm::vec3(v.x(), v.y(), v.z());
}
glm::quat Glm(const btQuaternion& q) {
    return glm::quat(q.w(), q.x(), q.y(), q.z());
}
nlohmann::json Json(glm::vec3 v) {
    return nlohmann::json::array({v.x, v.y, v.z});
}

const Proxy* ProxyOf(const btCollisionObject* object) {
    return object ? static_cast<const Proxy*>(object->getUserPointer()) : nullptr;
}
const Proxy* ProxyOf(const btBroadphaseProxy* proxy) {
    return proxy ? ProxyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)) : nullptr;
}

// Which pairs Bullet looks at: trigger pairs under the trigger rule, solid pairs with a dynamic side.
bool WantsPair(const Proxy& a, const Proxy& b) {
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

bool OnLayer(const Proxy& p, int layerMask) {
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
bool BlocksCharacter(const Proxy* p, const Proxy& self) {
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

// Weights for the centre of mass (cubic metres, at unit scale times the scale's volume).
float Volume(const ColliderShape& s, glm::vec3 scale) {
    float r = std::abs(s.radius);
    float unit = 0.0f;
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            unit = std::abs(s.size.x * s.size.y * s.size.z);
            break;
        case ColliderShape::Kind::Sphere:
            unit = 4.18879f * r * r * r;
            break;
        case ColliderShape::Kind::Capsule:
            unit = 3.14159f * r * r * std::max(std::abs(s.height) - 2.0f * r, 0.0f) + 4.18879f * r * r * r;
            break;
    }
    return unit * scale.x * scale.y * scale.z;
}

// The Bullet primitive for a collider's settings at a scale (absolute values), centred on the origin.
std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& s, glm::vec3 scale, const Collider& owner) {
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            glm::vec3 half = glm::max(glm::abs(s.size) * scale * 0.5f, glm::vec3(kMinExtent));
            return std::make_unique<btBoxShape>(Bt(half));
        }
        case ColliderShape::Kind::Sphere: {
            float r = std::max(std::abs(s.radius) * std::max({scale.x, scale.y, scale.z}), kMinExtent);
            return std::make_unique<btSphereShape>(r);
        }
        case ColliderShape::Kind::Capsule: {
            int axis = s.direction;
            if (axis < 0 || axis > 2) {
                Log::Errorf("{} on '{}': direction {} is not 0 (x), 1 (y) or 2 (z); using y",
                            owner.TypeName(), owner.gameObject().Path(), s.direction);
                axis = 1;
            }
            float along = scale[axis];
            float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            float r = std::max(std::abs(s.radius) * across, kMinExtent);
            float cylinder = std::max(std::abs(s.height) * along - 2.0f * r, 0.0f);
            if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
            if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
            return std::make_unique<btCapsuleShape>(r, cylinder);
        }
    }
    return nullptr;
}

bool IsSelfOrBelow(const GameObject* object, const GameObject& root) {
    for (const GameObject* o = object; o; o = o->Parent())
        if (o == &root) return true;
    return false;
}

// The Rigidbody or CharacterController that moves a collider's object, if any.
std::uint64_t MoverOf(const ColliderEntry& e) {
    if (e.character) return e.collider->Serial();
    for (const GameObject* o = e.object; o; o = o->Parent())
        for (const auto& c : o->Components()) {
            if (!c->IsActiveAndEnabled()) continue;
            if (dynamic_cast<const Rigidbody*>(c.get()) || dynamic_cast<const CharacterController*>(c.get()))
                return c->Serial();
        }
    return 0;
}

// Bullet's default pools (4096 entries each) cost milliseconds and megabytes at start; a game level's
// few hundred bodies fit in small ones, and Bullet falls back to the heap when they run out.
btDefaultCollisionConstructionInfo SmallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

}  // namespace

// Bullet's world and the parts it is made of, kept out of the header.
struct PhysicsWorld::Bullet {
    Bullet()
        : config(std::make_unique<btDefaultCollisionConfiguration>(SmallPools())),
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
    PairFilter filter;
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
};

PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
    if (PhysicsWorld* world = engine.Module<PhysicsWorld>()) return *world;
    return engine.AddModule<PhysicsWorld>(engine);
}

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), bullet_(std::make_unique<Bullet>()) {
    bullet_->world->setGravity(Bt(gravity_));
}

PhysicsWorld::~PhysicsWorld() {
    for (auto& e : colliders_)
        e->collider->entry_ = nullptr;
    for (auto& b : bodies_)
        b->rb->entry_ = nullptr;
}

void PhysicsWorld::SetGravity(glm::vec3 gravity) {
    gravity_ = gravity;
    bullet_->world->setGravity(Bt(gravity));
}

glm::vec3 PhysicsWorld::CenterOfMass(const BodyEntry& entry) {
    return entry.com;
}

// ---------------------------------------------------------------------------------------------
// Registration: components join in OnEnable and leave in OnDisable; Bullet objects follow at Settle.

void PhysicsWorld::Register(Collider& collider) {
    if (collider.entry_) return;
    auto e = std::make_unique<ColliderEntry>();
    e->collider = &collider;
    e->object = &collider.gameObject();
    e->character = dynamic_cast<CharacterController*>(&collider) != nullptr;
    collider.entry_ = e.get();
    ColliderEntry& ref = *e;
    colliders_.push_back(std::move(e));
    structureDirty_ = true;
    if (ref.character) MarkMoverChanged(*ref.object);
}

void PhysicsWorld::Unregister(Collider& collider) {
    ColliderEntry* e = collider.entry_;
    if (!e) return;
    EndOverlaps(collider, collider.IsDestroyed() || collider.gameObject().IsDestroyed());
    if (e->standalone) bullet_->world->removeCollisionObject(e->standalone.get());
    if (BodyEntry* b = e->body) {
        DetachBody(*b);
        std::erase(b->children, e);
        b->dirty = true;
    }
    bool character = e->character;
    GameObject* object = e->object;
    collider.entry_ = nullptr;
    std::erase_if(colliders_, [&](const auto& p) { return p.get() == e; });
    structureDirty_ = true;
    if (character) MarkMoverChanged(*object);
}

void PhysicsWorld::Register(Rigidbody& rb) {
    if (rb.entry_) return;
    auto b = std::make_unique<BodyEntry>();
    b->rb = &rb;
    b->object = &rb.gameObject();
    rb.entry_ = b.get();
    bodies_.push_back(std::move(b));
    MarkMoverChanged(rb.gameObject());
}

void PhysicsWorld::Unregister(Rigidbody& rb) {
    BodyEntry* b = rb.entry_;
    if (!b) return;
    DetachBody(*b);
    for (ColliderEntry* child : b->children) {
        child->body = nullptr;
        child->dirty = true;
    }
    rb.entry_ = nullptr;
    std::erase_if(bodies_, [&](const auto& p) { return p.get() == b; });
    MarkMoverChanged(rb.gameObject());
}

void PhysicsWorld::MarkMoverChanged(const GameObject& object) {
    for (auto& e : colliders_)
        if (IsSelfOrBelow(e->object, object)) e->dirty = true;
    structureDirty_ = true;
}

void PhysicsWorld::EndOverlaps(const Collider& collider, bool silently) {
    std::uint64_t key = collider.Serial();
    std::erase_if(overlaps_, [&](const Pair& p) {
        if (p.keyA != key && p.keyB != key) return false;
        if (!silently) pendingExits_.push_back(p);
        return true;
    });
    std::erase_if(contacts_, [&](const Event& c) { return c.pair.keyA == key || c.pair.keyB == key; });
}

BodyEntry* PhysicsWorld::BodyOn(const GameObject& object) const {
    for (const auto& b : bodies_)
        if (b->object == &object) return b.get();
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Structure: rebuilds what changed since the last call.

void PhysicsWorld::Settle() {
    bool any = structureDirty_;
    structureDirty_ = false;
    for (auto& e : colliders_) {
        const Collider& c = *e->collider;
        ColliderShape shape = c.Shape();
        glm::vec3 scale = glm::abs(c.transform().LossyScale());
        bool trigger = c.isTrigger && !e->character;
        if (shape != e->shape || scale != e->scale || trigger != e->trigger || !e->btShape ||
            e->object->Parent() != e->parent)
            e->dirty = true;
        if (e->dirty) {
            e->parent = e->object->Parent();
            e->shape = shape;
            e->scale = scale;
            e->trigger = trigger;
            any = true;
        }
    }
    for (auto& b : bodies_) {
        const Rigidbody& rb = *b->rb;
        if (rb.isKinematic != b->kinematic || std::max(rb.mass, kMinMass) != b->mass ||
            rb.freezeRotation != b->freezeRotation || !b->body)
            b->dirty = true;
        any = any || b->dirty;
    }
    if (!any) return;

    // Colliders first: each goes into its object's body (solid ones) or stands alone.
    for (auto& e : colliders_) {
        if (!e->dirty) continue;
        e->dirty = false;
        if (e->body) {
            DetachBody(*e->body);
            e->body->dirty = true;
            e->body = nullptr;
        }
        if (e->standalone) {
            bullet_->world->removeCollisionObject(e->standalone.get());
            e->standalone.reset();
        }
        glm::vec3 signedScale = e->collider->transform().LossyScale();
        e->btShape = MakeShape(e->shape, e->scale, *e->collider);
        e->offset = e->shape.center * signedScale;
        e->volume = Volume(e->shape, e->scale);
        BodyEntry* body = (!e->trigger && !e->character) ? BodyOn(*e->object) : nullptr;
        if (body) {
            e->body = body;
            body->dirty = true;
        } else {
            PlaceStandalone(*e);
        }
    }
    for (auto& b : bodies_)
        if (b->dirty) RebuildBody(*b);
}

void PhysicsWorld::PlaceStandalone(ColliderEntry& e) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(e.btShape.get());
    std::uint64_t mover = MoverOf(e);
    e.proxy = Proxy{};
    e.proxy.collider = &e;
    e.proxy.object = e.object;
    e.proxy.objectSerial = e.object->Serial();
    e.proxy.moverSerial = mover;
    e.proxy.trigger = e.trigger;
    e.proxy.character = e.character;
    object->setUserPointer(&e.proxy);
    int flags = mover ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (e.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    // Static objects never wake: their bounds change only when they are moved, here.
    object->forceActivationState(mover ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    e.standalone = std::move(object);
    e.placed = false;
    glm::vec3 pos = e.collider->transform().Position();
    glm::quat rot = e.collider->transform().Rotation();
    btTransform t(e.character ? btQuaternion::getIdentity() : Bt(rot), Bt(pos + rot * e.offset));
    e.standalone->setWorldTransform(t);
    e.standalone->setInterpolationWorldTransform(t);
    e.placed = true;
    e.placedPos = pos;
    e.placedRot = rot;
    bullet_->world->addCollisionObject(e.standalone.get());
}

void PhysicsWorld::DetachBody(BodyEntry& b) {
    if (b.inWorld) bullet_->world->removeRigidBody(b.body.get());
    b.inWorld = false;
}

void PhysicsWorld::RebuildBody(BodyEntry& b) {
    DetachBody(b);
    b.dirty = false;
    Rigidbody& rb = *b.rb;
    b.children.clear();
    for (auto& e : colliders_)
        if (e->body == &b) b.children.push_back(e.get());
    if (rb.mass <= 0.0f && b.mass != kMinMass)
        Log::Warningf("Rigidbody on '{}': mass {} is not above zero; using {}", b.object->Path(), rb.mass,
                      kMinMass);
    b.kinematic = rb.isKinematic;
    b.mass = std::max(rb.mass, kMinMass);
    b.freezeRotation = rb.freezeRotation;

    // Centre of mass: the volume-weighted centre of the solid colliders.
    float total = 0.0f;
    glm::vec3 sum(0.0f);
    for (ColliderEntry* c : b.children) {
        total += c->volume;
        sum += c->offset * c->volume;
    }
    b.com = total > 0.0f ? sum / total : (b.children.empty() ? glm::vec3(0.0f) : b.children.front()->offset);

    b.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.children.size()));
    btVector3 inertia(0, 0, 0);
    btCollisionShape* shape = b.compound.get();
    if (b.children.empty()) {
        if (!b.placeholder) b.placeholder = std::make_unique<btSphereShape>(0.5f);
        shape = b.placeholder.get();
        b.placeholder->calculateLocalInertia(b.mass, inertia);
    } else {
        for (ColliderEntry* c : b.children)
            b.compound->addChildShape(btTransform(btQuaternion::getIdentity(), Bt(c->offset - b.com)),
                                      c->btShape.get());
        b.compound->calculateLocalInertia(b.mass, inertia);
    }
    btRigidBody::btRigidBodyConstructionInfo info(b.kinematic ? 0.0f : b.mass, nullptr, shape,
                                                  b.kinematic ? btVector3(0, 0, 0) : inertia);
    b.body = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *b.body;
    b.proxy = Proxy{};
    b.proxy.body = &b;
    b.proxy.object = b.object;
    b.proxy.objectSerial = b.object->Serial();
    b.proxy.moverSerial = rb.Serial();
    b.proxy.dynamic = !b.kinematic;
    b.proxy.empty = b.children.empty();
    body.setUserPointer(&b.proxy);
    int flags = body.getCollisionFlags();
    if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b.children.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body.setCollisionFlags(flags);
    body.forceActivationState(DISABLE_DEACTIVATION);
    body.setDamping(0.0f, 0.0f);  // drag is applied by ApplyBodyInputs
    body.setAngularFactor(b.freezeRotation ? 0.0f : 1.0f);

    Transform& tr = rb.transform();
    glm::vec3 pos = tr.Position();
    glm::quat rot = tr.Rotation();
    btTransform t(Bt(rot), Bt(pos + rot * b.com));
    body.setWorldTransform(t);
    body.setInterpolationWorldTransform(t);
    b.writtenPos = pos;
    b.writtenRot = rot;
    if (b.kinematic) {
        rb.velocity_ = glm::vec3(0.0f);
        rb.angularVelocity_ = glm::vec3(0.0f);
    } else {
        body.setLinearVelocity(Bt(rb.velocity_));
        body.setAngularVelocity(Bt(b.freezeRotation ? glm::vec3(0.0f) : rb.angularVelocity_));
        if (!b.children.empty()) {
            // Fast bodies (a kicked ball) are swept so they do not pass through thin walls.
            btVector3 lo, hi;
            b.compound->getAabb(btTransform::getIdentity(), lo, hi);
            btVector3 extent = hi - lo;
            float smallest = std::min({extent.x(), extent.y(), extent.z()});
            body.setCcdMotionThreshold(0.5f * smallest);
            body.setCcdSweptSphereRadius(0.4f * smallest);
        }
    }
    bullet_->world->addRigidBody(b.body.get());
    b.inWorld = true;
}

// ---------------------------------------------------------------------------------------------
// Poses

void PhysicsWorld::SyncPoses() {
    btDiscreteDynamicsWorld& world = *bullet_->world;
    for (auto& e : colliders_) {
        if (!e->standalone) continue;
        const Transform& tr = e->collider->transform();
        glm::vec3 pos = tr.Position();
        glm::quat rot = tr.Rotation();
        if (e->placed && pos == e->placedPos && rot == e->placedRot) continue;
        btTransform t(e->character ? btQuaternion::getIdentity() : Bt(rot), Bt(pos + rot * e->offset));
        e->standalone->setWorldTransform(t);
        e->standalone->setInterpolationWorldTransform(t);
        world.updateSingleAabb(e->standalone.get());
        e->placed = true;
        e->placedPos = pos;
        e->placedRot = rot;
    }
    for (auto& b : bodies_) {
        if (!b->inWorld) continue;
        const Transform& tr = b->rb->transform();
        glm::vec3 pos = tr.Position();
        glm::quat rot = tr.Rotation();
        if (pos == b->writtenPos && rot == b->writtenRot) continue;
        // Kinematic bodies follow their transform; a dynamic one was moved by a script: it teleports.
        btTransform t(Bt(rot), Bt(pos + rot * b->com));
        b->body->setWorldTransform(t);
        b->body->setInterpolationWorldTransform(t);
        world.updateSingleAabb(b->body.get());
        b->writtenPos = pos;
        b->writtenRot = rot;
    }
}

void PhysicsWorld::SyncTransforms() {
    Settle();
    SyncPoses();
}

void PhysicsWorld::ApplyBodyInputs(float dt) {
    for (auto& b : bodies_) {
        Rigidbody& rb = *b->rb;
        if (!b->inWorld || b->kinematic) {
            rb.force_ = rb.torque_ = rb.acceleration_ = rb.angularAccel_ = glm::vec3(0.0f);
            rb.impulse_ = rb.angularImpulse_ = rb.velocityChange_ = rb.spinChange_ = glm::vec3(0.0f);
            b->preVelocity = glm::vec3(0.0f);
            continue;
        }
        btRigidBody& body = *b->body;
        float linearDamping = 1.0f / (1.0f + std::max(rb.drag, 0.0f) * dt);
        float angularDamping = 1.0f / (1.0f + std::max(rb.angularDrag, 0.0f) * dt);
        glm::vec3 v = rb.velocity_ * linearDamping;
        glm::vec3 w = rb.angularVelocity_ * angularDamping;
        v += rb.velocityChange_ + rb.acceleration_ * dt + rb.impulse_ / b->mass;
        if (rb.angularImpulse_ != glm::vec3(0.0f)) {
            body.updateInertiaTensor();
            w += Glm(body.getInvInertiaTensorWorld() * Bt(rb.angularImpulse_));
        }
        w += rb.spinChange_ + rb.angularAccel_ * dt;
        if (b->freezeRotation) w = glm::vec3(0.0f);
        body.setLinearVelocity(Bt(v));
        body.setAngularVelocity(Bt(w));
        if (rb.force_ != glm::vec3(0.0f)) body.applyCentralForce(Bt(rb.force_));
        if (rb.torque_ != glm::vec3(0.0f)) body.applyTorque(Bt(rb.torque_));
        body.setGravity(Bt(rb.useGravity ? gravity_ : glm::vec3(0.0f)));
        b->preVelocity = v;
        rb.force_ = rb.torque_ = rb.acceleration_ = rb.angularAccel_ = glm::vec3(0.0f);
        rb.impulse_ = rb.angularImpulse_ = rb.velocityChange_ = rb.spinChange_ = glm::vec3(0.0f);
    }
}

void PhysicsWorld::WriteBack() {
    for (auto& b : bodies_) {
        if (!b->inWorld || b->kinematic) continue;
        Rigidbody& rb = *b->rb;
        const btTransform& t = b->body->getWorldTransform();
        glm::quat rot = Glm(t.getRotation());
        Transform& tr = rb.transform();
        tr.SetPosition(Glm(t.getOrigin()) - rot * b->com);
        tr.SetRotation(rot);
        b->writtenPos = tr.Position();
        b->writtenRot = tr.Rotation();
        rb.velocity_ = Glm(b->body->getLinearVelocity());
        rb.angularVelocity_ = Glm(b->body->getAngularVelocity());
    }
}

// ---------------------------------------------------------------------------------------------
// Stepping and events

void PhysicsWorld::FixedStep(Engine&, float dt) {
    Step(dt);
}

void PhysicsWorld::Step(float dt) {
    if (!(dt > 0.0f)) return;
    if (stepping_) {
        Log::Error("PhysicsWorld::Step was called from inside a physics callback; ignored");
        return;
    }
    stepping_ = true;
    SyncTransforms();
    ApplyBodyInputs(dt);
    bullet_->world->stepSimulation(dt, 0, dt);
    WriteBack();
    CollectEvents();
    for (std::size_t i = 0; i < events_.size(); ++i)
        Deliver(events_[i]);
    events_.clear();
    stepping_ = false;
}

namespace {

Collider* ColliderOf(const Proxy& p, int child) {
    if (p.collider) return p.collider->collider;
    if (!p.body || p.body->children.empty()) return nullptr;
    if (child < 0 || child >= static_cast<int>(p.body->children.size())) child = 0;
    return p.body->children[child]->collider;
}

glm::vec3 VelocityOf(const Proxy& p) {
    if (p.body) return p.body->preVelocity;
    if (p.collider && p.character)
        return static_cast<const CharacterController*>(p.collider->collider)->velocity();
    return glm::vec3(0.0f);
}

}  // namespace

void PhysicsWorld::CollectEvents() {
    current_.clear();
    touching_.clear();
    btDispatcher& dispatcher = *bullet_->dispatcher;
    for (int i = 0, n = dispatcher.getNumManifolds(); i < n; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        int points = m->getNumContacts();
        if (points == 0) continue;
        const Proxy* p0 = ProxyOf(m->getBody0());
        const Proxy* p1 = ProxyOf(m->getBody1());
        if (!p0 || !p1) continue;
        int deepest = 0;
        for (int k = 1; k < points; ++k)
            if (m->getContactPoint(k).getDistance() < m->getContactPoint(deepest).getDistance()) deepest = k;
        const btManifoldPoint& pt = m->getContactPoint(deepest);
        bool trigger = p0->trigger || p1->trigger;
        if (pt.getDistance() > (trigger ? 0.0f : kContactSlop)) continue;
        Collider* c0 = ColliderOf(*p0, pt.m_index0);
        Collider* c1 = ColliderOf(*p1, pt.m_index1);
        if (!c0 || !c1 || c0 == c1) continue;
        bool swap = c1->Serial() < c0->Serial();
        Pair pair;
        pair.keyA = swap ? c1->Serial() : c0->Serial();
        pair.keyB = swap ? c0->Serial() : c1->Serial();
        pair.a = swap ? c1 : c0;
        pair.b = swap ? c0 : c1;
        if (trigger) {
            current_.push_back(pair);
            continue;
        }
        Event contact{EventKind::Collide, pair};
        contact.point = Glm((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
        glm::vec3 normal = Glm(pt.m_normalWorldOnB);  // from body 1 towards body 0
        glm::vec3 relative = VelocityOf(*p0) - VelocityOf(*p1);
        contact.normal = swap ? -normal : normal;
        contact.relativeVelocity = swap ? -relative : relative;
        touching_.push_back(contact);
    }
    std::sort(current_.begin(), current_.end());
    current_.erase(std::unique(current_.begin(), current_.end()), current_.end());
    auto byPair = [](const Event& x, const Event& y) { return x.pair < y.pair; };
    std::stable_sort(touching_.begin(), touching_.end(), byPair);
    touching_.erase(std::unique(touching_.begin(), touching_.end(),
                                [](const Event& x, const Event& y) { return x.pair == y.pair; }),
                    touching_.end());

    // Exits owed by colliders that left, then the differences against the last step.
    events_.clear();
    for (const Pair& p : pendingExits_)
        events_.push_back(Event{EventKind::Exit, p});
    pendingExits_.clear();
    std::size_t i = 0, j = 0;
    while (i < overlaps_.size() || j < current_.size()) {
        if (j == current_.size() || (i < overlaps_.size() && overlaps_[i] < current_[j]))
            events_.push_back(Event{EventKind::Exit, overlaps_[i++]});
        else if (i == overlaps_.size() || current_[j] < overlaps_[i])
            ++j;
        else
            ++i, ++j;
    }
    for (i = 0, j = 0; j < current_.size(); ++j) {
        while (i < overlaps_.size() && overlaps_[i] < current_[j])
            ++i;
        if (i == overlaps_.size() || !(overlaps_[i] == current_[j]))
            events_.push_back(Event{EventKind::Enter, current_[j]});
    }
    for (i = 0, j = 0; j < current_.size(); ++j) {
        while (i < overlaps_.size() && overlaps_[i] < current_[j])
            ++i;
        if (i < overlaps_.size() && overlaps_[i] == current_[j])
            events_.push_back(Event{EventKind::Stay, current_[j]});
    }
    overlaps_.swap(current_);
    for (const Event& c : touching_) {
        auto it = std::lower_bound(contacts_.begin(), contacts_.end(), c, byPair);
        if (it == contacts_.end() || !(it->pair == c.pair)) events_.push_back(c);
    }
    contacts_.swap(touching_);
}

void PhysicsWorld::Deliver(const Event& event) {
    Collider* a = event.pair.a.Get();
    Collider* b = event.pair.b.Get();
    if (!a || !b) return;
    if (event.kind != EventKind::Exit && (!a->entry_ || !b->entry_)) {
        // One side left the world during an earlier callback: its overlap ends quietly if it never began.
        if (event.kind == EventKind::Enter) std::erase(pendingExits_, event.pair);
        return;
    }
    Send(*a, *b, event, true);
    a = event.pair.a.Get();
    b = event.pair.b.Get();
    if (a && b) Send(*b, *a, event, false);
}

void PhysicsWorld::Send(Collider& receiver, Collider& other, const Event& event, bool receiverIsA) {
    GameObject& object = receiver.gameObject();
    if (!object.ActiveInHierarchy() || object.IsDestroyed()) return;
    receivers_.clear();
    for (const auto& c : object.Components())
        receivers_.emplace_back(c.get());
    Ref<Collider> otherRef(&other);
    Ref<GameObject> objectRef(&object);
    Collision collision;
    if (event.kind == EventKind::Collide) {
        collision.collider = otherRef;
        collision.gameObject = Ref<GameObject>(&other.gameObject());
        collision.rigidbody = Ref<Rigidbody>(other.attachedRigidbody());
        collision.point = event.point;
        collision.normal = receiverIsA ? event.normal : -event.normal;
        collision.relativeVelocity = receiverIsA ? event.relativeVelocity : -event.relativeVelocity;
    }
    // Walk a copy of the component list by handle, re-checking both sides before each call.
    for (std::size_t i = 0; i < receivers_.size(); ++i) {
        Component* c = receivers_[i].Get();
        Collider* o = otherRef.Get();
        GameObject* self = objectRef.Get();
        if (!o || !self || !self->ActiveInHierarchy() || self->IsDestroyed()) return;
        if (!c || c->IsDestroyed()) continue;
        switch (event.kind) {
            case EventKind::Enter:
                engine_.Guard(c, "OnTriggerEnter", [&] { c->OnTriggerEnter(*o); });
                break;
            case EventKind::Stay:
                engine_.Guard(c, "OnTriggerStay", [&] { c->OnTriggerStay(*o); });
                break;
            case EventKind::Exit:
                engine_.Guard(c, "OnTriggerExit", [&] { c->OnTriggerExit(*o); });
                break;
            case EventKind::Collide:
                engine_.Guard(c, "OnCollisionEnter", [&] { c->OnCollisionEnter(collision); });
                break;
        }
    }
}

bool PhysicsWorld::IsOverlapping(const Collider& a, const Collider& b) const {
    Pair key;
    key.keyA = std::min(a.Serial(), b.Serial());
    key.keyB = std::max(a.Serial(), b.Serial());
    return std::binary_search(overlaps_.begin(), overlaps_.end(), key);
}

// ---------------------------------------------------------------------------------------------
// Casts

bool PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RaycastHit& hit,
                           int layerMask, bool hitTriggers) {
    hit = RaycastHit{};
    float length = glm::length(direction);
    if (!(length > 1e-12f) || !(maxDistance > 0.0f)) return false;
    maxDistance = std::min(maxDistance, kMaxCastDistance);
    SyncTransforms();
    btVector3 from = Bt(origin);
    btVector3 to = Bt(origin + direction / length * maxDistance);
    RayCallback cb(from, to, layerMask, hitTriggers);
    bullet_->world->rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    const Proxy* p = ProxyOf(cb.m_collisionObject);
    Collider* collider = p ? ColliderOf(*p, cb.child) : nullptr;
    if (!collider) return false;
    hit.point = Glm(cb.m_hitPointWorld);
    hit.normal = glm::normalize(Glm(cb.m_hitNormalWorld));
    hit.distance = cb.m_closestHitFraction * maxDistance;
    hit.collider = collider;
    return true;
}

bool PhysicsWorld::Linecast(glm::vec3 from, glm::vec3 to, RaycastHit& hit, int layerMask, bool hitTriggers) {
    return Raycast(from, to - from, glm::length(to - from), hit, layerMask, hitTriggers);
}

// ---------------------------------------------------------------------------------------------
// Character movement: depenetrate, lift (for steps), slide sideways, come down, probe for ground.

int PhysicsWorld::MoveCharacter(CharacterController& cc, glm::vec3 motion) {
    SyncTransforms();
    ColliderEntry* e = cc.entry_;
    if (!e || !e->standalone) return kCollidedNone;
    if (!std::isfinite(motion.x) || !std::isfinite(motion.y) || !std::isfinite(motion.z)) {
        Log::Errorf("CharacterController on '{}': Move with a motion that is not a number; ignored",
                    cc.gameObject().Path());
        return kCollidedNone;
    }
    btDiscreteDynamicsWorld& world = *bullet_->world;
    btCollisionObject& object = *e->standalone;
    const auto* shape = static_cast<const btConvexShape*>(e->btShape.get());
    Transform& tr = cc.transform();
    glm::vec3 pivot = tr.Position();
    glm::vec3 offset = tr.Rotation() * e->offset;
    glm::vec3 p = pivot + offset;
    const float skin = std::max(cc.skinWidth, 0.001f);
    const float walkable = std::cos(glm::radians(std::clamp(cc.slopeLimit, 0.0f, 90.0f))) - 1e-4f;
    int flags = kCollidedNone;

    auto place = [&](glm::vec3 at) {
        btTransform t(btQuaternion::getIdentity(), Bt(at));
        object.setWorldTransform(t);
        object.setInterpolationWorldTransform(t);
    };
    struct Hit {
        bool hit = false;
        float distance = 0.0f;
        glm::vec3 normal{0.0f};
        glm::vec3 point{0.0f};
    };
    auto sweep = [&](glm::vec3 from, glm::vec3 to) {
        Hit h;
        if (glm::length(to - from) < kMinMove) return h;
        btTransform a(btQuaternion::getIdentity(), Bt(from));
        btTransform b(btQuaternion::getIdentity(), Bt(to));
        SweepCallback cb(a.getOrigin(), b.getOrigin(), e->proxy);
        world.convexSweepTest(shape, a, b, cb);
        if (!cb.hasHit()) return h;
        h.hit = true;
        h.distance = cb.m_closestHitFraction * glm::length(to - from);
        h.normal = glm::normalize(Glm(cb.m_hitNormalWorld));
        h.point = Glm(cb.m_hitPointWorld);
        if (glm::dot(h.normal, to - from) > 0.0f) h.normal = -h.normal;
        return h;
    };
    glm::vec3 horizontal(motion.x, 0.0f, motion.z);
    // Coming down on the edge of a step ahead counts as ground when the top beyond the edge is walkable,
    // so the capsule's round bottom can work its way up a step instead of sliding back off it.
    const auto* capsule = static_cast<const btCapsuleShape*>(e->btShape.get());
    const float stepTop =
        p.y - capsule->getHalfHeight() - capsule->getRadius() - skin + std::max(cc.stepOffset, 0.0f);
    auto onStepEdge = [&](const Hit& h) {
        if (h.point.y > stepTop + 1e-3f) return false;  // higher than a step from where it stood
        glm::vec3 ahead(h.point.x - p.x, 0.0f, h.point.z - p.z);
        float len = glm::length(ahead);
        if (len < 1e-4f || glm::dot(ahead, horizontal) <= 0.0f) return false;
        btVector3 from = Bt(h.point + ahead / len * 0.02f + glm::vec3(0.0f, 0.05f, 0.0f));
        btVector3 to = from - btVector3(0.0f, 0.1f, 0.0f);
        struct Ray final : btCollisionWorld::ClosestRayResultCallback {
            Ray(const btVector3& a, const btVector3& b, const Proxy& me)
                : ClosestRayResultCallback(a, b), self(me) {}
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                return BlocksCharacter(ProxyOf(proxy), self);
            }
            const Proxy& self;
        } ray(from, to, e->proxy);
        world.rayTest(from, to, ray);
        return ray.hasHit() && glm::normalize(Glm(ray.m_hitNormalWorld)).y >= walkable;
    };

    // Out of anything that moved into the capsule since the last move.
    for (int i = 0; i < 4; ++i) {
        place(p);
        PenetrationCallback cb(&object, e->proxy);
        world.contactTest(&object, cb);
        if (cb.deepest > -1e-4f) break;
        p += cb.push * (-cb.deepest + skin);
    }

    enum class Phase { Side, Down };
    bool landed = false;
    auto slide = [&](glm::vec3 delta, Phase phase) {
        glm::vec3 planes[3];
        int count = 0;
        for (int iter = 0; iter < 4; ++iter) {
            float len = glm::length(delta);
            if (len < kMinMove) return;
            glm::vec3 dir = delta / len;
            Hit h = sweep(p, p + dir * (len + skin));
            if (!h.hit) {
                p += delta;
                return;
            }
            float into = -glm::dot(dir, h.normal);
            float travel = std::clamp(h.distance - skin / std::max(into, 1e-3f), 0.0f, len);
            p += dir * travel;
            bool ground = h.normal.y >= walkable || (phase == Phase::Down && onStepEdge(h));
            if (ground)
                flags |= kCollidedBelow;
            else if (h.normal.y < -0.5f)
                flags |= kCollidedAbove;
            else
                flags |= kCollidedSides;
            if (phase == Phase::Down && ground) {
                landed = true;
                return;
            }
            glm::vec3 n = h.normal;
            if (phase == Phase::Side && !ground) {
                // Too steep to walk: a wall, whatever its tilt.
                glm::vec3 flat(n.x, 0.0f, n.z);
                if (glm::length(flat) > 1e-4f) n = glm::normalize(flat);
            }
            delta -= dir * travel;
            delta -= n * std::min(glm::dot(delta, n), 0.0f);
            for (int k = 0; k < count; ++k) {
                if (glm::dot(delta, planes[k]) >= -1e-6f) continue;
                glm::vec3 crease = glm::cross(planes[k], n);
                float creaseLen = glm::length(crease);
                delta = creaseLen > 1e-4f ? crease / creaseLen * glm::dot(delta, crease / creaseLen)
                                          : glm::vec3(0.0f);
            }
            if (count < 3) planes[count++] = n;
            if (phase == Phase::Down) delta.y = std::min(delta.y, 0.0f);
        }
    };

    float up = std::max(motion.y, 0.0f);
    float lift = (cc.grounded_ && glm::length(horizontal) > kMinMove) ? std::max(cc.stepOffset, 0.0f) : 0.0f;
    float liftDone = 0.0f;
    if (up + lift > 0.0f) {
        Hit h = sweep(p, p + glm::vec3(0.0f, up + lift + skin, 0.0f));
        float rise = h.hit ? std::clamp(h.distance - skin, 0.0f, up + lift) : up + lift;
        if (h.hit && rise < up) flags |= kCollidedAbove;  // its own upward motion was cut short
        p.y += rise;
        liftDone = std::max(rise - up, 0.0f);
    }
    slide(horizontal, Phase::Side);
    float down = liftDone + std::max(-motion.y, 0.0f);
    if (down > 0.0f) slide(glm::vec3(0.0f, -down, 0.0f), Phase::Down);

    bool grounded = false;
    if (motion.y <= 0.0f) {
        grounded = landed;
        if (!grounded) {
            Hit h = sweep(p, p - glm::vec3(0.0f, skin + kGroundProbe, 0.0f));
            grounded = h.hit && h.normal.y >= walkable;
        }
    }
    if (grounded) flags |= kCollidedBelow;

    tr.SetPosition(p - offset);
    place(p);
    world.updateSingleAabb(&object);
    e->placedPos = tr.Position();
    e->placedRot = tr.Rotation();
    float dt = engine_.time.deltaTime;
    cc.velocity_ = dt > 0.0f ? (e->placedPos - pivot) / dt : glm::vec3(0.0f);
    cc.grounded_ = grounded;
    cc.flags_ = flags;
    return flags;
}

// ---------------------------------------------------------------------------------------------
// Dumps

void PhysicsWorld::Dump(nlohmann::json& out) const {
    auto name = [](const Collider* c) {
        return c ? c->gameObject().Path() + " (" + c->TypeName() + ")" : std::string("(destroyed)");
    };
    nlohmann::json bodies = nlohmann::json::array();
    for (const auto& b : bodies_) {
        bodies.push_back({{"object", b->object->Path()},
                          {"kinematic", b->kinematic},
                          {"position", Json(b->rb->transform().Position())},
                          {"velocity", Json(b->rb->velocity())}});
    }
    nlohmann::json overlaps = nlohmann::json::array();
    for (const Pair& p : overlaps_)
        overlaps.push_back({name(p.a.Get()), name(p.b.Get())});
    out["physics"] = {{"gravity", Json(gravity_)},
                      {"colliders", colliders_.size()},
                      {"bodies", std::move(bodies)},
                      {"overlaps", std::move(overlaps)}};
}

}  // namespace hr
