/*
 * Runs the chore as one timed coroutine that ends the level. The trigger checks for the
 * controller, locks the controls and records the player, and Washing then works from the stored GM
 * and Player. Once the waits are over it starts the success routine on the controller and destroys
 * this object.
 */
#include "game/activities/ClothWash.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/serial/Registry.h"
#include "game/activities/ActivitySteps.h"
#include "game/level/GameManager.h"
#include "game/tasks/Characters.h"

namespace game {
namespace {

const hr::TypeRegistration<ClothWash> kClothWash("ClothWash", [](hr::TypeBuilder<ClothWash>& t) {
    t.Field("GM", &ClothWash::GM);
    t.Field("WashingMachine", &ClothWash::WashingMachine);
    t.Field("Enables", &ClothWash::Enables);
    t.Field("Disables", &ClothWash::Disables);
    t.Field("anim", &ClothWash::anim);
    t.Field("Player", &ClothWash::Player);
});

}  // namespace

void ClothWash::OnTriggerEnter(hr::Collider& other) {
    if (!IsPlayer(other) || washing_) return;
    GameManager* gm = LevelController(GetGameObject());
    if (!gm) return;
    washing_ = true;  // the level is won once
    GM = gm;
    gm->CharacterControlsOff();
    Player = &other.GetGameObject();
    StartCoroutine(Washing(), "Washing");
}

hr::Task ClothWash::Washing() {
    hr::Animator* machine = AnimatorOf(WashingMachine.Get());
    if (machine)
        machine->SetBool("Open", true);
    else
        hr::Log::Errorf("{}: the washing machine is missing or has no Animator", GetGameObject().Path());
    // Counted from the entry, the loading animation plays at 1.0 s, the lists switch at 1.5 s, and
    // the door closes and the level ends at 2.5 s. A missing machine is logged but does not stop
    // this.
    co_await hr::WaitSeconds(1.0);
    if (hr::Animator* animator = AnimatorOf(Player.Get()); animator && !anim.empty()) animator->Play(anim);
    co_await hr::WaitSeconds(0.5);
    hr::SetActiveAll(Enables, true);
    hr::SetActiveAll(Disables, false);
    co_await hr::WaitSeconds(1.0);
    if (hr::Animator* door = AnimatorOf(WashingMachine.Get())) door->SetBool("Open", false);
    StartLevelSuccessful(*GM);
    // The object can go at once because the success routine runs on the controller, not on this
    // component.
    GetEngine().Destroy(&GetGameObject());
}

}  // namespace game
