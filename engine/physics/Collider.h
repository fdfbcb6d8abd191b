// Colliders: the shapes objects occupy in the physics world, for contacts, trigger volumes and casts.
//
// A collider is static unless a live Rigidbody sits on its object (then it is part of that body) or on a
// parent (then it is carried along). Static and carried colliders take their object's world pose before
// every physics step, so objects moved by their transform still block and still trigger. `isTrigger`
// makes it a volume that reports overlaps (OnTriggerEnter/Stay/Exit) instead of blocking. Sizes follow
// the object's lossy scale. Disabling the collider or deactivating its object takes it out of the world.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace hr {

class PhysicsWorld;
class Rigidbody;
namespace detail {
struct ColliderEntry;
}

// The primitive a collider stands for, in its object's local frame, before scaling.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};  // box: full extents
    float radius = 0.5f;   // sphere and capsule
    float height = 2.0f;   // capsule: end to end, caps included
    int direction = 1;     // capsule axis: 0 x, 1 y, 2 z
    bool operator==(const ColliderShape&) const = default;
};

class Collider : public Component {
public:
    bool isTrigger = false;  // reports overlaps instead of blocking
    glm::vec3 center{0.0f};  // offset of the shape from the object's origin, in its local frame

    virtual ColliderShape Shape() const = 0;
    // The live Rigidbody that moves this collider: on its own object first, then on a parent; or null.
    Rigidbody* AttachedRigidbody() const;

    void OnEnable() final;
    void OnDisable() final;

private:
    friend class PhysicsWorld;
    detail::ColliderEntry* entry_ = nullptr;  // set while registered with the world (enabled and active)
};

}  // namespace hr
