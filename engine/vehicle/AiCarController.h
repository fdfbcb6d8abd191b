// AiCarController: drives a car along a route of waypoints by itself while it is enabled. Each fixed
// step it turns toward the current waypoint (at most turnRate degrees per second), slowing where the
// turn would be too wide to reach it, and moves forward; within reachDistance (measured flat) it
// takes the next waypoint, after the last one the first again when `loop`, else it stops for good.
// It stands still while an active object tagged "Hurdle" is within detectionDistance ahead (inside
// detectionAngle either side of its heading). It moves its transform itself (no physics needed).
//
// A game that plans the route itself hands it one destination at a time instead (SetDestination):
// the car then drives to that point, stops once within reachDistance (RemainingDistance reads 0) and
// waits for the next. Stop holds it where it is until Resume, in either mode.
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

    // Drives to `point` instead of the route, until ResetPath.
    void SetDestination(glm::vec3 point);
    void ResetPath() { hasDestination_ = false; }
    bool HasDestination() const { return hasDestination_; }
    glm::vec3 Destination() const { return destination_; }
    // Flat metres to the destination; 0 once it is within reachDistance, or when there is none.
    float RemainingDistance() const;
    void Stop() { isStopped_ = true; }
    void Resume() { isStopped_ = false; }
    bool IsStopped() const { return isStopped_; }

    void FixedUpdate() override;
    // {"waypoint", "finished", "blocked", "speed", "stopped", and "destination" while there is one}.
    void DumpRuntime(nlohmann::json& out) const override;

private:
    std::vector<GameObject*> Route() const;
    bool HurdleAhead(glm::vec3 position, glm::vec3 heading) const;
    // The flat offset to the point driven to now; false when there is none (route done or empty).
    bool NextTarget(glm::vec3 position, glm::vec3& toTarget);
    // One step toward a flat offset: the turn, the speed that fits it, and the move.
    void DriveToward(glm::vec3 toTarget);

    int current_ = 0;
    bool finished_ = false;
    bool blocked_ = false;
    float currentSpeed_ = 0.0f;
    bool warnedMissing_ = false;
    bool hasDestination_ = false;
    glm::vec3 destination_{0.0f};
    bool isStopped_ = false;
};

}  // namespace hr
