/*
 * Plays a closing sequence once: the trigger sets closing_ and hides the markers, then the Closing
 * coroutine fades, switches the lists and completes the level on fixed delays.
 */
#include "game/activities/LastSeen.h"

#include "engine/serial/Registry.h"
#include "game/activities/ActivitySteps.h"
#include "game/level/GameManager.h"

namespace game {
namespace {

const hr::TypeRegistration<LastSeen> kLastSeen("LastSeen", [](hr::TypeBuilder<LastSeen>& t) {
    t.Field("childparticles", &LastSeen::childparticles);
    t.Field("EnableObjects", &LastSeen::EnableObjects);
    t.Field("DisableObject", &LastSeen::DisableObject);
});

}  // namespace

void LastSeen::OnTriggerEnter(hr::Collider& other) {
    if (!IsPlayer(other) || closing_) return;
    // Checked before closing_ is set, so an entry without a level controller does not use up the
    // single run.
    if (!LevelController(GetGameObject())) return;
    closing_ = true;  // one closing scene, one completion
    hr::SetActiveAll(childparticles, false);
    StartCoroutine(Closing(), "Closing");
}

hr::Task LastSeen::Closing() {
    co_await hr::WaitSeconds(2.0);
    GameManager::Instance()->FadeInOut();
    co_await hr::WaitSeconds(1.0);
    // The lists switch 1 s into the fade, 3 s after the entry; the level completes at 9 s.
    hr::SetActiveAll(EnableObjects, true);
    hr::SetActiveAll(DisableObject, false);
    co_await hr::WaitSeconds(6.0);
    GameManager::Instance()->LevelComplete();
}

}  // namespace game
