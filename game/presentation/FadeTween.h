// FadeTween: fades a UI element in from `startvalue` to fully opaque when it appears — its text with
// `text`, else its image — in real time, ping-ponging for ever with `loop`. Hiding the element puts the
// start alpha back at once; the running tween is left to the library.
#pragma once

#include "game/presentation/UiTween.h"

namespace game {

class FadeTween : public UiTween {
public:
    bool start = false;  // also fade when the component starts
    bool text = false;   // fade the Text instead of the Image
    bool loop = false;
    float startvalue = 0.0f;  // alpha 0..1 the element starts from
    int EaseType = 0;         // ease code 0..38
    float Delay = 0.0f;       // seconds, real time
    float Time = 0.0f;        // seconds, real time; 0 sets the alpha at once

    // Fades the alpha to 1, whatever `startvalue` is.
    void Animate() override;

    void OnDisable() override;

protected:
    void TakeStartValue() override;
    bool AnimatesOnStart() const override { return start; }

private:
    void SetAlpha(float alpha);
};

}  // namespace game
