/*
 * Keeps a sound repeating through two methods that call each other: PlaySound schedules Replay
 * after the delay, and Replay runs PlaySound again.
 */
#include "game/presentation/SoundRepeat.h"

#include "engine/serial/Registry.h"

namespace game {
namespace {

const hr::TypeRegistration<SoundRepeat> kSoundRepeat("SoundRepeat", [](hr::TypeBuilder<SoundRepeat>& t) {
    t.Field("source", &SoundRepeat::source);
    t.Field("delay", &SoundRepeat::delay);
    t.Operation("PlaySound", &SoundRepeat::PlaySound);
    t.Operation("Replay", &SoundRepeat::Replay);
});

}  // namespace

void SoundRepeat::PlaySound() {
    source->SetEnabled(true);
    Invoke([this] { Replay(); }, delay);
}

void SoundRepeat::Replay() {
    // Switched off first because the clip starts on the change to enabled.
    source->SetEnabled(false);
    PlaySound();
}

}  // namespace game
