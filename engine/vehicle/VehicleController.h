// VehicleController: drives a car from its on-screen driving controls while it is enabled — a
// kinematic bicycle model stepped at the fixed physics rate, so a run is deterministic.
//
// Each fixed step: throttle ("Vertical" > 0) accelerates forward up to maxSpeed, or brakes while
// rolling back; brake ("Vertical" < 0) brakes while rolling forward, then reverses up to
// maxReverseSpeed; no input coasts to a stop. Steering turns the front wheels by up to steerAngle and
// the car yaws at speed / wheelBase × tan(wheel angle). The controller moves the transform itself.
// A Rigidbody on the car is how the game brakes and parks it: its `drag` damps the speed
// (v *= 1 / (1 + drag × dt)), and while it is kinematic the car is held where it is (speed 0); a
// dynamic body keeps only its vertical motion (gravity, ground), the controller owns the rest.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/vehicle/DrivingControls.h"

namespace hr {

class VehicleController : public Component {
public:
    Ref<DrivingControls> controls;   // the controls it obeys; unset: the first in the loaded scenes
    float maxSpeed = 20.0f;          // m/s forward
    float maxReverseSpeed = 5.0f;    // m/s backward
    float acceleration = 6.0f;       // m/s² at full throttle (and in reverse)
    float braking = 12.0f;           // m/s² at full brake
    float coastDeceleration = 1.5f;  // m/s² with no input
    float steerAngle = 30.0f;        // the front wheels' largest angle, degrees
    float wheelBase = 2.6f;          // metres between the axles; at least 0.1 is used

    // m/s along the car's forward axis; negative when reversing.
    float Speed() const { return speed_; }
    // The input of the last step, -1..1.
    float Throttle() const { return throttle_; }
    float Steering() const { return steering_; }

    void FixedUpdate() override;
    // A controller switched off stops the car's motion of its own; switched on it starts from rest.
    void OnDisable() override;
    // {"speed", "throttle", "steering"}.
    void DumpRuntime(nlohmann::json& out) const override;

private:
    DrivingControls* ResolveControls();
    float NextSpeed(float dt) const;

    Ref<DrivingControls> found_;  // the scene's controls when `controls` is unset
    float speed_ = 0.0f;
    float throttle_ = 0.0f;
    float steering_ = 0.0f;
};

}  // namespace hr
