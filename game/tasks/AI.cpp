/*
 * Moves a character along its route on the navigation mesh, one waypoint at a time, and keeps its
 * walk animation in step. OnEnable has to run before Start, which finds the animator through the
 * MainModel set there. Update then sends the agent to the waypoint at wp_no on each call. Without
 * patrol it raises reachDestination on arrival and leaves wp_no for others to advance; with patrol
 * it calls GotoNextPoint.
 */
#include "game/tasks/AI.h"

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/serial/Registry.h"
#include "game/player/PlayerAnimationC.h"
#include "game/player/PlayerInputControllerC.h"
#include "game/player/PlayerMove.h"
#include "game/tasks/Characters.h"

namespace game {
namespace {

// A patrolling agent takes the next waypoint once this little path is left.
constexpr float kPatrolReach = 0.5f;
constexpr float kRunningBlend = 0.5f;

const hr::TypeRegistration<AI> kAI("AI", [](hr::TypeBuilder<AI>& t) {
    t.Field("aI_Player", &AI::aI_Player);
    t.Field("stoping_distance", &AI::stoping_distance);
    t.Field("animal", &AI::animal);
    t.Field("female", &AI::female);
    t.Field("run", &AI::run);
    t.Field("patrol", &AI::patrol);
    t.Field("wp_no", &AI::wp_no);
    t.Field("waypoints", &AI::waypoints);
    t.Operation("GotoNextPoint", &AI::GotoNextPoint);
});

template <class T>
void DisableOn(hr::GameObject& object) {
    if (T* c = object.GetComponent<T>()) c->SetEnabled(false);
}

}  // namespace

void AI::Awake() {
    instance_.ReplaceOnWake(*this);
}

void AI::OnEnable() {
    MainModel = &GetGameObject();
    if (aI_Player) {
        DisableOn<PlayerMove>(GetGameObject());
        DisableOn<PlayerAnimationC>(GetGameObject());
        DisableOn<PlayerInputControllerC>(GetGameObject());
    }
}

void AI::Start() {
    agent_ = GetComponent<hr::NavMeshAgent>();
    if (agent_) agent_->stoppingDistance = stoping_distance;
    animator_ = AnimatorOf(MainModel.Get());
    if (animator_ && !animal) animator_->SetFloat("genderBlend", female ? 1.0f : 0.0f);
    if (patrol) {
        if (agent_) agent_->autoBraking = false;
        GotoNextPoint();
    }
    // With run, 1 is only the starting blend when there is no patrol: Update then replaces it with
    // kRunningBlend or 0.
    if (!waypoints.empty() && animator_) {
        if (run) animator_->SetFloat("walkBlend", 1.0f);
        animator_->SetBool("walk", true);
    }
}

// An index outside the list and an empty entry both count as missing. warnedRoute_ is not reset,
// so a component logs just its first failure, however often Update asks.
hr::GameObject* AI::CurrentWaypoint() {
    if (wp_no >= 0 && wp_no < static_cast<int>(waypoints.size())) {
        if (hr::GameObject* waypoint = waypoints[wp_no].Get()) return waypoint;
    }
    if (!warnedRoute_) {
        warnedRoute_ = true;
        hr::Log::Errorf("AI on '{}': waypoint {} of {} is missing; it stands still", GetGameObject().Path(),
                        wp_no, waypoints.size());
    }
    return nullptr;
}

void AI::GotoNextPoint() {
    if (waypoints.empty()) return;
    if (hr::GameObject* waypoint = CurrentWaypoint(); waypoint && agent_)
        agent_->SetDestination(waypoint->GetTransform().Position());
    // Adding count before the second remainder keeps the index valid even for a negative wp_no,
    // since % keeps the sign in C++. With 3 waypoints, 2 becomes 0, and -5 gives -4 % 3 = -1, then
    // 2.
    const int count = static_cast<int>(waypoints.size());
    wp_no = ((wp_no + 1) % count + count) % count;
}

void AI::Update() {
    hr::GameObject* waypoint = CurrentWaypoint();
    if (!waypoint) return;
    const glm::vec3 goal = waypoint->GetTransform().Position();
    if (agent_) agent_->SetDestination(goal);

    if (!patrol) {
        // This is straight-line distance, not path length; standing exactly at stoping_distance
        // already counts as arrived.
        const bool away = glm::distance(GetTransform().Position(), goal) > stoping_distance;
        if (animator_) {
            if (run) animator_->SetFloat("walkBlend", away ? kRunningBlend : 0.0f);
            animator_->SetBool("walk", away);
        }
        if (!away) reachDestination = true;
    } else if (agent_ && !agent_->PathPending() && agent_->RemainingDistance() < kPatrolReach && Enabled()) {
        GotoNextPoint();
    }
}

void AI::DumpRuntime(nlohmann::json& out) const {
    out["reachDestination"] = reachDestination;
    out["MainModel"] = MainModel ? nlohmann::json(MainModel->Path()) : nlohmann::json(nullptr);
}

}  // namespace game
