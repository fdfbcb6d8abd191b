/*
 * Registers the box's type, base and field for serialization, and packs its unscaled centre and
 * full extents into a plain shape value.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/serial/Registry.h"

namespace hr {
namespace {

const TypeRegistration<BoxCollider> kBoxCollider("BoxCollider", [](TypeBuilder<BoxCollider>& t) {
    t.Base<Collider>();
    t.Field("size", &BoxCollider::size);
});

}  // namespace

ColliderShape BoxCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center;
    s.size = size;
    return s;
}

}  // namespace hr
