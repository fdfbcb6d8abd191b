/*
 * The first Update that finds Stop clear queues one delayed call to OffDestroyOrOff and sets Stop,
 * so the frames that follow queue no more.
 */
#include "game/activities/ObjectOff.h"

#include "engine/core/Engine.h"
#include "engine/serial/Registry.h"

namespace game {
namespace {

const hr::TypeRegistration<ObjectOff> kObjectOff("ObjectOff", [](hr::TypeBuilder<ObjectOff>& t) {
    t.Field("DestroyObj", &ObjectOff::DestroyObj);
    t.Field("Off", &ObjectOff::Off);
    t.Field("Stop", &ObjectOff::Stop);
    t.Field("timer", &ObjectOff::timer);
    t.Operation("OffDestroyOrOff", &ObjectOff::OffDestroyOrOff);
});

}  // namespace

void ObjectOff::Update() {
    if (Stop) return;
    Invoke([this] { OffDestroyOrOff(); }, timer);
    Stop = true;
}

void ObjectOff::OffDestroyOrOff() {
    if (DestroyObj) GetEngine().Destroy(&GetGameObject());
    if (Off) {
        GetGameObject().SetActive(false);
        // Clearing Stop lets the first Update after a new activation queue the exit again.
        Stop = false;
    }
}

}  // namespace game
