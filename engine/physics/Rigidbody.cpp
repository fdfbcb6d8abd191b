/*
 * Holds a body's settings, its velocities and the inputs waiting for the next physics step. Force
 * calls only add to accumulators through Queue; PhysicsWorld::ApplyBodyInputs consumes and clears
 * them, and WriteBack refreshes the velocities after the simulation. Enabling and disabling the
 * component registers it with the physics world and takes it out again.
 */
#include "engine/physics/Rigidbody.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/serial/Registry.h"

namespace hr {
namespace {

const TypeRegistration<Rigidbody> kRigidbody("Rigidbody", [](auto& t) {
    t.Field("mass", &Rigidbody::mass);
    t.Field("drag", &Rigidbody::drag);
    t.Field("angularDrag", &Rigidbody::angularDrag);
    t.Field("useGravity", &Rigidbody::useGravity);
    t.Field("isKinematic", &Rigidbody::isKinematic);
    t.Field("freezeRotation", &Rigidbody::freezeRotation);
});

nlohmann::json Vec(glm::vec3 v) {
    return nlohmann::json::array({v.x, v.y, v.z});
}

}  // namespace

void Rigidbody::SetVelocity(glm::vec3 v) {
    // Ignored while kinematic, as such a body follows its transform and has its velocity zeroed on
    // rebuild.
    if (!isKinematic) velocity_ = v;
}

void Rigidbody::SetAngularVelocity(glm::vec3 w) {
    if (!isKinematic) angularVelocity_ = w;
}

// Calls add up until the next step, each mode in its own pair of sums because ApplyBodyInputs
// scales them differently.
void Rigidbody::Queue(glm::vec3 linear, glm::vec3 angular, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            force_ += linear;
            torque_ += angular;
            break;
        case ForceMode::Acceleration:
            acceleration_ += linear;
            angularAccel_ += angular;
            break;
        case ForceMode::Impulse:
            impulse_ += linear;
            angularImpulse_ += angular;
            break;
        case ForceMode::VelocityChange:
            velocityChange_ += linear;
            spinChange_ += angular;
            break;
    }
}

void Rigidbody::AddForce(glm::vec3 force, ForceMode mode) {
    Queue(force, glm::vec3(0.0f), mode);
}

void Rigidbody::AddRelativeForce(glm::vec3 force, ForceMode mode) {
    // The rotation is applied now, so turning the object before the step does not redirect the
    // force.
    Queue(GetTransform().Rotation() * force, glm::vec3(0.0f), mode);
}

void Rigidbody::AddTorque(glm::vec3 torque, ForceMode mode) {
    Queue(glm::vec3(0.0f), torque, mode);
}

void Rigidbody::AddRelativeTorque(glm::vec3 torque, ForceMode mode) {
    Queue(glm::vec3(0.0f), GetTransform().Rotation() * torque, mode);
}

void Rigidbody::AddForceAtPosition(glm::vec3 force, glm::vec3 position, ForceMode mode) {
    // The torque is lever arm cross force: an arm of (1, 0, 0) and a force of (0, 2, 0) give (0,
    // 0, 2).
    Queue(force, glm::cross(position - WorldCenterOfMass(), force), mode);
}

glm::vec3 Rigidbody::WorldCenterOfMass() const {
    // Without a physics entry the object's pivot stands in for the centre.
    glm::vec3 local = entry_ ? PhysicsWorld::CenterOfMass(*entry_) : glm::vec3(0.0f);
    return GetTransform().Position() + GetTransform().Rotation() * local;
}

glm::vec3 Rigidbody::GetPointVelocity(glm::vec3 worldPoint) const {
    return velocity_ + glm::cross(angularVelocity_, worldPoint - WorldCenterOfMass());
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Of(GetEngine()).Register(*this);
}

void Rigidbody::OnDisable() {
    // The module may be gone by now, in which case there is nothing to leave.
    if (PhysicsWorld* world = GetEngine().Module<PhysicsWorld>()) world->Unregister(*this);
}

void Rigidbody::DumpRuntime(nlohmann::json& out) const {
    out["velocity"] = Vec(velocity_);
    out["angularVelocity"] = Vec(angularVelocity_);
}

}  // namespace hr
