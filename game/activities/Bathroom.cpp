/*
 * Runs a one-time visit: the trigger sets a flag and hides things, and a coroutine later brings
 * them back, opens the next step and destroys this object.
 */
#include "game/activities/Bathroom.h"

#include "engine/core/Engine.h"
#include "engine/serial/Registry.h"
#include "game/activities/ActivitySteps.h"
#include "game/level/LevelSteps.h"

namespace game {
namespace {

const hr::TypeRegistration<Bathroom> kBathroom("Bathroom", [](hr::TypeBuilder<Bathroom>& t) {
    t.Field("ThisParticle", &Bathroom::ThisParticle);
    t.Field("NextParticle", &Bathroom::NextParticle);
    t.Field("ObjectsOnOff", &Bathroom::ObjectsOnOff);
});

}  // namespace

void Bathroom::OnTriggerEnter(hr::Collider& other) {
    if (!IsPlayer(other) || inside_) return;
    // Set before the coroutine starts, so walking in again during the wait starts no second visit.
    inside_ = true;
    SetObjectActive(ThisParticle, false);
    hr::SetActiveAll(ObjectsOnOff, false);
    StartCoroutine(Inside(), "Inside");
}

hr::Task Bathroom::Inside() {
    co_await hr::WaitSeconds(1.0);
    co_await hr::WaitSeconds(6.0);
    hr::SetActiveAll(ObjectsOnOff, true);
    SetObjectActive(NextParticle, true);
    // This comes last because the list and the next marker are read from this component.
    GetEngine().Destroy(&GetGameObject());
}

}  // namespace game
