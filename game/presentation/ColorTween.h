// ColorTween: tints a UI element from `startColor` to `finalColor` when it appears — its text with
// `text`, else its image — in real time, ping-ponging for ever with `loop`. Hiding the element puts
// the start colour back at once; the running tween is left to the library.
#pragma once

#include <glm/glm.hpp>

#include "game/presentation/UiTween.h"

namespace game {

class ColorTween : public UiTween {
public:
    bool start = false;  // also tween when the component starts
    bool text = false;   // colour the Text instead of the Image
    bool loop = false;
    glm::vec4 startColor{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 finalColor{1.0f, 1.0f, 1.0f, 1.0f};
    int EaseType = 16;   // ease code 0..38; 16 is in-out sine
    float Delay = 0.0f;  // seconds, real time
    float Time = 0.0f;   // seconds, real time; 0 sets the colour at once

    // Tweens the colour to `finalColor`.
    void Animate() override;

    void OnDisable() override;

protected:
    void TakeStartValue() override;
    bool AnimatesOnStart() const override { return start; }

private:
    void SetColor(glm::vec4 color);
};

}  // namespace game
