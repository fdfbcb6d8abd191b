/*
 * Start hands the target to the agent and pins the line's first point, and DrawPath replaces the
 * line with the agent's corners after a wait.
 */
#include "game/activities/ShotFootsteps.h"

#include "engine/core/Log.h"
#include "engine/serial/Registry.h"

namespace game {
namespace {

constexpr double kPlanTime = 1.0;  // seconds given to the agent to plan its path

const hr::TypeRegistration<ShotFootsteps> kShotFootsteps(
    "ShotFootsteps", [](hr::TypeBuilder<ShotFootsteps>& t) {
        t.Field("lineRenderer", &ShotFootsteps::lineRenderer);
        t.Field("navmeshAgent", &ShotFootsteps::navmeshAgent);
        t.Field("agentTarget", &ShotFootsteps::agentTarget);
    });

}  // namespace

void ShotFootsteps::Start() {
    // All three are checked before the coroutine starts, because DrawPath uses the line and the
    // agent without testing them.
    if (!lineRenderer || !navmeshAgent || !agentTarget) {
        hr::Log::Errorf("{}: ShotFootsteps needs a line, an agent and a target", GetGameObject().Path());
        return;
    }
    navmeshAgent->SetDestination(agentTarget->GetTransform().Position());
    // Point 0 has to exist before it is written.
    if (lineRenderer->PositionCount() < 1) lineRenderer->SetPositionCount(1);
    lineRenderer->SetPosition(0, GetTransform().Position());
    StartCoroutine(DrawPath(), "DrawPath");
}

hr::Task ShotFootsteps::DrawPath() {
    co_await hr::WaitSeconds(kPlanTime);
    const auto& corners = navmeshAgent->Corners();
    // The count is set first so that each index exists when it is written; with no corners it
    // becomes 0 and the loop writes nothing.
    lineRenderer->SetPositionCount(static_cast<int>(corners.size()));
    for (std::size_t i = 0; i < corners.size(); ++i)
        lineRenderer->SetPosition(static_cast<int>(i), corners[i]);
}

}  // namespace game
