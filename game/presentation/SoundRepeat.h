// SoundRepeat: restarts an audio source's clip every `delay` seconds for as long as its object lives,
// once PlaySound has been called (the source plays its clip each time it is enabled).
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

class SoundRepeat : public hr::Component {
public:
    hr::Ref<hr::AudioSource> source;
    float delay = 0.0f;  // seconds of game time between starts

    // Enables the source and schedules Replay.
    void PlaySound();
    // Disables the source and plays again.
    void Replay();
};

}  // namespace game
