// Stand: stands the player's character up again after sitting. When it starts it waits `delay`, plays
// "Stand", and a second later gives the character its movement back; then it removes itself.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"

namespace game {

class Stand : public hr::Component {
public:
    hr::Ref<hr::Animator> Player;  // the animation controller of the player's character
    float delay = 0.0f;            // seconds before standing up

    void Start() override;

private:
    hr::Task StandUp();
};

}  // namespace game
