/*
 * Moves a car over the ground plane by setting its transform, one fixed step at a time.
 * FixedUpdate clears the last step's readings, asks NextTarget for a flat offset and passes it to
 * DriveToward, which checks for hurdles, turns and moves. NextTarget is also what advances the
 * route, whose progress lives in current_ and finished_ between steps. A destination takes
 * precedence and leaves that progress alone, so after ResetPath the car goes on to the same
 * waypoint.
 */
#include "engine/vehicle/AiCarController.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/serial/Registry.h"

namespace hr {
namespace {

const TypeRegistration<AiCarController> kAiCarController("AiCarController", [](auto& t) {
    t.Field("waypoints", &AiCarController::waypoints);
    t.Field("waypointsContainer", &AiCarController::waypointsContainer);
    t.Field("speed", &AiCarController::speed);
    t.Field("turnRate", &AiCarController::turnRate);
    t.Field("reachDistance", &AiCarController::reachDistance);
    t.Field("loop", &AiCarController::loop);
    t.Field("detectionDistance", &AiCarController::detectionDistance);
    t.Field("detectionAngle", &AiCarController::detectionAngle);
    t.Operation("ResetRoute", &AiCarController::ResetRoute);
});

constexpr float kPi = 3.14159265358979f;

// Drops the height, so a waypoint above or below the car can still be reached and slopes do not
// count as distance.
glm::vec3 Flat(glm::vec3 v) {
    return {v.x, 0.0f, v.z};
}

// Heading of a flat direction in radians: 0 along +z, growing toward +x.
float Yaw(glm::vec3 v) {
    return std::atan2(v.x, v.z);
}

// Brings an angle into (-pi, pi] so that the car turns the shorter way: 190 degrees becomes -170.
float WrapAngle(float radians) {
    while (radians > kPi)
        radians -= 2.0f * kPi;
    while (radians <= -kPi)
        radians += 2.0f * kPi;
    return radians;
}

// NaN, infinite and negative settings all read as 0, which keeps them out of the transform.
float NonNegative(float v) {
    return std::isfinite(v) ? std::max(0.0f, v) : 0.0f;
}

}  // namespace

std::vector<GameObject*> AiCarController::Route() const {
    std::vector<GameObject*> route;
    if (!waypoints.empty()) {
        // Missing waypoints stay in the list as null, so that indices keep matching `waypoints`;
        // NextTarget skips them.
        for (const Ref<GameObject>& w : waypoints)
            route.push_back(w.Get());
    } else if (GameObject* container = waypointsContainer.Get()) {
        route = container->Children();
    }
    return route;
}

void AiCarController::ResetRoute() {
    current_ = 0;
    finished_ = false;
}

bool AiCarController::HurdleAhead(glm::vec3 position, glm::vec3 heading) const {
    const float range = NonNegative(detectionDistance);
    // Cosines are compared instead of angles: 30 degrees gives a limit of about 0.866, and
    // directions nearer the heading score higher. The clamp matters because past 180 degrees the
    // cosine would rise again and narrow the cone.
    const float cosLimit = std::cos(glm::radians(std::clamp(NonNegative(detectionAngle), 0.0f, 180.0f)));
    for (GameObject* hurdle : GetEngine().FindGameObjectsWithTag("Hurdle")) {
        if (hurdle == &GetGameObject()) continue;
        const glm::vec3 rel = Flat(hurdle->GetTransform().Position() - position);
        const float d = glm::length(rel);
        if (d > range) continue;
        // A hurdle at the car's own spot has no direction to divide out, so it counts as ahead.
        if (d < 1e-4f || glm::dot(rel / d, heading) >= cosLimit) return true;
    }
    return false;
}

void AiCarController::SetDestination(glm::vec3 point) {
    destination_ = point;
    hasDestination_ = true;
}

float AiCarController::RemainingDistance() const {
    if (!hasDestination_) return 0.0f;
    const float d = glm::length(Flat(destination_ - GetTransform().Position()));
    return d <= NonNegative(reachDistance) ? 0.0f : d;
}

bool AiCarController::NextTarget(glm::vec3 position, glm::vec3& toTarget) {
    if (hasDestination_) {
        toTarget = Flat(destination_ - position);
        // Arriving does not clear the destination: if the car is later moved out of reach, it
        // drives back.
        return glm::length(toTarget) > NonNegative(reachDistance);
    }
    const std::vector<GameObject*> route = Route();
    if (finished_ || route.empty()) return false;
    // Take the next waypoint while the current one is reached (or missing).
    const int count = static_cast<int>(route.size());
    for (int skipped = 0;; ++skipped, ++current_) {
        // Checked before indexing, since the route is rebuilt on each call and may have become
        // shorter.
        if (current_ >= count) {
            if (!loop) {
                current_ = count;
                finished_ = true;
                return false;
            }
            current_ = 0;
        }
        // Ends the search when looping over waypoints that are all missing or within reach, which
        // would otherwise never finish. With 3 waypoints it tries four entries, the first one
        // twice, and then gives up for this step.
        if (skipped > count) return false;  // nothing on the route to drive to from here
        GameObject* waypoint = route[static_cast<std::size_t>(current_)];
        if (!waypoint) {
            // Logged once per component, as the flag is not cleared by ResetRoute.
            if (!warnedMissing_)
                Log::Warningf("AiCarController on '{}': waypoint {} is missing; skipped",
                              GetGameObject().Path(), current_);
            warnedMissing_ = true;
            continue;
        }
        toTarget = Flat(waypoint->GetTransform().Position() - position);
        if (glm::length(toTarget) > NonNegative(reachDistance)) return true;
    }
}

void AiCarController::FixedUpdate() {
    currentSpeed_ = 0.0f;
    blocked_ = false;
    if (isStopped_) return;
    glm::vec3 toTarget{0.0f};
    if (!NextTarget(GetTransform().Position(), toTarget)) return;
    DriveToward(toTarget);
}

void AiCarController::DriveToward(glm::vec3 toTarget) {
    Transform& t = GetTransform();
    const glm::vec3 position = t.Position();
    glm::vec3 heading = Flat(t.Forward());
    // A car pointing straight up or down has no flat heading, so +z stands in and normalize never
    // gets a zero vector.
    heading = glm::length(heading) > 1e-4f ? glm::normalize(heading) : glm::vec3(0.0f, 0.0f, 1.0f);
    if (HurdleAhead(position, heading)) {
        blocked_ = true;
        return;
    }

    const float dt = GetEngine().time.fixedDeltaTime;
    const float distance = glm::length(toTarget);
    const float delta = WrapAngle(Yaw(toTarget) - Yaw(heading));
    const float rate = glm::radians(NonNegative(turnRate));
    // At 90 degrees per second and a step of 0.02 s the turn is at most 1.8 degrees, and it never
    // passes the target's direction.
    const float turn = std::clamp(delta, -rate * dt, rate * dt);
    float v = NonNegative(speed);
    // The tightest circle it can drive has radius v / rate; the waypoint is reachable on a circle
    // tangent to the heading of radius distance / (2 sin |delta|), so slow down to fit it.
    const float sinDelta = std::abs(std::sin(delta));
    // With a turn rate of 90 degrees per second (1.571 rad/s), a target 4 m away and square to the
    // side limits the speed to 1.571 * 4 / 2 = 3.14 m/s. A target straight ahead or behind has a
    // sine near 0 and sets no limit. A zero rate is left out because it would limit the speed to
    // 0.
    if (rate > 0.0f && sinDelta > 1e-3f) v = std::min(v, rate * distance / (2.0f * sinDelta));

    t.SetRotation(glm::angleAxis(turn, glm::vec3(0, 1, 0)) * t.Rotation());
    // The move uses the flat heading after the turn, so the car's height does not change here.
    const glm::vec3 forward = glm::angleAxis(turn, glm::vec3(0, 1, 0)) * heading;
    t.SetPosition(position + forward * (v * dt));
    currentSpeed_ = v;
}

void AiCarController::DumpRuntime(nlohmann::json& out) const {
    out["waypoint"] = current_;
    out["finished"] = finished_;
    out["blocked"] = blocked_;
    out["speed"] = currentSpeed_;
    out["stopped"] = isStopped_;
    if (hasDestination_) out["destination"] = {destination_.x, destination_.y, destination_.z};
}

}  // namespace hr
