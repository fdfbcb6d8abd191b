/*
 * OnTriggerEnter starts a single coroutine that carries the whole stop, from braking to the
 * release of the car. picking_ and the switched-off box collider keep a second entry from starting
 * it again.
 */
#include "game/activities/PickKids.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/serial/Registry.h"
#include "game/activities/ActivitySteps.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSteps.h"

namespace game {
namespace {

constexpr float kBrakeDrag = 5.0f;  // brakes the car hard

const hr::TypeRegistration<PickKids> kPickKids("PickKids", [](hr::TypeBuilder<PickKids>& t) {
    t.Field("Next", &PickKids::Next);
});

}  // namespace

void PickKids::OnTriggerEnter(hr::Collider& other) {
    if (!IsPlayer(other) || picking_) return;
    // Tested before picking_ is set, so an entry without a level controller does not use up the
    // pick-up.
    if (!LevelController(GetGameObject())) return;
    picking_ = true;
    StartCoroutine(Picking(), "Picking");
}

hr::Task PickKids::Picking() {
    GameManager& gm = *GameManager::Instance();
    SetBoxCollider(GetGameObject(), false);
    hr::GameObject* car = gm.car.Get();
    // A missing car or rigid body is logged and the sequence goes on, so the chain still reaches
    // Next.
    if (!car || !SetDrag(*car, kBrakeDrag))
        hr::Log::Errorf("{}: the level flow controller has no car with a rigid body to brake",
                        GetGameObject().Path());
    DisableDrivingControls(gm);
    co_await hr::WaitSeconds(2.0);
    gm.FadeInOut();
    co_await hr::WaitSeconds(1.0);
    // The car is fetched again, since the pointer taken before the 3 s of waiting may no longer be
    // valid.
    if (hr::GameObject* driven = gm.car.Get()) SetDrag(*driven, kDrivingDrag);
    if (auto* controls = gm.TorqCanvas.Get()) controls->SetEnabled(true);
    SetObjectActive(Next, true);
    GetEngine().Destroy(&GetGameObject());
}

}  // namespace game
