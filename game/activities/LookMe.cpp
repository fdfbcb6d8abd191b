/*
 * Turns towards Target and then sidesteps in each frame, which together make a circling path;
 * without a target the object stays still.
 */
#include "game/activities/LookMe.h"

#include "engine/core/Engine.h"
#include "engine/serial/Registry.h"

namespace game {
namespace {

constexpr float kCircleSpeed = 1.0f;  // m/s sideways

const hr::TypeRegistration<LookMe> kLookMe("LookMe", [](hr::TypeBuilder<LookMe>& t) {
    t.Field("Target", &LookMe::Target);
});

}  // namespace

void LookMe::Update() {
    hr::GameObject* target = Target.Get();
    if (!target) return;
    GetTransform().LookAt(target->GetTransform().Position());
    // Scaled by the frame time: a 0.02 s frame moves it 0.02 m.
    GetTransform().Translate({kCircleSpeed * GetEngine().time.deltaTime, 0.0f, 0.0f});
}

}  // namespace game
