/*
 * Starts a delayed call when the component starts and, when that call comes due, asks the live
 * sound manager for either a one-shot or a loop with its end already scheduled.
 */
#include "game/presentation/InitiateSound.h"

#include "engine/serial/Registry.h"
#include "game/presentation/SoundManager.h"

namespace game {
namespace {

const hr::TypeRegistration<InitiateSound> kInitiateSound("InitiateSound",
                                                         [](hr::TypeBuilder<InitiateSound>& t) {
                                                             t.Field("audioClip", &InitiateSound::audioClip);
                                                             t.Field("waitTime", &InitiateSound::waitTime);
                                                             t.Field("loop", &InitiateSound::loop);
                                                             t.Field("timeframe", &InitiateSound::timeframe);
                                                             t.Operation("PlaySound",
                                                                         &InitiateSound::PlaySound);
                                                         });

}  // namespace

void InitiateSound::Start() {
    Invoke([this] { PlaySound(); }, waitTime);
}

void InitiateSound::PlaySound() {
    SoundManager* sound = SoundManager::Instance().Get();
    // The manager is looked up when the delay ends, so one that wakes during the wait is still
    // used.
    if (!audioClip || !sound) return;
    if (!loop) {
        sound->FX_PlaySound(audioClip);
        return;
    }
    sound->FX_PlayLoop(audioClip);
    // This returns at once: the manager waits timeframe seconds and then fades for 2, so a
    // timeframe of 3 gives about 5 seconds of sound.
    sound->FX_StopLoop(timeframe);
}

}  // namespace game
