/*
 * Ties a collider's enabled life to its registration with the physics world, and finds the body
 * that moves it.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serial/Registry.h"

namespace hr {
namespace {

const TypeRegistration<Collider> kCollider("Collider", [](auto& t) {
    t.Field("isTrigger", &Collider::isTrigger);
    t.Field("center", &Collider::center);
});

}  // namespace

// Walks from the own object up to the root; the nearest live body wins, and a disabled one is
// passed over.
Rigidbody* Collider::AttachedRigidbody() const {
    for (const GameObject* o = &GetGameObject(); o; o = o->Parent())
        for (const auto& c : o->Components())
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->IsActiveAndEnabled()) return rb;
    return nullptr;
}

void Collider::OnEnable() {
    PhysicsWorld::Of(GetEngine()).Register(*this);
}

void Collider::OnDisable() {
    // Looks the world up without Of, which would create one just to leave it.
    if (PhysicsWorld* world = GetEngine().Module<PhysicsWorld>()) world->Unregister(*this);
}

}  // namespace hr
