/*
 * Fronts the physics world for walking characters: Move hands the motion to MoveCharacter, and
 * SimpleMove builds a motion from a speed plus its own accumulated fall and goes through Move.
 */
#include "engine/physics/CharacterController.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/serial/Registry.h"

namespace hr {
namespace {

const TypeRegistration<CharacterController> kCharacterController(
    "CharacterController", [](TypeBuilder<CharacterController>& t) {
        t.Base<Collider>();
        t.Field("radius", &CharacterController::radius);
        t.Field("height", &CharacterController::height);
        t.Field("slopeLimit", &CharacterController::slopeLimit);
        t.Field("stepOffset", &CharacterController::stepOffset);
        t.Field("skinWidth", &CharacterController::skinWidth);
    });

}  // namespace

int CharacterController::Move(glm::vec3 motion) {
    // A disabled controller returns before the world is looked up, and its grounded state,
    // velocity and flags stay as they were.
    if (!IsActiveAndEnabled()) return kCollidedNone;
    return PhysicsWorld::Of(GetEngine()).MoveCharacter(*this, motion);
}

bool CharacterController::SimpleMove(glm::vec3 speed) {
    if (!IsActiveAndEnabled()) return false;
    float dt = GetEngine().time.deltaTime;
    // Gravity is added before moving: from rest with dt 0.02, fallSpeed_ becomes -0.1962 m/s and
    // the drop 0.0039 m.
    fallSpeed_ += PhysicsWorld::Of(GetEngine()).Gravity().y * dt;
    Move(glm::vec3(speed.x * dt, fallSpeed_ * dt, speed.z * dt));
    // Without this reset the speed would keep growing while standing, and stepping off a ledge
    // would start with a plunge.
    if (grounded_) fallSpeed_ = 0.0f;
    return grounded_;
}

ColliderShape CharacterController::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    s.direction = 1;
    return s;
}

void CharacterController::DumpRuntime(nlohmann::json& out) const {
    out["isGrounded"] = grounded_;
    out["velocity"] = nlohmann::json::array({velocity_.x, velocity_.y, velocity_.z});
    out["collisionFlags"] = flags_;
}

}  // namespace hr
