/*
 * Holds the car for a moment and then passes the drive on. OnTriggerEnter raises the car's drag,
 * keeps the car in temp and starts Dropping, which puts the driving drag back, activates
 * nextParticle and destroys this object. A set temp also means the stop has been used, so it must
 * be empty when the scene loads.
 */
#include "game/activities/DropSchool.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/serial/Registry.h"
#include "game/activities/ActivitySteps.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSteps.h"

namespace game {
namespace {

constexpr float kBrakeDrag = 5.0f;  // brakes the car hard

const hr::TypeRegistration<DropSchool> kDropSchool("DropSchool", [](hr::TypeBuilder<DropSchool>& t) {
    t.Field("temp", &DropSchool::temp);
    t.Field("nextParticle", &DropSchool::nextParticle);
    t.Field("GM", &DropSchool::GM);
    t.Field("Destination", &DropSchool::Destination);
    t.Field("FatherPositionOut", &DropSchool::FatherPositionOut);
    t.Field("SonPositionOut", &DropSchool::SonPositionOut);
    t.Field("DaghterPositionOut", &DropSchool::DaghterPositionOut);
    t.Field("MotherPositionOut", &DropSchool::MotherPositionOut);
    t.Field("SonOut", &DropSchool::SonOut);
    t.Field("DaughterOut", &DropSchool::DaughterOut);
    t.Field("FatherOut", &DropSchool::FatherOut);
    t.Field("MotherOut", &DropSchool::MotherOut);
});

}  // namespace

void DropSchool::Start() {
    GM = GetEngine().FindObjectOfType<GameManager>();
}

void DropSchool::OnTriggerEnter(hr::Collider& other) {
    if (!IsPlayer(other) || temp) return;
    SetBoxCollider(GetGameObject(), false);
    // A car without a rigid body is only logged; Dropping still runs, so the chain reaches
    // nextParticle either way.
    if (!SetDrag(other.GetGameObject(), kBrakeDrag))
        hr::Log::Warningf("{}: '{}' has no rigid body to brake", GetGameObject().Path(),
                          other.GetGameObject().Path());
    temp = &other.GetGameObject();
    StartCoroutine(Dropping(), "Dropping");
}

hr::Task DropSchool::Dropping() {
    hr::Log::Info("2");
    co_await hr::WaitSeconds(1.0);
    hr::Log::Info("3");
    // The car is looked up again after the wait, as it may have gone meanwhile.
    if (hr::GameObject* car = temp.Get()) SetDrag(*car, kDrivingDrag);
    SetObjectActive(nextParticle, true);
    // Comes last because this object runs the coroutine and nothing after it may rely on the
    // object.
    GetEngine().Destroy(&GetGameObject());
}

}  // namespace game
