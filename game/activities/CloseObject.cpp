/*
 * Schedules one delayed switch-off of its object at the start; the same step is registered as an
 * operation, so it can also be run earlier.
 */
#include "game/activities/CloseObject.h"

#include "engine/core/GameObject.h"
#include "engine/serial/Registry.h"

namespace game {
namespace {

const hr::TypeRegistration<CloseObject> kCloseObject("CloseObject", [](hr::TypeBuilder<CloseObject>& t) {
    t.Field("CloseinGivenTime", &CloseObject::CloseinGivenTime);
    t.Operation("CloseThisObject", &CloseObject::CloseThisObject);
});

}  // namespace

void CloseObject::Start() {
    Invoke([this] { CloseThisObject(); }, CloseinGivenTime);
}

void CloseObject::CloseThisObject() {
    GetGameObject().SetActive(false);
}

}  // namespace game
