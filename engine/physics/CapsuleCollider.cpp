/*
 * Registers the capsule's fields for serialization and packs them, still unscaled, into a plain
 * shape value.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/serial/Registry.h"

namespace hr {
namespace {

const TypeRegistration<CapsuleCollider> kCapsuleCollider("CapsuleCollider",
                                                         [](TypeBuilder<CapsuleCollider>& t) {
                                                             t.Base<Collider>();
                                                             t.Field("radius", &CapsuleCollider::radius);
                                                             t.Field("height", &CapsuleCollider::height);
                                                             t.Field("direction",
                                                                     &CapsuleCollider::direction);
                                                         });

}  // namespace

ColliderShape CapsuleCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center;
    s.radius = radius;
    // Height includes both caps: the defaults, radius 0.5 and height 2, leave a straight middle of
    // 2 - 2 * 0.5 = 1 metre.
    s.height = height;
    // Copied without a range check, so readers of the shape must cope with values outside 0 to 2.
    s.direction = direction;
    return s;
}

}  // namespace hr
