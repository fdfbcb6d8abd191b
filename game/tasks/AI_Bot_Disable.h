// AI_Bot_Disable: a trigger volume that stops the AI characters (tagged "AI_Bot") walking into it: their
// AI is switched off, their agent drops its path, and they play a trigger (when Anim is set) or stop walking.
#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

class AI_Bot_Disable : public hr::Component {
public:
    hr::Ref<hr::Animator> Anim;  // a switch only: when set, `trigger` is fired instead of stopping the walk
    std::string trigger;         // fired on the entering character's animation controller
    const hr::AudioClip* audioClip = nullptr;  // played through the sound manager, when set

    void OnTriggerEnter(hr::Collider& other) override;
};

}  // namespace game
