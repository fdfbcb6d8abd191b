/*
 * Hands a new destination to a tagged walker that enters the trigger; the walker's own NavMeshTest
 * holds it from then on.
 */
#include "game/level/NextDestination.h"

#include "engine/physics/Collider.h"
#include "engine/serial/Registry.h"
#include "game/activities/NavMeshTest.h"

namespace game {
namespace {

const hr::TypeRegistration<NextDestination> kNextDestination("NextDestination", [](auto& t) {
    t.Field("Next", &NextDestination::Next);
});

}  // namespace

void NextDestination::OnTriggerEnter(hr::Collider& other) {
    hr::GameObject& walker = other.GetGameObject();
    // Either tag is enough; other colliders are ignored before any component lookup.
    if (!walker.CompareTag("Player") && !walker.CompareTag("OtherPlayers")) return;
    if (auto* test = walker.GetComponent<NavMeshTest>()) test->Destination = Next;
}

}  // namespace game
