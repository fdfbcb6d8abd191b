/*
 * Registers the collider with its serialised radius and describes it as a sphere, handing over
 * centre and radius before any object scale is applied.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/serial/Registry.h"

namespace hr {
namespace {

const TypeRegistration<SphereCollider> kSphereCollider("SphereCollider", [](TypeBuilder<SphereCollider>& t) {
    t.Base<Collider>();
    t.Field("radius", &SphereCollider::radius);
});

}  // namespace

ColliderShape SphereCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

}  // namespace hr
