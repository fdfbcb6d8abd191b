/*
 * Steers an agent towards a target and decides on arrival by straight-line distance. Start looks
 * up the agent that Update drives; Stop switches agent and component off, which ends the updates
 * until something such as SwitchWalker enables both again.
 */
#include "game/activities/NavMeshTest.h"

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/serial/Registry.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSteps.h"

namespace game {
namespace {

const hr::TypeRegistration<NavMeshTest> kNavMeshTest("NavMeshTest", [](auto& t) {
    t.Field("Destination", &NavMeshTest::Destination);
    t.Field("StoppingDistance", &NavMeshTest::StoppingDistance);
    t.Field("temp", &NavMeshTest::temp);
    t.Field("GM", &NavMeshTest::GM);
    t.Field("dog", &NavMeshTest::dog);
    t.Field("KeepGoing", &NavMeshTest::KeepGoing);
    t.Field("Setposition", &NavMeshTest::Setposition);
    t.Field("pos", &NavMeshTest::pos);
});

}  // namespace

void NavMeshTest::Start() {
    agent_ = GetComponent<hr::NavMeshAgent>();
    if (!agent_) hr::Log::Errorf("{}: NavMeshTest has no NavMeshAgent to drive", GetGameObject().Path());
}

void NavMeshTest::Update() {
    hr::GameObject* target = Destination.Get();
    // Without a target nothing changes: the agent keeps its last destination and the animation its
    // last state.
    if (!target) return;
    const glm::vec3 goal = target->GetTransform().Position();
    if (hr::NavMeshAgent* agent = agent_.Get()) agent->SetDestination(goal);
    // A dog leaves before the measurement, so Distance does not follow it.
    if (dog) return;
    distance_ = glm::distance(GetTransform().Position(), goal);
    // Exactly at the radius counts as arrived: with StoppingDistance 1.5, a distance of 1.5 stops
    // and 1.51 still walks.
    if (distance_ > StoppingDistance) {
        SetWalk(true);
        return;
    }
    SetWalk(false);
    if (!KeepGoing) Stop();
    // Setposition stops the walker even with KeepGoing set, and also when `pos` is empty.
    if (Setposition) {
        if (hr::GameObject* snap = pos.Get()) TakePose(GetGameObject(), *snap);
        Stop();
    }
}

void NavMeshTest::SetWalk(bool walking) {
    if (auto* animator = GetGameObject().GetComponentInChildren<hr::Animator>())
        animator->SetBool("walk", walking);
}

void NavMeshTest::Stop() {
    // The agent goes off too, or it would go on steering to its last destination.
    if (hr::NavMeshAgent* agent = agent_.Get()) agent->SetEnabled(false);
    SetEnabled(false);
}

void SwitchWalker(hr::GameObject& walker, bool on) {
    // A missing agent is passed over without a message; only a missing NavMeshTest is reported.
    if (auto* agent = walker.GetComponent<hr::NavMeshAgent>()) agent->SetEnabled(on);
    if (auto* test = walker.GetComponent<NavMeshTest>()) {
        test->SetEnabled(on);
    } else {
        hr::Log::Errorf("{}: has no NavMeshTest to walk with", walker.Path());
    }
}

void NavMeshTest::DumpRuntime(nlohmann::json& out) const {
    out["distance"] = distance_;
}

}  // namespace game
