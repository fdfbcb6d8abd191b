// FillTween: fills a UI image's fill amount from `initialValue` to `endValue` when it appears, in real
// time and once (it does not loop). Hiding the image empties it at once; the running tween is left to
// the library, which ends it with the object.
#pragma once

#include "game/presentation/UiTween.h"

namespace game {

class FillTween : public UiTween {
public:
    bool start = false;         // also fill when the component starts
    float initialValue = 0.0f;  // fill amount 0..1
    float endValue = 0.0f;      // fill amount 0..1
    int EaseType = 17;          // ease code 0..38; 17 is in-expo
    float Delay = 0.0f;         // seconds, real time
    float Time = 0.0f;          // seconds, real time; 0 sets `endValue` at once

    void OnDisable() override;

protected:
    void TakeStartValue() override;
    bool AnimatesOnStart() const override { return start; }

private:
    // The value tween: the fill from `initialValue` to `endValue`, once.
    void Animate() override;
    void SetFill(float amount);
};

}  // namespace game
