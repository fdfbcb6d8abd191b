/*
 * Plays a short chain of animator states by timed calls. Start lays the character down and
 * schedules either Stand or PlayAnimayion, and Stand schedules PlayAnimayion in turn. A missing
 * animator skips its own step but does not break the chain.
 */
#include "game/tasks/WakeupCall.h"

#include "engine/serial/Registry.h"
#include "game/tasks/Characters.h"

namespace game {
namespace {

const hr::TypeRegistration<WakeupCall> kWakeupCall("WakeupCall", [](hr::TypeBuilder<WakeupCall>& t) {
    t.Field("mainObj", &WakeupCall::mainObj);
    t.Field("player", &WakeupCall::player);
    t.Field("stand", &WakeupCall::stand);
    t.Field("standWait", &WakeupCall::standWait);
    t.Field("animationWait", &WakeupCall::animationWait);
    t.Field("animationClip", &WakeupCall::animationClip);
    t.Operation("Stand", &WakeupCall::Stand);
    t.Operation("PlayAnimayion", &WakeupCall::PlayAnimayion);
});

}  // namespace

void WakeupCall::Start() {
    if (hr::Animator* bed = AnimatorOf(mainObj.Get())) bed->SetEnabled(true);
    if (hr::Animator* sleeper = AnimatorOf(player.Get())) sleeper->Play("sleepLayDown");
    // With standWait 2 and animationWait 3 the clip plays 5 seconds after the start when stand is
    // set, and after 3 seconds when it is not.
    if (stand)
        Invoke([this] { Stand(); }, standWait);
    else
        Invoke([this] { PlayAnimayion(); }, animationWait);
}

void WakeupCall::Stand() {
    if (hr::Animator* sleeper = AnimatorOf(player.Get())) sleeper->Play("Stand");
    // Scheduled from here, so animationWait is counted from the moment of standing.
    Invoke([this] { PlayAnimayion(); }, animationWait);
}

void WakeupCall::PlayAnimayion() {
    hr::Animator* sleeper = AnimatorOf(player.Get());
    if (sleeper && !animationClip.empty()) sleeper->Play(animationClip);
}

}  // namespace game
