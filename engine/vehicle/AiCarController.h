// AiCarController: drives a car along a route of waypoints by itself while it is enabled. Each fixed
// step it turns toward the current waypoint (at most turnRate degrees per second), slowing where the
// turn would be too wide to reach it, and moves forward; within reachDistance (measured flat) it
// takes the next waypoint, after the last one the first again when `loop`, else it stops for good.
// It stands still while an active object tagged "Hurdle" is within detectionDistance ahead (inside
// detectionAngle either side of its heading). It moves its transform itself (no physics needed).
#pragma once

#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace hr {

class AiCarController : public Component {
public:
    std::vector<Ref<GameObject>> waypoints;  // the route, in order
    Ref<GameObject> waypointsContainer;      // when `waypoints` is empty: this object's children
    float speed = 8.0f;                      // m/s on the straight
    float turnRate = 90.0f;                  // degrees per second
    float reachDistance = 2.0f;              // metres
    bool loop = false;                       // drive the route again from the first waypoint
    float detectionDistance = 8.0f;          // metres ahead in which a hurdle stops it
    float detectionAngle = 30.0f;            // degrees either side of the heading

    // Index of the waypoint it is driving to (the count once the route is done).
    int CurrentWaypoint() const { return current_; }
    bool Finished() const { return finished_; }
    bool Blocked() const { return blocked_; }
    // m/s in the last step.
    float CurrentSpeed() const { return currentSpeed_; }
    // Starts the route again from its first waypoint.
    void ResetRoute();

    void FixedUpdate() override;
    // {"waypoint", "finished", "blocked", "speed"}.
    void DumpRuntime(nlohmann::json& out) const override;

private:
    std::vector<GameObject*> Route() const;
    bool HurdleAhead(glm::vec3 position, glm::vec3 heading) const;

    int current_ = 0;
    bool finished_ = false;
    bool blocked_ = false;
    float currentSpeed_ = 0.0f;
    bool warnedMissing_ = false;
};

}  // namespace hr
