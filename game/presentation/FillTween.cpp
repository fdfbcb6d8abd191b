/*
 * Ties a UI image's fill amount to three moments: the start value and a disable both empty the
 * image, and Animate hands the library a value tween whose callback writes each step.
 */
#include "game/presentation/FillTween.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/serial/Registry.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Image.h"
#include "game/presentation/UiTween.h"

namespace game {
namespace {

const hr::TypeRegistration<FillTween> kFillTween("FillTween", [](hr::TypeBuilder<FillTween>& t) {
    t.Field("start", &FillTween::start);
    t.Field("initialValue", &FillTween::initialValue);
    t.Field("endValue", &FillTween::endValue);
    t.Field("EaseType", &FillTween::EaseType);
    t.Field("Delay", &FillTween::Delay);
    t.Field("Time", &FillTween::Time);
});

}  // namespace

void FillTween::TakeStartValue() {
    // The image starts empty rather than at initialValue, which reaches it only through the
    // tween's updates.
    SetFill(0.0f);
}

void FillTween::OnDisable() {
    SetFill(0.0f);
}

void FillTween::Animate() {
    hr::TweenOptions options = UiTweenOptions(Delay, EaseType, false);
    hr::Ref<hr::Image> image = GetComponent<hr::Image>();
    // The callback runs after Animate has returned, so it holds the image by reference handle and
    // skips the step once the image is gone.
    options.onUpdate = [image](float amount) {
        if (hr::Image* i = image.Get()) i->SetFillAmount(amount);
    };
    hr::TweenSystem::Of(GetEngine())
        .Value(&GetGameObject(), initialValue, endValue, Time, std::move(options));
}

void FillTween::SetFill(float amount) {
    if (auto* image = GetComponent<hr::Image>()) image->SetFillAmount(amount);
}

}  // namespace game
