/*
 * Turns the player's entry into this trigger into the level's failure routine, which runs on the
 * level flow controller; with no controller, the entry is only reported.
 */
#include "game/activities/CatchInRange.h"

#include "engine/serial/Registry.h"
#include "game/activities/ActivitySteps.h"
#include "game/level/GameManager.h"

namespace game {
namespace {

const hr::TypeRegistration<CatchInRange> kCatchInRange("CatchInRange", [](hr::TypeBuilder<CatchInRange>&) {});

}  // namespace

void CatchInRange::OnTriggerEnter(hr::Collider& other) {
    if (!IsPlayer(other)) return;
    if (GameManager* gm = LevelController(GetGameObject())) StartLevelFailed(*gm);
}

}  // namespace game
