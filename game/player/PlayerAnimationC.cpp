/*
 * Picks an animation from the forward axis every frame by resetting first and overriding second.
 * Update drops the walk flag, or begins a fade to the run clip, and on the ground DriveAnimator or
 * DriveClips then replaces that with what the axis asks for. Start has to come first, since it
 * fills the handles that the other methods dereference.
 */
#include "game/player/PlayerAnimationC.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/serial/Registry.h"
#include "game/player/PlayerInputControllerC.h"

namespace game {
namespace {

constexpr float kSprintPlayback = 1.5f;

const hr::TypeRegistration<PlayerAnimationC> kPlayerAnimationC(
    "PlayerAnimationC", [](hr::TypeBuilder<PlayerAnimationC>& t) {
        t.Field("b_Animator", &PlayerAnimationC::b_Animator);
        t.Field("runMaxAnimationSpeed", &PlayerAnimationC::runMaxAnimationSpeed);
        t.Field("backMaxAnimationSpeed", &PlayerAnimationC::backMaxAnimationSpeed);
        t.Field("sprintAnimationSpeed", &PlayerAnimationC::sprintAnimationSpeed);
        t.Field("player", &PlayerAnimationC::player);
        t.Field("mainModel", &PlayerAnimationC::mainModel);
        t.Field("idle", &PlayerAnimationC::idle);
        t.Field("walk", &PlayerAnimationC::walk);
        t.Field("run", &PlayerAnimationC::run);
        t.Field("die", &PlayerAnimationC::die);
        t.Field("HandImage", &PlayerAnimationC::HandImage);
        t.Operation("AnimPlay", &PlayerAnimationC::AnimPlay);
        t.Operation("AnimationSpeedSet", &PlayerAnimationC::AnimationSpeedSet);
    });

}  // namespace

void PlayerAnimationC::Start() {
    // The fallbacks come before the lookups because the components are read through these two
    // handles.
    if (!player) player = &GetGameObject();
    if (!mainModel) mainModel = &GetGameObject();
    controller_ = player->GetComponent<hr::CharacterController>();
    animator_ = mainModel->GetComponent<hr::Animator>();
    animation_ = mainModel->GetComponent<hr::Animation>();
    AnimationSpeedSet();
}

// On the animator path this speed lasts only until DriveAnimator writes its own. On the legacy
// path a missing `run` state is skipped.
void PlayerAnimationC::AnimationSpeedSet() {
    if (b_Animator) {
        animator_->SetSpeed(runMaxAnimationSpeed);
    } else if (hr::AnimationState* state = animation_->State(run)) {
        state->speed = runMaxAnimationSpeed;
    }
}

void PlayerAnimationC::AnimPlay() {
    animation_->Play(die);
}

bool PlayerAnimationC::OnGround() const {
    return (controller_->CollisionFlags() & hr::kCollidedBelow) != 0;
}

// The input controller is looked up on this component's own object, not on `player`; without one
// the answer is false.
bool PlayerAnimationC::Sprinting() const {
    auto* input = GetComponent<PlayerInputControllerC>();
    return input && input->Sprint();
}

void PlayerAnimationC::Update() {
    if (GetEngine().time.timeScale == 0.0f) return;
    // Reset ahead of the ground test, so the early return in the air leaves this state standing.
    if (b_Animator)
        animator_->SetBool("walk", false);
    else
        animation_->CrossFade(run);
    float v = hr::Input::GetAxis("Vertical");
    moveVertical_ = v;
    if (!OnGround()) return;
    if (b_Animator)
        DriveAnimator(v);
    else
        DriveClips(v);
}

// An axis of 0.5 walks at speed 1, and 1.0 while sprinting walks at 1.5. At 0.005 no branch runs:
// the walk stays off from the reset and the speed keeps its last value.
void PlayerAnimationC::DriveAnimator(float v) {
    if (v > 0.01f && v < 0.9f) {
        if (HandImage) HandImage->SetActive(false);
        animator_->SetBool("walk", true);
        animator_->SetSpeed(1.0f);
    } else if (v > 0.9f) {
        animator_->SetBool("walk", true);
        animator_->SetSpeed(Sprinting() ? kSprintPlayback : 1.0f);
    } else if (v < -0.01f) {
        animator_->SetBool("walk", true);
        animator_->SetSpeed(1.0f);
    }
}

void PlayerAnimationC::DriveClips(float v) {
    if (v > 0.01f && v < 0.9f)
        animation_->CrossFade(walk);
    else if (v > 0.9f)
        animation_->CrossFade(Sprinting() ? run : walk);
    else
        animation_->CrossFade(idle);
}

void PlayerAnimationC::DumpRuntime(nlohmann::json& out) const {
    out["moveVertical"] = moveVertical_;
}

}  // namespace game
