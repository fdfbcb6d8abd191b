/*
 * Computes the wanted camera point in each late update, moves there fully or partly, then aims at
 * the car. snap_ carries the request from OnEnable to the first update that has a target.
 */
#include "engine/vehicle/CarCamera.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/serial/Registry.h"

namespace hr {
namespace {

const TypeRegistration<CarCamera> kCarCamera("CarCamera", [](auto& t) {
    t.Field("target", &CarCamera::target);
    t.Field("distance", &CarCamera::distance);
    t.Field("height", &CarCamera::height);
    t.Field("lookHeight", &CarCamera::lookHeight);
    t.Field("damping", &CarCamera::damping);
});

}  // namespace

void CarCamera::OnEnable() {
    snap_ = true;
}

glm::vec3 CarCamera::Desired(const Transform& car) {
    // Only the heading counts: a car nosing up a ramp should not swing the camera under it.
    glm::vec3 forward = car.Forward();
    forward.y = 0.0f;
    // When the car points straight up or down, the last usable direction is kept.
    if (glm::length(forward) > 1e-4f) back_ = -glm::normalize(forward);
    return car.Position() + back_ * distance + glm::vec3(0.0f, height, 0.0f);
}

void CarCamera::LateUpdate() {
    GameObject* car = target.Get();
    if (!car) return;
    Transform& t = GetTransform();
    const glm::vec3 desired = Desired(car->GetTransform());
    const float dt = GetEngine().time.deltaTime;
    if (snap_ || !(damping > 0.0f)) {
        t.SetPosition(desired);
        snap_ = false;
    } else {
        // With damping 5 and a frame of 0.02 s the share is about 0.095. It stays below 1, so the
        // camera cannot overshoot.
        const float share = 1.0f - std::exp(-damping * dt);
        t.SetPosition(t.Position() + (desired - t.Position()) * share);
    }
    const glm::vec3 look = car->GetTransform().Position() + glm::vec3(0.0f, lookHeight, 0.0f);
    // Aimed from the new position, so it must follow the move.
    t.SetRotation(LookRotation(look - t.Position()));
}

}  // namespace hr
