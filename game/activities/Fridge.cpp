/*
 * Turns the player's presence in the trigger volume into the "open" flag of the door's animator,
 * through SetOpen.
 */
#include "game/activities/Fridge.h"

#include "engine/serial/Registry.h"
#include "game/activities/ActivitySteps.h"
#include "game/tasks/Characters.h"

namespace game {
namespace {

const hr::TypeRegistration<Fridge> kFridge("Fridge", [](hr::TypeBuilder<Fridge>& t) {
    t.Field("FridgeObj", &Fridge::FridgeObj);
});

}  // namespace

void Fridge::OnTriggerStay(hr::Collider& other) {
    // Written again on each stay report, so the flag holds until the exit clears it.
    if (IsPlayer(other)) SetOpen(true);
}

void Fridge::OnTriggerExit(hr::Collider& other) {
    if (IsPlayer(other)) SetOpen(false);
}

void Fridge::SetOpen(bool open) {
    if (hr::Animator* door = AnimatorOf(FridgeObj.Get())) door->SetBool("open", open);
}

}  // namespace game
