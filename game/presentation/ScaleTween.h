// ScaleTween: the pulse of a button — scales the object from `Sscale` to `FScale` (local scale) when
// it appears, in real time, ping-ponging for ever with `Loop`, so it pulses while the game is paused.
// Hiding or disabling it cancels every tween on the object and puts `Sscale` back; enabling it again
// starts the pulse again.
#pragma once

#include <glm/glm.hpp>

#include "game/presentation/UiTween.h"

namespace game {

class ScaleTween : public UiTween {
public:
    bool start = false;   // also scale when the component starts
    glm::vec3 Sscale{0};  // the local scale set when the component starts, and put back when hidden
    glm::vec3 FScale{0};  // the local scale it grows (or shrinks) to
    bool Loop = false;
    int EaseType = 0;    // ease code 0..38
    float Delay = 0.0f;  // seconds, real time
    float Time = 0.0f;   // seconds, real time; 0 scales it at once

    // Scales the object to `FScale`.
    void Animate() override;

    void OnDisable() override;

protected:
    void TakeStartValue() override;
    bool AnimatesOnStart() const override { return start; }
};

}  // namespace game
