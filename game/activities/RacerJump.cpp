/*
 * Moves a racer by a single flag: RaceStarted sets run and switches the animation, and Update then
 * shifts the transform every frame while run holds.
 */
#include "game/activities/RacerJump.h"

#include "engine/core/Engine.h"
#include "engine/serial/Registry.h"
#include "game/tasks/Characters.h"

namespace game {
namespace {

constexpr float kRunSpeed = 5.0f;        // m/s
constexpr float kAnimationSpeed = 0.8f;  // the run animation's playback speed

const hr::TypeRegistration<RacerJump> kRacerJump("RacerJump", [](hr::TypeBuilder<RacerJump>& t) {
    t.Field("run", &RacerJump::run);
    t.Operation("RaceStarted", &RacerJump::RaceStarted);
});

}  // namespace

void RacerJump::Start() {
    if (hr::Animator* animator = AnimatorOf(&GetGameObject())) animator->speed = kAnimationSpeed;
}

void RacerJump::RaceStarted() {
    run = true;
    if (hr::Animator* animator = AnimatorOf(&GetGameObject())) animator->Play("run_fwd");
}

void RacerJump::Update() {
    // The frame time turns the speed into a distance per frame: at 0.02 s the step is 5 * 0.02 =
    // 0.1 m.
    if (run) GetTransform().Translate({0.0f, 0.0f, kRunSpeed * GetEngine().time.deltaTime});
}

}  // namespace game
