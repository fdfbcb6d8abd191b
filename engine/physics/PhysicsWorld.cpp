/*
 * Keeps the records that link engine components to Bullet objects. Registering creates an entry
 * owned by the world, points the component's entry_ at it and marks the structure dirty;
 * unregistering ends overlaps, takes the Bullet object out, clears entry_ and frees the entry. A
 * change of mover also dirties the colliders at and below its object, since what carries them may
 * differ.
 */
#include "engine/physics/PhysicsWorld.h"

#include <nlohmann/json.hpp>

#include "engine/physics/PhysicsBullet.h"

namespace hr {

using namespace detail;

namespace {

nlohmann::json Json(glm::vec3 v) {
    return nlohmann::json::array({v.x, v.y, v.z});
}

// True for root itself too; a null object gives false.
bool IsSelfOrBelow(const GameObject* object, const GameObject& root) {
    for (const GameObject* o = object; o; o = o->Parent())
        if (o == &root) return true;
    return false;
}

}  // namespace

PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
    if (PhysicsWorld* world = engine.Module<PhysicsWorld>()) return *world;
    return engine.AddModule<PhysicsWorld>(engine);
}

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), bullet_(std::make_unique<Bullet>()) {
    bullet_->world->setGravity(Bt(gravity_));
}

// Components may outlive the world, so their back pointers are cleared; a later Unregister then
// finds null and returns.
PhysicsWorld::~PhysicsWorld() {
    for (auto& e : colliders_)
        e->collider->entry_ = nullptr;
    for (auto& b : bodies_)
        b->rb->entry_ = nullptr;
}

void PhysicsWorld::SetGravity(glm::vec3 gravity) {
    gravity_ = gravity;
    // Bullet keeps its own copy of gravity, while Gravity() and SimpleMove read gravity_, so both
    // must change together.
    bullet_->world->setGravity(Bt(gravity));
}

glm::vec3 PhysicsWorld::CenterOfMass(const BodyEntry& entry) {
    return entry.com;
}

// ---------------------------------------------------------------------------------------------
// Registration: components join in OnEnable and leave in OnDisable; Bullet objects follow at Settle.

void PhysicsWorld::Register(Collider& collider) {
    // A set entry_ means already registered, which makes a second call harmless.
    if (collider.entry_) return;
    auto e = std::make_unique<ColliderEntry>();
    e->collider = &collider;
    e->object = &collider.GetGameObject();
    e->character = dynamic_cast<CharacterController*>(&collider) != nullptr;
    collider.entry_ = e.get();
    ColliderEntry& ref = *e;
    colliders_.push_back(std::move(e));
    structureDirty_ = true;
    // A character controller counts as a mover, so other colliders on its object or below must be
    // looked at again.
    if (ref.character) MarkMoverChanged(*ref.object);
}

void PhysicsWorld::Unregister(Collider& collider) {
    ColliderEntry* e = collider.entry_;
    if (!e) return;
    // Comes first, while the collider can still be identified; a destroyed one ends its overlaps
    // without exit events.
    EndOverlaps(collider, collider.IsDestroyed() || collider.GetGameObject().IsDestroyed());
    // The entry owns this object, so Bullet must let go of it before the entry is freed below.
    if (e->standalone) bullet_->world->removeCollisionObject(e->standalone.get());
    if (BodyEntry* b = e->body) {
        DetachBody(*b);
        // Casts use the compound child index to look up this list, so removing an entry also calls
        // for a rebuild.
        std::erase(b->children, e);
        b->dirty = true;
    }
    // Copied out because erasing from colliders_ frees the entry that e points to.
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
    b->object = &rb.GetGameObject();
    rb.entry_ = b.get();
    bodies_.push_back(std::move(b));
    MarkMoverChanged(rb.GetGameObject());
}

void PhysicsWorld::Unregister(Rigidbody& rb) {
    BodyEntry* b = rb.entry_;
    if (!b) return;
    DetachBody(*b);
    // Children outlive the body: they lose their link to it and are marked dirty to be set up
    // anew.
    for (ColliderEntry* child : b->children) {
        child->body = nullptr;
        child->dirty = true;
    }
    rb.entry_ = nullptr;
    std::erase_if(bodies_, [&](const auto& p) { return p.get() == b; });
    MarkMoverChanged(rb.GetGameObject());
}

void PhysicsWorld::MarkMoverChanged(const GameObject& object) {
    for (auto& e : colliders_)
        if (IsSelfOrBelow(e->object, object)) e->dirty = true;
    structureDirty_ = true;
}

// Moves the collider's trigger pairs to pendingExits_, or just drops them when silent. Collision
// pairs have no exit event, so they are simply forgotten.
void PhysicsWorld::EndOverlaps(const Collider& collider, bool silently) {
    std::uint64_t key = collider.Serial();
    std::erase_if(overlaps_, [&](const Pair& p) {
        if (p.keyA != key && p.keyB != key) return false;
        if (!silently) pendingExits_.push_back(p);
        return true;
    });
    std::erase_if(contacts_, [&](const Event& c) { return c.pair.keyA == key || c.pair.keyB == key; });
}

// Matches the exact object only, without climbing to parents; null when it has no registered body.
BodyEntry* PhysicsWorld::BodyOn(const GameObject& object) const {
    for (const auto& b : bodies_)
        if (b->object == &object) return b.get();
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Dumps

void PhysicsWorld::Dump(nlohmann::json& out) const {
    // Pairs hold weak handles, so a collider destroyed since the last step reads as null here.
    auto name = [](const Collider* c) {
        return c ? c->GetGameObject().Path() + " (" + c->TypeName() + ")" : std::string("(destroyed)");
    };
    nlohmann::json bodies = nlohmann::json::array();
    for (const auto& b : bodies_) {
        bodies.push_back({{"object", b->object->Path()},
                          {"kinematic", b->kinematic},
                          {"position", Json(b->rb->GetTransform().Position())},
                          {"velocity", Json(b->rb->Velocity())}});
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
