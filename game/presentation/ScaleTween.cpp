/*
 * Sets the configured start scale, hands the library a scale tween to the target, and on disable
 * ends that tween and sets the start scale again.
 */
#include "game/presentation/ScaleTween.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/serial/Registry.h"
#include "engine/tween/TweenSystem.h"
#include "game/presentation/UiTween.h"

namespace game {
namespace {

const hr::TypeRegistration<ScaleTween> kScaleTween("ScaleTween", [](hr::TypeBuilder<ScaleTween>& t) {
    t.Field("start", &ScaleTween::start);
    t.Field("Sscale", &ScaleTween::Sscale);
    t.Field("FScale", &ScaleTween::FScale);
    t.Field("Loop", &ScaleTween::Loop);
    t.Field("EaseType", &ScaleTween::EaseType);
    t.Field("Delay", &ScaleTween::Delay);
    t.Field("Time", &ScaleTween::Time);
    t.Operation("Animate", &ScaleTween::Animate);
});

}  // namespace

void ScaleTween::TakeStartValue() {
    // The start is written to the object, not read from it, so an Sscale left at its default of 0
    // gives the object no size.
    GetTransform().SetLocalScale(Sscale);
}

void ScaleTween::OnDisable() {
    // Cancelled before the reset, so that no running tween is left to write over the restored
    // scale.
    hr::TweenSystem::Of(GetEngine()).Cancel(GetGameObject());
    GetTransform().SetLocalScale(Sscale);
}

void ScaleTween::Animate() {
    hr::TweenSystem::Of(GetEngine())
        .Scale(GetGameObject(), FScale, Time, UiTweenOptions(Delay, EaseType, Loop));
}

}  // namespace game
