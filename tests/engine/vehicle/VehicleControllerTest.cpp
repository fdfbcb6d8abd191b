/*
 * Drives a car through the input axes and checks its speed, heading and position against
 * hand-worked motion, then does the same for the camera that follows it. Drive sets both axes and
 * steps whole frames, so successive calls in a test continue from the speed and heading the last
 * one left. The fixture's driving controls decide whether the axes reach the car, and several
 * tests switch them off or replace them. The camera test has an engine of its own and moves the
 * car directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/CarCamera.h"
#include "engine/vehicle/DrivingControls.h"
#include "engine/vehicle/VehicleController.h"

namespace hr {
namespace {

constexpr float kStep = 1.0f / 60.0f;

class VehicleControllerTest : public testing::Test {
protected:
    void SetUp() override {
        Log::Reset();
        engine.Step(kStep);  // the car starts; fixed steps come from the next frame on
    }
    void Drive(float vertical, float horizontal, float seconds) {
        input.SetAxis("Vertical", vertical);
        input.SetAxis("Horizontal", horizontal);
        // Rounded rather than cut off, because the float division can land just under a whole
        // number and would lose a frame. One second is 60 frames.
        const int frames = static_cast<int>(std::lround(seconds / kStep));
        for (int i = 0; i < frames; ++i)
            engine.Step(kStep);
    }

    // The members below are initialised from the engine, so it has to stay the first of them.
    Engine engine;
    InputSystem& input = InputSystem::Of(engine);
    DrivingControls* controls = engine.CreateObject("TorqCanvas")->AddComponent<DrivingControls>();
    GameObject* car = engine.CreateObject("Car");
    VehicleController* vehicle = car->AddComponent<VehicleController>();
};

TEST_F(VehicleControllerTest, ThrottleAcceleratesForwardUpToTheTopSpeed) {
    Drive(1.0f, 0.0f, 1.0f);
    EXPECT_NEAR(vehicle->Speed(), 6.0f, 1e-3f);
    // 60 steps of 0.1 m/s more each: 6 * (1 + ... + 60) / 3600 metres.
    EXPECT_NEAR(car->GetTransform().Position().z, 6.0f * 1830.0f / 3600.0f, 1e-3f);
    EXPECT_NEAR(car->GetTransform().Position().x, 0.0f, 1e-6f);
    Drive(1.0f, 0.0f, 4.0f);
    // Five seconds at 6 m/s² would give 30, so the speed has met the limit of 20.
    EXPECT_NEAR(vehicle->Speed(), 20.0f, 1e-4f);

    Drive(-1.0f, 0.0f, 1.0f);
    // Braking takes off 12 m/s in a second, twice what the throttle adds: 20 - 12 = 8.
    EXPECT_NEAR(vehicle->Speed(), 8.0f, 1e-3f) << "brake first";
    Drive(-1.0f, 0.0f, 2.0f);
    EXPECT_NEAR(vehicle->Speed(), -5.0f, 1e-4f) << "then reverse, to the reverse top speed";
}

TEST_F(VehicleControllerTest, SteeringTurnsTheWayTheWheelsPointAndBackwardsWhenReversing) {
    Drive(1.0f, 0.0f, 1.0f);
    // Steering needs a rolling car, which is why the straight second above comes first.
    Drive(0.5f, 1.0f, 0.5f);
    const float yaw = car->GetTransform().EulerAngles().y;
    EXPECT_GT(yaw, 10.0f);
    EXPECT_LT(yaw, 90.0f);
    EXPECT_GT(car->GetTransform().Position().x, 0.0f) << "right is +x";

    // Switched off and on, it starts from rest; a car at rest does not turn on the spot.
    vehicle->SetEnabled(false);
    vehicle->SetEnabled(true);
    EXPECT_EQ(vehicle->Speed(), 0.0f);
    const float atRest = car->GetTransform().EulerAngles().y;
    Drive(0.0f, -1.0f, 0.5f);
    EXPECT_NEAR(car->GetTransform().EulerAngles().y, atRest, 1e-3f);

    // Reversing with the wheels to the left swings the nose right.
    Drive(-1.0f, -1.0f, 1.0f);
    EXPECT_LT(vehicle->Speed(), 0.0f);
    // A growing yaw is a turn to the right, the opposite of where the wheels point.
    EXPECT_GT(car->GetTransform().EulerAngles().y, atRest);
}

TEST_F(VehicleControllerTest, WithTheControlsOffItGetsNoInputAndCoasts) {
    Drive(1.0f, 0.0f, 2.0f);
    controls->SetEnabled(false);
    Drive(1.0f, 1.0f, 1.0f);
    EXPECT_EQ(vehicle->Throttle(), 0.0f);
    EXPECT_EQ(vehicle->Steering(), 0.0f);
    // Two seconds of throttle gave 12 m/s, and coasting loses 1.5 in a second. The axes are still
    // at 1 here, so any other value would mean that input got through.
    EXPECT_NEAR(vehicle->Speed(), 12.0f - 1.5f, 1e-3f);
    EXPECT_NEAR(car->GetTransform().EulerAngles().y, 0.0f, 1e-4f);
    // At 1.5 m/s lost per second the remaining 10.5 are gone after 7 seconds; the other 3 show
    // that the speed stays at zero.
    Drive(1.0f, 0.0f, 10.0f);
    EXPECT_EQ(vehicle->Speed(), 0.0f) << "it stops, and does not roll back";

    controls->SetEnabled(true);
    // The component itself is on again, so only its inactive object can block the input.
    controls->GetGameObject().SetActive(false);
    Drive(1.0f, 0.0f, 1.0f);
    EXPECT_EQ(vehicle->Speed(), 0.0f) << "controls on an inactive canvas are off too";
}

TEST_F(VehicleControllerTest, ItObeysTheControlsItNamesOverTheScenesFirst) {
    auto* own = engine.CreateObject("OwnCanvas")->AddComponent<DrivingControls>();
    vehicle->controls = own;
    // The fixture's controls stay on, so a car that fell back to them would move.
    own->SetEnabled(false);
    Drive(1.0f, 0.0f, 1.0f);
    EXPECT_EQ(vehicle->Speed(), 0.0f);
    // Once the named controls are destroyed the car must not switch to the fixture's, which are
    // still enabled.
    engine.Destroy(&own->GetGameObject());
    Drive(1.0f, 0.0f, 1.0f);
    EXPECT_EQ(vehicle->Speed(), 0.0f) << "named controls that are gone give no input";
}

TEST_F(VehicleControllerTest, TheBodysDragBrakesItAndAKinematicBodyHoldsIt) {
    auto* body = car->AddComponent<Rigidbody>();
    body->useGravity = false;
    body->drag = 0.05f;
    Drive(1.0f, 0.0f, 2.0f);
    // dv/dt = 6 - 0.05 v from rest, for 2 s.
    const float cruising = vehicle->Speed();
    // The solution is (6 / 0.05) * (1 - e^(-0.05 * 2)), about 11.42 against 12 without drag. The
    // tolerance leaves room for stepping in frames instead of solving exactly.
    EXPECT_NEAR(cruising, 120.0f * (1.0f - std::exp(-0.1f)), 0.02f);
    EXPECT_LT(glm::length(body->Velocity()), 1e-5f) << "the controller owns the horizontal motion";

    body->drag = 5.0f;
    controls->SetEnabled(false);
    Drive(0.0f, 0.0f, 1.0f);
    // Coasting alone would take off only 1.5 of about 11.4, so the drag has to do this: e^-5
    // leaves less than one percent.
    EXPECT_LT(vehicle->Speed(), 0.1f * cruising);

    body->isKinematic = true;
    controls->SetEnabled(true);
    const glm::vec3 parked = car->GetTransform().Position();
    Drive(1.0f, 1.0f, 1.0f);
    // Full throttle and steering are applied, yet the speed is exactly zero and the car has not
    // moved at all.
    EXPECT_EQ(vehicle->Speed(), 0.0f);
    EXPECT_EQ(car->GetTransform().Position(), parked);
}

TEST(CarCamera, ItStartsBehindTheCarAndFollowsItWithDamping) {
    Engine engine;
    GameObject* car = engine.CreateObject("Car");
    auto* chase = engine.CreateObject("CarCamera")->AddComponent<CarCamera>();
    chase->target = car;
    engine.Step(0.1f);
    // The first step places the camera outright, 2.5 above and 6 behind the car, with no damping.
    EXPECT_NEAR(glm::distance(chase->GetTransform().Position(), glm::vec3(0, 2.5f, -6)), 0.0f, 1e-4f);
    // The camera aims at a point 1 unit above the car's origin; a dot product of 1 between unit
    // vectors means the same direction.
    const glm::vec3 look = glm::normalize(glm::vec3(0, 1, 0) - glm::vec3(0, 2.5f, -6));
    EXPECT_NEAR(glm::dot(chase->GetTransform().Forward(), look), 1.0f, 1e-5f);

    // The car turns to face +x and moves on: the camera closes 1 - e^(-5 × 0.1) of the gap.
    car->GetTransform().SetPosition({10, 0, 0});
    car->GetTransform().SetEulerAngles({0, 90, 0});
    engine.Step(0.1f);
    // Six behind a car at x = 10 that faces +x is x = 4. The step closes about 0.393 of the gap,
    // so the camera gets to roughly (1.57, 2.5, -3.64).
    const glm::vec3 desired{4, 2.5f, 0};
    const glm::vec3 expected =
        glm::vec3(0, 2.5f, -6) + (desired - glm::vec3(0, 2.5f, -6)) * (1 - std::exp(-0.5f));
    EXPECT_NEAR(glm::distance(chase->GetTransform().Position(), expected), 0.0f, 1e-4f);

    // Enabled again, it starts right behind the car.
    chase->SetEnabled(false);
    chase->SetEnabled(true);
    engine.Step(0.1f);
    EXPECT_NEAR(glm::distance(chase->GetTransform().Position(), desired), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace hr
