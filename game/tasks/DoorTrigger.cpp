/*
 * Turns characters entering and leaving a volume into Open and Close calls on one door. Entering
 * acts at once, while leaving only schedules Close, which also switches the volume off and
 * schedules its return. The door reference is used unchecked, so it must be set.
 */
#include "game/tasks/DoorTrigger.h"

#include <nlohmann/json.hpp>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/serial/Registry.h"
#include "game/presentation/SoundManager.h"

namespace game {
namespace {

const hr::TypeRegistration<DoorTrigger> kDoorTrigger("DoorTrigger", [](hr::TypeBuilder<DoorTrigger>& t) {
    t.Field("Door", &DoorTrigger::Door);
    t.Field("Obj_Enables", &DoorTrigger::Obj_Enables);
    t.Field("Obj_Disables", &DoorTrigger::Obj_Disables);
    t.Operation("Close", &DoorTrigger::Close);
    t.Operation("ColliderEnable", &DoorTrigger::ColliderEnable);
    t.Operation("Enables", &DoorTrigger::Enables);
    t.Operation("Disables", &DoorTrigger::Disables);
    t.Operation("DoorClose", &DoorTrigger::DoorClose);
});

}  // namespace

bool DoorTrigger::DoorIsOpen() const {
    return Door->IsOpen();
}

void DoorTrigger::CloseLater(double seconds) {
    Invoke([this] { Close(); }, seconds);
}

void DoorTrigger::OnTriggerEnter(hr::Collider& other) {
    hr::GameObject& who = other.GetGameObject();
    if (who.CompareTag("Player")) {
        if (!DoorIsOpen()) Door->Open(who.GetTransform().Position());
        // Cleared when the player leaves or DoorClose runs; until then further entries stay
        // silent, though the object lists are still applied.
        if (!once_) {
            if (SoundManager* sound = SoundManager::Instance().Get()) sound->FX_PlayDoorSound();
            once_ = true;
        }
        // Enabling comes first, so an object in both lists ends up inactive.
        Enables();
        Disables();
    } else if (who.CompareTag("AI_Bot")) {
        if (!DoorIsOpen()) Door->Open(who.GetTransform().Position());
    }
}

void DoorTrigger::OnTriggerExit(hr::Collider& other) {
    hr::GameObject& who = other.GetGameObject();
    if (who.CompareTag("Player")) {
        // The door closes 0.5 s after the exit and the volume returns 0.5 s after that, so about 1
        // s passes before it can react again.
        if (DoorIsOpen()) CloseLater(0.5);
        once_ = false;
    } else if (who.CompareTag("AI_Bot")) {
        if (DoorIsOpen()) CloseLater(0.5);
    }
}

void DoorTrigger::Close() {
    // Goes off before the leaf moves; without a box collider the door still closes.
    if (auto* box = GetComponent<hr::BoxCollider>()) box->SetEnabled(false);
    Door->Close();
    Invoke([this] { ColliderEnable(); }, 0.5);
}

void DoorTrigger::ColliderEnable() {
    if (auto* box = GetComponent<hr::BoxCollider>()) box->SetEnabled(true);
}

void DoorTrigger::Enables() {
    hr::SetActiveAll(Obj_Enables, true);
}

void DoorTrigger::Disables() {
    hr::SetActiveAll(Obj_Disables, false);
}

void DoorTrigger::DoorClose() {
    // The open check is made now, not when the delay ends. once_ is cleared even for a closed
    // door, so the player's next entry plays the sound.
    if (DoorIsOpen()) CloseLater(1.0);
    once_ = false;
}

void DoorTrigger::DumpRuntime(nlohmann::json& out) const {
    out["once"] = once_;
}

}  // namespace game
