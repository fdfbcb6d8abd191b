/*
 * Moves an object over a Detour navigation mesh. SetDestination only records a request; Tick, run
 * by NavMeshWorld, finds the agent's polygon if needed (Locate), turns a pending request into a
 * polygon corridor (Plan), refreshes the corners, works out this frame's speed and step, and hands
 * the goal to Advance, which moves, turns and places the object. poly_, path_ and position_ must
 * stay in agreement: path_ starts at the polygon under position_. Polygon references hold only for
 * the mesh version they were taken from, so a new version forces a fresh lookup.
 */
#include "engine/nav/NavMeshAgent.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/serial/Registry.h"

namespace hr {

static_assert(sizeof(glm::vec3) == 3 * sizeof(float), "positions are handed to Detour as float triples");

namespace {

constexpr int kMaxPath = 512;  // polygons in a path; longer ones are planned again at their end
constexpr int kMaxCorners = 64;
constexpr int kMaxVisited = 16;
constexpr float kSearchExtents[3] = {2.0f, 3.0f, 2.0f};  // how far from the mesh a point may lie (metres)
constexpr float kSameDestination = 1e-3f;                // metres
constexpr float kStopInside =
    0.05f;  // how far inside stoppingDistance it settles (metres, at most half of it)

const TypeRegistration<NavMeshAgent> kNavMeshAgent("NavMeshAgent", [](auto& t) {
    t.Field("speed", &NavMeshAgent::speed);
    t.Field("angularSpeed", &NavMeshAgent::angularSpeed);
    t.Field("acceleration", &NavMeshAgent::acceleration);
    t.Field("stoppingDistance", &NavMeshAgent::stoppingDistance);
    t.Field("autoBraking", &NavMeshAgent::autoBraking);
    t.Field("radius", &NavMeshAgent::radius);
    t.Field("height", &NavMeshAgent::height);
    t.Field("baseOffset", &NavMeshAgent::baseOffset);
    t.Operation("Stop", &NavMeshAgent::Stop);
    t.Operation("Resume", &NavMeshAgent::Resume);
    t.Operation("ResetPath", &NavMeshAgent::ResetPath);
});

bool Finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

void NavMeshAgent::OnEnable() {
    warned_ = false;
    path_.reserve(kMaxPath);
    scratch_.reserve(kMaxPath);
    corners_.reserve(kMaxCorners);
    NavMeshWorld::Of(GetEngine()).Register(*this);
}

// Uses Module rather than Of, so disabling an agent does not create a navigation world just to
// leave it.
void NavMeshAgent::OnDisable() {
    Drop();
    poly_ = 0;
    if (NavMeshWorld* world = GetEngine().Module<NavMeshWorld>()) world->Unregister(*this);
}

// Forgets the path and the motion but keeps poly_, destination_ and isStopped_. After ResetPath
// the agent is therefore still on the mesh, and a stopped agent stays stopped.
void NavMeshAgent::Drop() {
    hasPath_ = pathPending_ = truncated_ = false;
    status_ = NavMeshPathStatus::Invalid;
    path_.clear();
    corners_.clear();
    remaining_ = 0.0f;
    currentSpeed_ = 0.0f;
    velocity_ = glm::vec3(0.0f);
}

void NavMeshAgent::ResetPath() {
    Drop();
}

bool NavMeshAgent::SetDestination(glm::vec3 target) {
    if (!IsActiveAndEnabled()) {
        // Both warnings share warned_, which OnEnable resets, so calling this every frame logs at
        // most one of them per enabling.
        if (!warned_)
            Log::Warningf("NavMeshAgent on '{}': SetDestination on a disabled agent does nothing",
                          GetGameObject().Path());
        warned_ = true;
        return false;
    }
    if (!Finite(target)) {
        Log::Errorf("NavMeshAgent on '{}': SetDestination with a point that is not a number",
                    GetGameObject().Path());
        return false;
    }
    NavMeshWorld& world = NavMeshWorld::Of(GetEngine());
    if (!world.Query()) return false;
    // A polygon reference from an earlier mesh means nothing in the new one. Clearing it makes the
    // next line look the agent up again, which may move the object onto the mesh at once.
    if (meshVersion_ != world.Version()) poly_ = 0;
    if (!poly_ && !Locate(world, GetTransform().Position() - glm::vec3(0.0f, baseOffset, 0.0f))) {
        if (!warned_)
            Log::Warningf("NavMeshAgent on '{}' is not on the navigation mesh", GetGameObject().Path());
        warned_ = true;
        return false;
    }
    // Lets a script ask for the same point every frame without causing a new search each time.
    if ((hasPath_ || pathPending_) && glm::distance(target, destination_) < kSameDestination) return true;
    destination_ = target;
    pathPending_ = true;
    return true;
}

bool NavMeshAgent::Warp(glm::vec3 position) {
    if (!IsActiveAndEnabled()) return false;
    NavMeshWorld& world = NavMeshWorld::Of(GetEngine());
    if (!world.Query() || !Finite(position)) return false;
    Drop();
    return Locate(world, position);
}

// Snaps the agent to the nearest polygon within kSearchExtents of `feet`, which is the object's
// position less baseOffset. The extents reach that far to each side, so a point 2.5 m above the
// mesh is found and one 4 m above is not. On failure poly_ stays 0 and the object is not moved.
bool NavMeshAgent::Locate(NavMeshWorld& world, glm::vec3 feet) {
    dtNavMeshQuery* q = world.Query();
    poly_ = 0;
    path_.clear();
    meshVersion_ = world.Version();
    if (!q || !Finite(feet)) return false;
    dtPolyRef ref = 0;
    glm::vec3 nearest(0.0f);
    q->findNearestPoly(&feet.x, kSearchExtents, &world.Filter(), &ref, &nearest.x);
    if (!ref) return false;
    float h = 0.0f;
    if (dtStatusSucceed(q->getPolyHeight(ref, &nearest.x, &h))) nearest.y = h;
    poly_ = ref;
    position_ = nearest;
    Place();
    return true;
}

void NavMeshAgent::Place() {
    Transform& tr = GetTransform();
    tr.SetPosition(position_ + glm::vec3(0.0f, baseOffset, 0.0f));
    // Read back instead of reusing the sum, since Tick compares exactly: rounding inside the
    // transform would otherwise look like a script moving the object.
    written_ = tr.Position();
}

// Everything is reset first, so each early return leaves the agent with no path and an Invalid
// status. The request counts as handled even then, and a failed search is not repeated every
// frame.
void NavMeshAgent::Plan(NavMeshWorld& world) {
    pathPending_ = false;
    hasPath_ = truncated_ = false;
    status_ = NavMeshPathStatus::Invalid;
    path_.clear();
    corners_.clear();
    dtNavMeshQuery* q = world.Query();
    if (!q || !poly_) return;
    const dtQueryFilter& filter = world.Filter();
    dtPolyRef end = 0;
    q->findNearestPoly(&destination_.x, kSearchExtents, &filter, &end, &target_.x);
    if (!end) return;
    path_.resize(kMaxPath);
    int count = 0;
    dtStatus status =
        q->findPath(poly_, end, &position_.x, &target_.x, &filter, path_.data(), &count, kMaxPath);
    path_.resize(dtStatusFailed(status) ? 0 : count);
    if (path_.empty()) return;
    // Detour still succeeds when it cannot reach `end`, returning the corridor to the closest
    // polygon it found. target_ is then pulled onto that last polygon so the corners end inside
    // the corridor.
    if (path_.back() != end) {
        q->closestPointOnPoly(path_.back(), &target_.x, &target_.x, nullptr);
        // Tells a search that ran out of room, worth continuing from its end, from a destination
        // that is truly cut off, where planning again would change nothing.
        truncated_ = dtStatusDetail(status, DT_BUFFER_TOO_SMALL) || dtStatusDetail(status, DT_OUT_OF_NODES);
        status_ = NavMeshPathStatus::Partial;
    } else {
        status_ = NavMeshPathStatus::Complete;
    }
    hasPath_ = true;
    UpdateCorners(world);
}

void NavMeshAgent::UpdateCorners(NavMeshWorld& world) {
    corners_.resize(kMaxCorners);
    unsigned char flags[kMaxCorners];
    int n = 0;
    world.Query()->findStraightPath(&position_.x, &target_.x, path_.data(), static_cast<int>(path_.size()),
                                    &corners_[0].x, flags, nullptr, &n, kMaxCorners);
    corners_.resize(n);
    remaining_ = 0.0f;
    for (int i = 1; i < n; ++i)
        remaining_ += glm::distance(corners_[i - 1], corners_[i]);
    // With more corners than kMaxCorners the list stops early. The straight line to target_ stands
    // in for the rest, so remaining_ may read short but the agent does not take the last listed
    // corner for the end.
    if (n > 0 && !(flags[n - 1] & DT_STRAIGHTPATH_END)) remaining_ += glm::distance(corners_[n - 1], target_);
}

void NavMeshAgent::Tick(NavMeshWorld& world, float dt) {
    dtNavMeshQuery* q = world.Query();
    if (!q) {
        poly_ = 0;
        velocity_ = glm::vec3(0.0f);
        return;
    }
    Transform& tr = GetTransform();
    if (meshVersion_ != world.Version() || (poly_ && tr.Position() != written_)) {
        // A new mesh, or a script moved the object: find the place on the mesh again and replan.
        bool replan = hasPath_ || pathPending_;
        poly_ = 0;
        // Turns the current path back into a request, so the agent heads for the same destination_
        // from its new place.
        if (replan) hasPath_ = false, pathPending_ = true;
    }
    if (!poly_ && !Locate(world, tr.Position() - glm::vec3(0.0f, baseOffset, 0.0f))) {
        velocity_ = glm::vec3(0.0f);
        return;
    }
    if (pathPending_) Plan(world);
    // Written as !(dt > 0) so that a NaN is caught along with zero, as Advance divides by dt.
    // Stopping keeps the path but zeroes the speed, so Resume accelerates from rest.
    if (!hasPath_ || isStopped_ || !(dt > 0.0f)) {
        velocity_ = glm::vec3(0.0f);
        if (isStopped_) currentSpeed_ = 0.0f;
        return;
    }
    UpdateCorners(world);
    const float stop = std::max(stoppingDistance, 0.0f);
    // A stop of 2 settles at 1.95, 0.06 at 0.03, and 0 at exactly 0.
    const float settle = stop - std::min(kStopInside, 0.5f * stop);  // where it comes to rest
    // It comes to rest at `settle`, not at the first step within `stop`: a check of the straight-line
    // distance against stoppingDistance then passes even with the mesh a little above the target.
    if (remaining_ <= settle + 1e-4f || corners_.size() < 2) {
        velocity_ = glm::vec3(0.0f);
        currentSpeed_ = 0.0f;
        if (truncated_ && remaining_ <= stop + 1e-4f) pathPending_ = true;  // the rest of a long path
        return;
    }
    float left = remaining_ - settle;
    float wanted = std::max(speed, 0.0f);
    // The highest speed from which the agent can still halt in `left` metres, v = sqrt(2·a·d). At
    // the default 3.5 m/s and 8 m/s², braking begins about 0.77 m before the resting point.
    if (autoBraking && acceleration > 0.0f) wanted = std::min(wanted, std::sqrt(2.0f * acceleration * left));
    // At 8 m/s² and a 0.02 s frame, speed changes by at most 0.16 m/s. Without a positive
    // acceleration, a resting agent reaches the wanted speed in one frame.
    float change = acceleration > 0.0f ? acceleration * dt : wanted;
    currentSpeed_ += std::clamp(wanted - currentSpeed_, -change, change);
    float step = std::min(currentSpeed_ * dt, left);

    // The point `step` metres along the corners.
    glm::vec3 goal = position_;
    // Spends the step corner by corner: with 1.5 m to go and a corner 1 m away, it reaches that
    // corner and continues 0.5 m toward the next. d is at least step, hence above zero, whenever
    // it divides.
    for (std::size_t i = 1; i < corners_.size() && step > 0.0f; ++i) {
        float d = glm::distance(goal, corners_[i]);
        if (d >= step) {
            goal += (corners_[i] - goal) * (step / d);
            step = 0.0f;
        } else {
            goal = corners_[i];
            step -= d;
        }
    }
    Advance(world, goal, dt);
}

// Slides toward `goal` within the mesh, so the agent may end short of it at a boundary. If Detour
// fails, nothing changes and the path is kept.
void NavMeshAgent::Advance(NavMeshWorld& world, glm::vec3 goal, float dt) {
    dtNavMeshQuery* q = world.Query();
    dtPolyRef visited[kMaxVisited];
    int count = 0;
    glm::vec3 result = position_;
    if (dtStatusFailed(q->moveAlongSurface(path_.front(), &position_.x, &goal.x, &world.Filter(), &result.x,
                                           visited, &count, kMaxVisited)) ||
        count == 0)
        return;
    // Keep the corridor starting at the polygon now stood on: the polygons walked through, newest
    // first, joined to the rest of the path where the two meet.
    int atPath = -1, atVisited = -1;
    // Searches from the far end of the path to find the furthest polygon already reached. Path
    // {1,2,3,4} with visited {1,2,3} becomes {3,4}; straying with visited {1,9} gives {9,1,2,3,4},
    // so the corridor still leads back.
    for (int i = static_cast<int>(path_.size()) - 1; i >= 0 && atPath < 0; --i)
        for (int j = count - 1; j >= 0; --j)
            if (path_[i] == visited[j]) {
                atPath = i, atVisited = j;
                break;
            }
    if (atPath >= 0) {
        scratch_.clear();
        for (int j = count - 1; j > atVisited && static_cast<int>(scratch_.size()) < kMaxPath; --j)
            scratch_.push_back(visited[j]);
        for (int i = atPath;
             i < static_cast<int>(path_.size()) && static_cast<int>(scratch_.size()) < kMaxPath; ++i)
            scratch_.push_back(path_[i]);
        path_.swap(scratch_);
    }
    float h = 0.0f;
    // moveAlongSurface does not fit the result to the surface height, so it is looked up on the
    // polygon the agent now stands on.
    if (dtStatusSucceed(q->getPolyHeight(path_.front(), &result.x, &h))) result.y = h;
    poly_ = path_.front();
    glm::vec3 moved = result - position_;
    velocity_ = moved / dt;
    remaining_ = std::max(0.0f, remaining_ - glm::length(moved));
    position_ = result;
    Face(moved, dt);
    Place();
}

// Yaw is measured from +Z toward +X, so motion along +X means 90 degrees. Tiny or purely vertical
// motion has no usable heading and leaves the rotation alone.
void NavMeshAgent::Face(glm::vec3 motion, float dt) {
    glm::vec2 flat(motion.x, motion.z);
    if (glm::length(flat) < 1e-5f) return;
    Transform& tr = GetTransform();
    float target = glm::degrees(std::atan2(flat.x, flat.y));
    glm::vec3 f = tr.Forward();
    // A forward vector pointing straight up or down has no yaw; using the target makes the agent
    // face its motion at once.
    float current = (std::abs(f.x) + std::abs(f.z) > 1e-5f) ? glm::degrees(std::atan2(f.x, f.z)) : target;
    // Takes the short way round: from 170 to -170 the raw difference is -340, which becomes +20.
    float delta = std::remainder(target - current, 360.0f);
    float turn = std::max(angularSpeed, 0.0f) * dt;
    tr.SetRotation(QuatFromEuler(glm::vec3(0.0f, current + std::clamp(delta, -turn, turn), 0.0f)));
}

// Shows the destination as asked for, which can differ from target_, the point on the mesh where
// the path really ends.
void NavMeshAgent::DumpRuntime(nlohmann::json& out) const {
    out["destination"] = nlohmann::json::array({destination_.x, destination_.y, destination_.z});
    out["remainingDistance"] = remaining_;
    out["pathPending"] = pathPending_;
    out["isStopped"] = isStopped_;
    out["hasPath"] = hasPath_;
    out["velocity"] = nlohmann::json::array({velocity_.x, velocity_.y, velocity_.z});
}

}  // namespace hr
