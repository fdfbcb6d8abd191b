/*
 * Starts a UI element's tween when it appears, and supplies the options and the colour pointer
 * such tweens work with.
 */
#include "game/presentation/UiTween.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

void UiTween::OnEnable() {
    if (Started()) Animate();  // the first appearance tweens from Start
}

void UiTween::Start() {
    TakeStartValue();
    Animate();
    if (AnimatesOnStart()) Animate();
}

hr::TweenOptions UiTweenOptions(float delay, int easeCode, bool loop) {
    hr::TweenOptions options;
    options.delay = delay;
    options.ease = hr::EaseFromCode(easeCode);
    options.pingPong = loop ? -1 : 0;
    options.ignoreTimeScale = true;
    return options;
}

glm::vec4* GraphicColor(hr::GameObject& object, bool onText) {
    if (onText) {
        auto* text = object.GetComponent<hr::Text>();
        // Points into the component itself, so a write changes the element directly and the
        // pointer is good only while the component lives.
        return text ? &text->color : nullptr;
    }
    auto* image = object.GetComponent<hr::Image>();
    return image ? &image->color : nullptr;
}

}  // namespace game
