#include "game/tasks/NavMeshMove.h"

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/serial/Registry.h"

namespace game {
namespace {

const hr::TypeRegistration<NavMeshMove> kNavMeshMove("NavMeshMove", [](hr::TypeBuilder<NavMeshMove>& t) {
    t.Field("Destination", &NavMeshMove::Destination);
    t.Field("speed", &NavMeshMove::speed);
    t.Field("StoppingDistance", &NavMeshMove::StoppingDistance);
});

}  // namespace

void NavMeshMove::Start() {
    agent = GetComponent<hr::NavMeshAgent>();
    if (agent) agent->speed = speed;
}

void NavMeshMove::Update() {
    const glm::vec3 goal = Destination->GetTransform().Position();
    // Asked every frame: the same point keeps the path, and an agent placed this frame gets it too.
    if (agent) agent->SetDestination(goal);
    distance = glm::distance(GetTransform().Position(), goal);
}

void NavMeshMove::DumpRuntime(nlohmann::json& out) const {
    out["distance"] = distance;
}

}  // namespace game
