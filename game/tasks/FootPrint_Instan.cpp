/*
 * Sends a walker from the player's position and copies a footprint at its pose at fixed intervals.
 * One coroutine, started in Start, does it all: place the walker, enable its movement, drop prints
 * until it is near its goal, then destroy it.
 */
#include "game/tasks/FootPrint_Instan.h"

#include "engine/core/Engine.h"
#include "engine/serial/Content.h"
#include "engine/serial/Registry.h"
#include "game/level/GameManager.h"

namespace game {
namespace {

constexpr float kSettle = 0.05f;  // seconds before the walker is placed
constexpr float kStride = 0.3f;   // seconds between prints

const hr::TypeRegistration<FootPrint_Instan> kFootPrint_Instan(
    "FootPrint_Instan", [](hr::TypeBuilder<FootPrint_Instan>& t) {
        t.Field("NavObj", &FootPrint_Instan::NavObj);
        t.Field("FootPrint", &FootPrint_Instan::FootPrint);
        t.Field("heightAdjustment", &FootPrint_Instan::heightAdjustment);
    });

}  // namespace

void FootPrint_Instan::Start() {
    StartCoroutine(LayTrail(), "LayTrail");
}

hr::Task FootPrint_Instan::LayTrail() {
    MeshAgent = NavObj->GetComponent<NavMeshMove>();
    agent = NavObj->GetComponent<hr::NavMeshAgent>();
    co_await hr::WaitSeconds(kSettle);
    // The walker is placed before its components are enabled, so the walk begins at the player.
    NavObj->GetTransform().SetPosition(GameManager::Instance()->player->GetTransform().Position());
    MeshAgent->SetEnabled(true);
    agent->SetEnabled(true);
    co_await hr::WaitSeconds(kStride);
    // Testing at the end guarantees at least one print, about 0.35 s after the start (0.05 + 0.3).
    do {
        const hr::Transform& walker = NavObj->GetTransform();
        clone = hr::Instantiate(*FootPrint, &GetGameObject());
        clone->GetTransform().SetPosition(walker.Position() + glm::vec3(0.0f, heightAdjustment, 0.0f));
        clone->GetTransform().SetRotation(walker.Rotation());
        // Makes the copy visible even when the template is kept inactive.
        clone->SetActive(true);
        co_await hr::WaitSeconds(kStride);
    } while (MeshAgent->distance > MeshAgent->StoppingDistance);
    GetEngine().Destroy(NavObj.Get());
}

}  // namespace game
