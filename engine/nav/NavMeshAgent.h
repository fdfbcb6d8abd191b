// A navigation agent: walks its object along paths on the navigation mesh (see NavMeshWorld).
//
// SetDestination asks for a path; it is computed at the start of the next frame, and pathPending reads
// true until then. Each frame the agent follows the path's corners at up to `speed`, changing speed by
// at most `acceleration` per second (slowing for the end with `autoBraking`), turns its object about
// the vertical toward its motion at up to `angularSpeed`, and keeps to the mesh surface with its
// object's origin `baseOffset` above it. It stops once the path left is within `stoppingDistance`
// (settling a little inside it, so a straight-line check against the same distance passes);
// remainingDistance then reads that path length, exactly 0 when stoppingDistance is 0. A transform moved
// by a script counts as a warp. A disabled agent keeps still and drops its path. Agents do not avoid
// each other.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"

namespace hr {

class NavMeshWorld;

enum class NavMeshPathStatus : int {
    Complete = 0,  // reaches the destination
    Partial = 1,   // the destination cannot be reached; it leads to the nearest point
    Invalid = 2,   // no path
};

class NavMeshAgent : public Component {
public:
    float speed = 3.5f;             // m/s
    float angularSpeed = 120.0f;    // degrees per second
    float acceleration = 8.0f;      // m/s²
    float stoppingDistance = 0.0f;  // metres of path left at which it stops
    bool autoBraking = true;        // slow down for the end of the path
    float radius = 0.5f;            // metres (the mesh is built for NavMeshWorld's agent radius)
    float height = 2.0f;            // metres
    float baseOffset = 0.0f;        // height of the object's origin above the mesh (metres)

    // Asks for a path to `target`; false when the agent is disabled or not on a mesh. Asking again
    // for the same point keeps the current path.
    bool SetDestination(glm::vec3 target);
    glm::vec3 Destination() const { return destination_; }
    bool IsStopped() const { return isStopped_; }
    void SetIsStopped(bool stopped) { isStopped_ = stopped; }
    void Stop() { isStopped_ = true; }
    void Resume() { isStopped_ = false; }
    void ResetPath();
    // Moves to the nearest mesh point of `position` and drops the path; false when there is none.
    bool Warp(glm::vec3 position);

    float RemainingDistance() const { return remaining_; }  // metres of path left
    bool PathPending() const { return pathPending_; }
    bool HasPath() const { return hasPath_; }
    NavMeshPathStatus PathStatus() const { return status_; }
    bool isOnNavMesh() const { return poly_ != 0; }
    glm::vec3 Velocity() const { return velocity_; }  // m/s
    // The corners of the path, from the agent's position to its end.
    const std::vector<glm::vec3>& Corners() const { return corners_; }

    void OnEnable() final;
    void OnDisable() final;
    void DumpRuntime(nlohmann::json& out) const override;

private:
    friend class NavMeshWorld;
    void Tick(NavMeshWorld& world, float dt);
    bool Locate(NavMeshWorld& world, glm::vec3 feet);
    void Plan(NavMeshWorld& world);
    void UpdateCorners(NavMeshWorld& world);
    void Advance(NavMeshWorld& world, glm::vec3 goal, float dt);
    void Face(glm::vec3 motion, float dt);
    void Place();
    void Drop();

    glm::vec3 destination_{0.0f};  // as asked
    glm::vec3 target_{0.0f};       // the path's end on the mesh
    bool isStopped_ = false;
    bool pathPending_ = false;
    bool hasPath_ = false;
    bool truncated_ = false;  // the path ran out of search space: plan again at its end
    bool warned_ = false;
    NavMeshPathStatus status_ = NavMeshPathStatus::Invalid;
    float remaining_ = 0.0f;
    float currentSpeed_ = 0.0f;
    glm::vec3 velocity_{0.0f};
    std::uint32_t poly_ = 0;  // the mesh polygon it stands on (0: not on the mesh)
    std::uint32_t meshVersion_ = 0;
    glm::vec3 position_{0.0f};                   // on the mesh
    glm::vec3 written_{0.0f};                    // the object position it last wrote
    std::vector<std::uint32_t> path_, scratch_;  // polygons from the current one to the end
    std::vector<glm::vec3> corners_;
};

}  // namespace hr
