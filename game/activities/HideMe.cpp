/*
 * Deactivates an entering object tagged "OtherPlayers" and ignores the rest, the player included;
 * nothing here switches the pupil on again.
 */
#include "game/activities/HideMe.h"

#include "engine/physics/Collider.h"
#include "engine/serial/Registry.h"

namespace game {
namespace {

const hr::TypeRegistration<HideMe> kHideMe("HideMe", [](hr::TypeBuilder<HideMe>&) {});

}  // namespace

void HideMe::OnTriggerEnter(hr::Collider& other) {
    if (other.GetGameObject().CompareTag("OtherPlayers")) other.GetGameObject().SetActive(false);
}

}  // namespace game
