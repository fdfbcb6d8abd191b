/*
 * Drives a car by speed and yaw instead of forces. FixedUpdate reads the controls, lets NextSpeed
 * work out the new speed from the throttle and the previous speed, then turns and moves the
 * transform. speed_ carries over between steps, while throttle and steering are read afresh.
 */
#include "engine/vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serial/Registry.h"

namespace hr {
namespace {

const TypeRegistration<VehicleController> kVehicleController("VehicleController", [](auto& t) {
    t.Field("controls", &VehicleController::controls);
    t.Field("maxSpeed", &VehicleController::maxSpeed);
    t.Field("maxReverseSpeed", &VehicleController::maxReverseSpeed);
    t.Field("acceleration", &VehicleController::acceleration);
    t.Field("braking", &VehicleController::braking);
    t.Field("coastDeceleration", &VehicleController::coastDeceleration);
    t.Field("steerAngle", &VehicleController::steerAngle);
    t.Field("wheelBase", &VehicleController::wheelBase);
});

constexpr float kMinWheelBase = 0.1f;

// Moves `value` toward `target` by at most `step` (step >= 0).
float Approach(float value, float target, float step) {
    return value < target ? std::min(target, value + step) : std::max(target, value - step);
}

float NonNegative(float v) {
    return std::isfinite(v) ? std::max(0.0f, v) : 0.0f;
}

}  // namespace

DrivingControls* VehicleController::ResolveControls() {
    // A reference that is set is used even if it yields null, and the car then coasts; the search
    // serves only an unset one. Its result is kept in found_ and sought again while that is null.
    if (controls.IsSet()) return controls.Get();
    if (DrivingControls* c = found_.Get()) return c;
    DrivingControls* c = GetEngine().FindObjectOfType<DrivingControls>();
    found_ = c;
    return c;
}

float VehicleController::NextSpeed(float dt) const {
    const float top = NonNegative(maxSpeed);
    const float reverseTop = NonNegative(maxReverseSpeed);
    const float accel = NonNegative(acceleration) * std::abs(throttle_) * dt;
    const float brake = NonNegative(braking) * std::abs(throttle_) * dt;
    if (throttle_ > 0.0f) {
        // Throttle against the motion brakes to exactly 0 first; driving the other way starts in a
        // later step.
        if (speed_ < 0.0f) return std::min(0.0f, speed_ + brake);
        // A car already above its top speed keeps its speed instead of dropping to the limit at
        // once.
        return speed_ < top ? std::min(top, speed_ + accel) : speed_;
    }
    if (throttle_ < 0.0f) {
        if (speed_ > 0.0f) return std::max(0.0f, speed_ - brake);
        return speed_ > -reverseTop ? std::max(-reverseTop, speed_ - accel) : speed_;
    }
    return Approach(speed_, 0.0f, NonNegative(coastDeceleration) * dt);
}

void VehicleController::FixedUpdate() {
    const float dt = GetEngine().time.fixedDeltaTime;
    DrivingControls* input = ResolveControls();
    throttle_ = input ? input->Vertical() : 0.0f;
    steering_ = input ? input->Horizontal() : 0.0f;

    Rigidbody* body = GetComponent<Rigidbody>();
    if (body && !body->IsActiveAndEnabled()) body = nullptr;
    if (body && body->isKinematic) {
        speed_ = 0.0f;  // parked: the kinematic body holds the car where it was put
        return;
    }
    speed_ = NextSpeed(dt);
    // Dividing keeps the sign of the speed however large the drag or step: drag 1 at 0.02 s
    // divides by 1.02.
    if (body) speed_ /= 1.0f + NonNegative(body->drag) * dt;

    Transform& t = GetTransform();
    const float wheel = glm::radians(std::clamp(steering_ * steerAngle, -89.0f, 89.0f));
    // At 10 m/s, a wheel base of 2.5 and wheels at 30 degrees this gives 10 / 2.5 * 0.577 = 2.31
    // rad/s. A standing car does not turn, and reversing flips the yaw.
    const float yawRate = speed_ / std::max(kMinWheelBase, wheelBase) * std::tan(wheel);  // rad/s
    if (std::isfinite(yawRate) && yawRate != 0.0f)
        t.SetRotation(glm::angleAxis(yawRate * dt, glm::vec3(0, 1, 0)) * t.Rotation());
    t.SetPosition(t.Position() + t.Forward() * (speed_ * dt));
    if (body) {
        // The transform has already made the horizontal move, so leftover body velocity would add
        // to it; the vertical part stays so that falling continues.
        body->SetVelocity({0.0f, body->Velocity().y, 0.0f});
        body->SetAngularVelocity(glm::vec3(0.0f));
    }
}

// Clearing the speed makes the car start from rest when enabled again.
void VehicleController::OnDisable() {
    speed_ = 0.0f;
    throttle_ = steering_ = 0.0f;
}

void VehicleController::DumpRuntime(nlohmann::json& out) const {
    out["speed"] = speed_;
    out["throttle"] = throttle_;
    out["steering"] = steering_;
}

}  // namespace hr
