/*
 * Sorts whoever enters by tag: a pupil plays a jump animation, the player sees a hint that a
 * delayed textOff hides, and other objects have no effect.
 */
#include "game/activities/Jumper.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/serial/Registry.h"
#include "game/level/LevelSteps.h"
#include "game/tasks/Characters.h"

namespace game {
namespace {

constexpr double kHintTime = 2.0;  // seconds the jump hint shows

const hr::TypeRegistration<Jumper> kJumper("Jumper", [](hr::TypeBuilder<Jumper>& t) {
    t.Field("JumpText", &Jumper::JumpText);
    t.Operation("textOff", &Jumper::textOff);
});

}  // namespace

void Jumper::OnTriggerEnter(hr::Collider& other) {
    hr::GameObject& who = other.GetGameObject();
    if (who.CompareTag("OtherPlayers")) {
        // A pupil without an Animator just runs on; its name is logged either way.
        if (hr::Animator* animator = AnimatorOf(&who)) animator->Play("jump_start");
        hr::Log::Info(who.Name());
    } else if (who.CompareTag("Player")) {
        SetObjectActive(JumpText, true);
        // The delay starts at the entry, not when the player leaves the trigger.
        Invoke([this] { textOff(); }, kHintTime);
    }
}

void Jumper::textOff() {
    SetObjectActive(JumpText, false);
}

}  // namespace game
