/*
 * Writes one info line naming the entering collider's object and this one whenever something
 * enters the trigger; nothing is stored and no fields are registered.
 */
#include "game/player/TriggerLog.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/serial/Registry.h"

namespace game {
namespace {

const hr::TypeRegistration<TriggerLog> kTriggerLog("TriggerLog", [](hr::TypeBuilder<TriggerLog>&) {});

}  // namespace

void TriggerLog::OnTriggerEnter(hr::Collider& other) {
    hr::Log::Infof("{} entered {}", other.gameObject().Name(), gameObject().Name());
}

}  // namespace game
