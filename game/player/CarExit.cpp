/*
 * Passes the arrival's settings to the car and starts its exit, then adjusts the main camera. The
 * car reads those settings about a second later, when its delayed steps run.
 */
#include "game/player/CarExit.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/serial/Registry.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSteps.h"
#include "game/player/CarPlayer.h"

namespace game {
namespace {

const hr::TypeRegistration<CarExit> kCarExit("CarExit", [](auto& t) {
    t.Field("Next", &CarExit::Next);
    t.Field("position", &CarExit::position);
    t.Field("joystickOff", &CarExit::joystickOff);
    t.Field("cameraPosition", &CarExit::cameraPosition);
    t.Field("MainCamera", &CarExit::MainCamera);
});

}  // namespace

void CarExit::OnTriggerEnter(hr::Collider& other) {
    if (!other.GetGameObject().CompareTag("Player")) return;
    auto* car = other.GetGameObject().GetComponentInParent<CarPlayer>();
    if (!car) return;
    // Unset fields are not copied, so the car keeps the values it already has.
    if (Next) car->Next = Next;
    if (position) car->position = position;
    if (joystickOff) car->joystickOff = true;
    car->ExitCar();
    GameManager& gm = *GameManager::Instance();
    if (hr::GameObject* pose = cameraPosition.Get()) {
        // Follow goes off before the camera takes the fixed pose.
        gm.MainCameraOff();
        TakePose(*gm.mainCamera, *pose);
    }
    // Runs after the pose, so with both options set the camera ends with its follow on.
    if (MainCamera) gm.MainCameraOn();
    // Destroys the whole object, not just this component, so the volume serves one arrival.
    GetEngine().Destroy(&GetGameObject());
}

}  // namespace game
