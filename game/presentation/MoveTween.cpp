/*
 * Records the element's local position as the start value, hands the library a move to the target,
 * and on disable restores the recorded position and cancels the tweens.
 */
#include "game/presentation/MoveTween.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/serial/Registry.h"
#include "engine/tween/TweenSystem.h"
#include "game/presentation/UiTween.h"

namespace game {
namespace {

const hr::TypeRegistration<MoveTween> kMoveTween("MoveTween", [](hr::TypeBuilder<MoveTween>& t) {
    t.Field("onstart", &MoveTween::onstart);
    t.Field("Sposition", &MoveTween::Sposition);
    t.Field("FPosition", &MoveTween::FPosition);
    t.Field("loop", &MoveTween::loop);
    t.Field("EaseType", &MoveTween::EaseType);
    t.Field("Delay", &MoveTween::Delay);
    t.Field("Time", &MoveTween::Time);
    t.Operation("Animate", &MoveTween::Animate);
});

}  // namespace

void MoveTween::TakeStartValue() {
    // Whatever value Sposition was loaded with is replaced here by the element's actual place.
    Sposition = GetTransform().LocalPosition();
}

void MoveTween::OnDisable() {
    // Before the start is recorded there is no start to return to: the element stays where it is.
    if (Started()) GetTransform().SetLocalPosition(Sposition);
    // Runs even when no start was recorded, so a looping move does not go on driving a hidden
    // element.
    hr::TweenSystem::Of(GetEngine()).Cancel(GetGameObject());
}

void MoveTween::Animate() {
    // Only the target is passed; Sposition serves the reset in OnDisable.
    hr::TweenSystem::Of(GetEngine())
        .Move(GetGameObject(), FPosition, Time, UiTweenOptions(Delay, EaseType, loop));
}

}  // namespace game
