/*
 * Reacts to the player entering a trigger: the checkpoint removes itself, can activate the next
 * one and play a pickup sound, then switches its two object lists. Colliders without the Player
 * tag change nothing.
 */
#include "game/level/Checkpoint.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/serial/Registry.h"
#include "game/presentation/SoundManager.h"

namespace game {
namespace {

const hr::TypeRegistration<Checkpoint> kCheckpoint("Checkpoint", [](auto& t) {
    t.Field("nextCheckpoint", &Checkpoint::nextCheckpoint);
    t.Field("NoPoint", &Checkpoint::NoPoint);
    t.Field("carCheckpoint", &Checkpoint::carCheckpoint);
    t.Field("EnableObjects", &Checkpoint::EnableObjects);
    t.Field("DisableObject", &Checkpoint::DisableObject);
    t.Operation("Enable", &Checkpoint::Enable);
    t.Operation("Disable", &Checkpoint::Disable);
});

}  // namespace

void Checkpoint::OnTriggerEnter(hr::Collider& other) {
    if (!other.GetGameObject().CompareTag("Player")) return;
    // Gone at the end of the frame; the rest of the steps still run.
    GetEngine().Destroy(&GetGameObject());
    // NoPoint leaves the next checkpoint alone, so nextCheckpoint has to be set whenever NoPoint
    // is false.
    if (!NoPoint) nextCheckpoint->SetActive(true);
    if (carCheckpoint)
        if (SoundManager* sound = SoundManager::Instance().Get()) sound->FX_PlayOneShot(sound->PickSound());
    Enable();
    // Runs after Enable, so an object in both lists ends up inactive.
    Disable();
}

void Checkpoint::Enable() {
    hr::SetActiveAll(EnableObjects, true);
}
void Checkpoint::Disable() {
    hr::SetActiveAll(DisableObject, false);
}

}  // namespace game
