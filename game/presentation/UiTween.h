// What the UI tweens (ColorTween, FadeTween, FillTween, MoveTween, ScaleTween) share: the lifecycle
// that starts their tween, their settings turned into the tween library's options (always real time,
// so they also run while the game is paused), and the colour of an element's text or graphic.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenSystem.h"

namespace game {

// Each appearance of the element starts the tween; the start step first sets the start value, then
// tweens for the first appearance and once more when the component's start flag is set. The first
// appearance tweens from the start step because the library advances tweens at the beginning of a
// frame, before components start: a tween made on activation would take its start value before the
// start step had set it.
class UiTween : public hr::Component {
public:
    // Starts the tween toward the component's target.
    virtual void Animate() = 0;

    void OnEnable() override;
    void Start() override;

protected:
    // Puts the start value on the element (and records what the component keeps of it).
    virtual void TakeStartValue() = 0;
    // The component's start flag: tween when it starts, besides on appearing.
    virtual bool AnimatesOnStart() const = 0;
};

// `easeCode` is a scene's ease code 0..38 (an unknown one is reported and plays linear); `loop`
// ping-pongs the tween for ever.
hr::TweenOptions UiTweenOptions(float delay, int easeCode, bool loop);

// The colour of the object's Text (`onText`) or of its Image; null when it has none.
glm::vec4* GraphicColor(hr::GameObject& object, bool onText);

}  // namespace game
