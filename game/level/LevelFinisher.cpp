#include "game/level/LevelFinisher.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serial/Registry.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSteps.h"

namespace game {
namespace {

const hr::TypeRegistration<LevelFinisher> kLevelFinisher("LevelFinisher", [](auto& t) {
    t.Field("WinDelay", &LevelFinisher::WinDelay);
    t.Field("CarFinish", &LevelFinisher::CarFinish);
    t.Field("start", &LevelFinisher::start);
});

// The drag that brings the arriving car to a stop.
constexpr float kBrakingDrag = 6.0f;

}  // namespace

void LevelFinisher::Start() {
    if (start) GameManager::Instance()->LevelComplete();
}

void LevelFinisher::OnTriggerEnter(hr::Collider& other) {
    // A finisher that completed the level as it started has nothing left to do on arrival.
    if (start || !other.GetGameObject().CompareTag("Player")) return;
    GameManager& gm = *GameManager::Instance();
    if (CarFinish) {
        if (auto* body = gm.car->GetComponent<hr::Rigidbody>()) body->drag = kBrakingDrag;
        DisableDrivingControls(gm);
    }
    gm.GuiOff();
    StartCoroutine(Finish(), "Finish");
}

hr::Task LevelFinisher::Finish() {
    co_await hr::WaitSeconds(WinDelay);
    GameManager::Instance()->LevelComplete();
    GetEngine().Destroy(&GetGameObject());
}

}  // namespace game
