/*
 * Tweens the alpha of a UI element's text or image up to opaque. The `text` flag must pick the
 * same graphic for setting the start alpha and for the tween, so both paths read it.
 */
#include "game/presentation/FadeTween.h"

#include "engine/core/Engine.h"
#include "engine/serial/Registry.h"
#include "engine/tween/TweenSystem.h"
#include "game/presentation/UiTween.h"

namespace game {
namespace {

const hr::TypeRegistration<FadeTween> kFadeTween("FadeTween", [](hr::TypeBuilder<FadeTween>& t) {
    t.Field("start", &FadeTween::start);
    t.Field("text", &FadeTween::text);
    t.Field("loop", &FadeTween::loop);
    t.Field("startvalue", &FadeTween::startvalue);
    t.Field("EaseType", &FadeTween::EaseType);
    t.Field("Delay", &FadeTween::Delay);
    t.Field("Time", &FadeTween::Time);
    t.Operation("Animate", &FadeTween::Animate);
});

constexpr float kOpaque = 1.0f;

}  // namespace

void FadeTween::TakeStartValue() {
    SetAlpha(startvalue);
}

void FadeTween::OnDisable() {
    // Resets the alpha on hiding, so the element does not reappear at the opacity it had reached.
    SetAlpha(startvalue);
}

void FadeTween::Animate() {
    hr::TweenSystem& tweens = hr::TweenSystem::Of(GetEngine());
    hr::TweenOptions options = UiTweenOptions(Delay, EaseType, loop);
    if (text)
        tweens.AlphaText(GetGameObject(), kOpaque, Time, std::move(options));
    else
        tweens.Alpha(GetGameObject(), kOpaque, Time, std::move(options));
}

void FadeTween::SetAlpha(float alpha) {
    // Changes only the alpha and keeps the colour; without a matching graphic it does nothing.
    if (glm::vec4* c = GraphicColor(GetGameObject(), text)) c->a = alpha;
}

}  // namespace game
