// InitiateSound: plays a sound through the sound manager waitTime seconds after it starts — once, or as
// the manager's looping effect faded out over `timeframe` seconds.
#pragma once

#include "engine/core/Assets.h"
#include "engine/core/Component.h"

namespace game {

class InitiateSound : public hr::Component {
public:
    const hr::AudioClip* audioClip = nullptr;  // none: nothing plays
    float waitTime = 0.0f;                     // seconds of game time
    bool loop = false;
    float timeframe = 0.0f;  // seconds before the loop fades out

    void PlaySound();

    void Start() override;
};

}  // namespace game
