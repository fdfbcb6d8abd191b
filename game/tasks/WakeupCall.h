// WakeupCall: a character waking in bed. When it starts, the bed's animation runs and the character
// lies in "sleepLayDown"; after standWait it stands ("Stand") when `stand` is set, and animationWait
// later plays animationClip.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace game {

class WakeupCall : public hr::Component {
public:
    hr::Ref<hr::GameObject> mainObj;  // its animation controller is enabled at the start
    hr::Ref<hr::GameObject> player;   // the character waking
    bool stand = false;
    float standWait = 0.0f;      // seconds before standing
    float animationWait = 0.0f;  // seconds before animationClip
    std::string animationClip;   // the state played last (none when empty)

    void Stand();
    void PlayAnimayion();

    void Start() override;
};

}  // namespace game
