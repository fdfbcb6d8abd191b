// A character controller: an upright capsule moved by Move with collide-and-slide, for walking characters.
//
// Move blocks against static and kinematic colliders and other controllers (never triggers or dynamic
// bodies), slides along what it hits (a diagonal push into a wall keeps the part along the wall), climbs
// ledges up to `stepOffset` while grounded, treats slopes steeper than `slopeLimit` as walls, keeps
// `skinWidth` of clearance and snaps down steps while walking. It applies no gravity: callers pass it in
// the motion (SimpleMove is the exception). For trigger volumes it counts as a kinematic body. Disabled,
// it neither moves, blocks nor triggers. The capsule ignores the object's rotation except for `center`.
#pragma once

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/physics/Collider.h"

namespace hr {

// Where the last Move touched something (bits).
enum CollisionFlags : int {
    kCollidedNone = 0,
    kCollidedSides = 1,
    kCollidedAbove = 2,
    kCollidedBelow = 4,
};

class CharacterController : public Collider {
public:
    float radius = 0.5f;       // metres
    float height = 2.0f;       // metres end to end, caps included
    float slopeLimit = 45.0f;  // steepest walkable ground, degrees from horizontal
    float stepOffset = 0.3f;   // highest ledge walked onto, metres
    float skinWidth = 0.08f;   // clearance kept from what it touches, metres

    // Moves by `motion` (metres, world axes) and returns the CollisionFlags bits of what it touched.
    int Move(glm::vec3 motion);
    // Walks at `speed` (m/s; its vertical part is ignored) for this frame, falling under the physics
    // world's gravity; true when grounded afterwards.
    bool SimpleMove(glm::vec3 speed);

    // Ground below after the last Move (never while moving up).
    bool IsGrounded() const { return grounded_; }
    // Movement of the last Move over the frame's duration (m/s).
    glm::vec3 Velocity() const { return velocity_; }
    int CollisionFlags() const { return flags_; }

    ColliderShape Shape() const override;
    void DumpRuntime(nlohmann::json& out) const override;

private:
    friend class PhysicsWorld;
    bool grounded_ = false;
    glm::vec3 velocity_{0.0f};
    int flags_ = kCollidedNone;
    float fallSpeed_ = 0.0f;  // SimpleMove's vertical speed (m/s)
};

}  // namespace hr
