/*
 * Chooses a target once in Start, then measures the distance to it each frame and, within range,
 * turns towards it and steers the agent. Start fills both the target and the agent that Update
 * relies on, so it has to run first.
 */
#include "game/player/follow.h"

#include <glm/glm.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/serial/Registry.h"

namespace game {
namespace {

constexpr float kFollowRange = 20.0f;  // metres: once following, it keeps on within this

const hr::TypeRegistration<follow> kFollow("follow", [](hr::TypeBuilder<follow>& t) {
    t.Field("b_Animator", &follow::b_Animator);
    t.Field("total_Player", &follow::total_Player);
    t.Field("follow_human", &follow::follow_human);
    t.Field("mainModel", &follow::mainModel);
    t.Field("MinDist", &follow::MinDist);
    t.Field("DetectDistance", &follow::DetectDistance);
    t.Field("MoveSpeed", &follow::MoveSpeed);
});

}  // namespace

void follow::Start() {
    if (follow_human) {
        Player_ = follow_human;
    } else {
        // With nothing saved the index is 0, the first entry. An index outside the list leaves the
        // target null, and Update then returns at once.
        int dog = GetEngine().Store().GetInt("selecteddog", 0);
        if (dog >= 0 && dog < static_cast<int>(total_Player.size()))
            Player_ = total_Player[dog];
        else
            hr::Log::Errorf("{}: follow has no target {} (total_Player holds {})", GetGameObject().Path(),
                            dog, total_Player.size());
    }
    agent_ = GetComponent<hr::NavMeshAgent>();
}

void follow::Update() {
    hr::GameObject* target = Player_.Get();
    if (!target) return;
    glm::vec3 goal = target->GetTransform().Position();
    float distance = glm::distance(GetTransform().Position(), goal);
    if (distance > DetectDistance) return;

    // The trigger range gives way to the keep-following range: with DetectDistance at 5, a target
    // 6 m away is ignored at first but followed once it has been within 5 m.
    DetectDistance = kFollowRange;
    hr::Ref<hr::Animator> animator;
    if (b_Animator) {
        animator = mainModel->GetComponent<hr::Animator>();
        animator->SetBool("run", true);
    }
    GetTransform().LookAt(goal);
    if (distance >= MinDist) {
        agent_->SetDestination(goal);
    } else if (b_Animator) {
        agent_->stoppingDistance = MinDist;
        animator->SetBool("run", false);
    }
}

}  // namespace game
