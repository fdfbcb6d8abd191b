// What a collision callback receives (Component::OnCollisionEnter): the other collider, its object and
// body, where the two touched and how fast they met. The handles are weak: they read as missing once the
// other side is destroyed, so a receiver may keep the struct.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Handle.h"

namespace hr {

class Collider;
class GameObject;
class Rigidbody;

struct Collision {
    Ref<Collider> collider;            // the other collider
    Ref<GameObject> gameObject;        // the other collider's object
    Ref<Rigidbody> rigidbody;          // the other's body; unset when it is static
    glm::vec3 point{0.0f};             // world contact point (metres)
    glm::vec3 normal{0.0f};            // unit, from the other towards the receiver
    glm::vec3 relativeVelocity{0.0f};  // receiver's velocity minus the other's before the step (m/s)
};

}  // namespace hr
