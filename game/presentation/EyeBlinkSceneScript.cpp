/*
 * Runs a timed sequence of object switches, started by the player entering a trigger. The trigger
 * callback only filters by tag and starts the Blink coroutine, which does the rest and destroys
 * the object at its end.
 */
#include "game/presentation/EyeBlinkSceneScript.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/serial/Registry.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSteps.h"

namespace game {
namespace {

const hr::TypeRegistration<EyeBlinkSceneScript> kEyeBlinkSceneScript(
    "EyeBlinkSceneScript", [](hr::TypeBuilder<EyeBlinkSceneScript>& t) {
        t.Field("IfNext", &EyeBlinkSceneScript::IfNext);
        t.Field("Statement", &EyeBlinkSceneScript::Statement);
        t.Field("time_", &EyeBlinkSceneScript::time_);
        t.Field("EnableObjects", &EyeBlinkSceneScript::EnableObjects);
        t.Field("DisableObject", &EyeBlinkSceneScript::DisableObject);
        t.Field("ExtraDelay", &EyeBlinkSceneScript::ExtraDelay);
        t.Field("LateEnableObjects", &EyeBlinkSceneScript::LateEnableObjects);
        t.Field("LateDisableObjects", &EyeBlinkSceneScript::LateDisableObjects);
    });

}  // namespace

void EyeBlinkSceneScript::OnTriggerEnter(hr::Collider& other) {
    if (!other.GetGameObject().CompareTag("Player")) return;
    StartCoroutine(Blink(), "EyeBlink");
}

hr::Task EyeBlinkSceneScript::Blink() {
    // Nothing in this routine gives the controls back.
    if (GameManager* gm = GameManager::Instance().Get()) gm->CharacterControlsOff();
    co_await hr::WaitSeconds(1);
    // Adds to the wait above, so the first switch comes 3 s after entry. With an ExtraDelay of 2
    // the late switch comes at 5 s.
    co_await hr::WaitSeconds(2);
    SetObjectActive(IfNext, true);
    hr::SetActiveAll(EnableObjects, true);
    hr::SetActiveAll(DisableObject, false);
    co_await hr::WaitSeconds(ExtraDelay);
    hr::SetActiveAll(LateEnableObjects, true);
    hr::SetActiveAll(LateDisableObjects, false);
    // Has to stay last, since the late lists belong to this component.
    GetEngine().Destroy(&GetGameObject());
}

}  // namespace game
