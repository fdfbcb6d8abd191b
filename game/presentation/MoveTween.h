// MoveTween: slides a UI element from where it starts to `FPosition` (local position) when it appears,
// in real time, ping-ponging for ever with `loop`. Hiding it puts it back at the recorded start and
// cancels every tween on the object.
#pragma once

#include <glm/glm.hpp>

#include "game/presentation/UiTween.h"

namespace game {

class MoveTween : public UiTween {
public:
    bool onstart = false;    // also move when the component starts
    glm::vec3 Sposition{0};  // the local position it starts from, recorded when the component starts
    glm::vec3 FPosition{0};  // the local position it moves to
    bool loop = false;
    int EaseType = 0;    // ease code 0..38
    float Delay = 0.0f;  // seconds, real time
    float Time = 0.0f;   // seconds, real time; 0 moves it at once

    // Moves the element to `FPosition`.
    void Animate() override;

    void OnDisable() override;

protected:
    void TakeStartValue() override;
    bool AnimatesOnStart() const override { return onstart; }
};

}  // namespace game
