/*
 * Writes a graphic's colour directly to set or reset it, and leaves the gradual change to the
 * tween system. TakeStartValue and OnDisable both write startColor, while Animate heads for
 * finalColor; `text` picks the same graphic in each case.
 */
#include "game/presentation/ColorTween.h"

#include "engine/core/Engine.h"
#include "engine/serial/Registry.h"
#include "engine/tween/TweenSystem.h"
#include "game/presentation/UiTween.h"

namespace game {
namespace {

const hr::TypeRegistration<ColorTween> kColorTween("ColorTween", [](hr::TypeBuilder<ColorTween>& t) {
    t.Field("start", &ColorTween::start);
    t.Field("text", &ColorTween::text);
    t.Field("loop", &ColorTween::loop);
    t.Field("startColor", &ColorTween::startColor);
    t.Field("finalColor", &ColorTween::finalColor);
    t.Field("EaseType", &ColorTween::EaseType);
    t.Field("Delay", &ColorTween::Delay);
    t.Field("Time", &ColorTween::Time);
    t.Operation("Animate", &ColorTween::Animate);
});

}  // namespace

void ColorTween::TakeStartValue() {
    SetColor(startColor);
}

void ColorTween::OnDisable() {
    SetColor(startColor);
}

void ColorTween::Animate() {
    hr::TweenSystem& tweens = hr::TweenSystem::Of(GetEngine());
    // Built once for both branches; just one of them runs, so the options are moved from a single
    // time.
    hr::TweenOptions options = UiTweenOptions(Delay, EaseType, loop);
    if (text)
        tweens.ColorText(GetGameObject(), finalColor, Time, std::move(options));
    else
        tweens.Color(GetGameObject(), finalColor, Time, std::move(options));
}

void ColorTween::SetColor(glm::vec4 color) {
    // A null from GraphicColor skips the write.
    if (glm::vec4* c = GraphicColor(GetGameObject(), text)) *c = color;
}

}  // namespace game
