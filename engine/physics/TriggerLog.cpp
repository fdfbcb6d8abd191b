/*
 * Registers a component that adds no serialised fields and logs each trigger entry, naming the
 * entering collider's object first and this one second.
 */
#include "engine/physics/TriggerLog.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/serial/Registry.h"

namespace hr {
namespace {

const TypeRegistration<TriggerLog> kTriggerLog("TriggerLog", [](TypeBuilder<TriggerLog>&) {});

}  // namespace

void TriggerLog::OnTriggerEnter(Collider& other) {
    Log::Infof("{} entered {}", other.GetGameObject().Name(), GetGameObject().Name());
}

}  // namespace hr
