// A rigid body: makes its object's colliders move under physics (dynamic) or under its transform
// (kinematic), and lets trigger volumes report the object.
//
// Dynamic: gravity (when `useGravity`), forces, drag and contacts move it; after each fixed step the
// body writes its pose to the transform, and a transform moved by a script between steps teleports it.
// Kinematic: it takes its transform's pose before each step, ignores forces and holds where it is put.
// The colliders on the body's own object form its shape; its centre of mass is their centre. Drag
// damps like this every step: v *= 1 / (1 + drag * dt) (the same with angularDrag for spin).
// Forces queue until the next fixed step; Force and Acceleration act over that one step, Impulse and
// VelocityChange change the velocity at its start.
#pragma once

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"

namespace hr {

class PhysicsWorld;
namespace detail {
struct BodyEntry;
}

enum class ForceMode : int {
    Force = 0,           // newtons, over one step, scaled by 1 / mass
    Impulse = 1,         // newton-seconds, at once, scaled by 1 / mass
    VelocityChange = 2,  // metres per second, at once, whatever the mass
    Acceleration = 5,    // metres per second squared, over one step, whatever the mass
};

class Rigidbody : public Component {
public:
    float mass = 1.0f;          // kilograms; values not above zero are reported and read as 0.0001
    float drag = 0.0f;          // linear damping per second (see above)
    float angularDrag = 0.05f;  // angular damping per second
    bool useGravity = true;
    bool isKinematic = false;
    bool freezeRotation = false;  // no spin from contacts or torques

    // Linear velocity in m/s; a kinematic body reads zero and ignores the setter.
    glm::vec3 Velocity() const { return velocity_; }
    void SetVelocity(glm::vec3 v);
    // Angular velocity in radians per second about world axes.
    glm::vec3 AngularVelocity() const { return angularVelocity_; }
    void SetAngularVelocity(glm::vec3 w);

    void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);          // world axes
    void AddRelativeForce(glm::vec3 force, ForceMode mode = ForceMode::Force);  // the object's axes
    void AddTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);
    // A force applied at a world point: pushes and, off the centre of mass, spins.
    void AddForceAtPosition(glm::vec3 force, glm::vec3 position, ForceMode mode = ForceMode::Force);
    // The world centre of mass, and the velocity of a world point moving with the body.
    glm::vec3 WorldCenterOfMass() const;
    glm::vec3 GetPointVelocity(glm::vec3 worldPoint) const;

    void OnEnable() final;
    void OnDisable() final;
    void DumpRuntime(nlohmann::json& out) const override;

private:
    friend class PhysicsWorld;
    void Queue(glm::vec3 linear, glm::vec3 angular, ForceMode mode);

    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
    // Queued for the next step, in world axes.
    glm::vec3 force_{0.0f}, torque_{0.0f};               // N, N·m (Force)
    glm::vec3 acceleration_{0.0f}, angularAccel_{0.0f};  // m/s², rad/s² (Acceleration)
    glm::vec3 impulse_{0.0f}, angularImpulse_{0.0f};     // N·s, N·m·s (Impulse)
    glm::vec3 velocityChange_{0.0f}, spinChange_{0.0f};  // m/s, rad/s (VelocityChange)
    detail::BodyEntry* entry_ = nullptr;                 // set while registered with the world
};

}  // namespace hr
