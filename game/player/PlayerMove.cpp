/*
 * Integrates a velocity kept between frames and hands the resulting displacement to the character
 * controller. Grounded frames rebuild that velocity from the axes, which also discards any
 * accumulated fall speed.
 */
#include "game/player/PlayerMove.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/serial/Registry.h"

namespace game {
namespace {

const hr::TypeRegistration<PlayerMove> kPlayerMove("PlayerMove", [](hr::TypeBuilder<PlayerMove>& t) {
    t.Field("speed", &PlayerMove::speed);
    t.Field("jumpSpeed", &PlayerMove::jumpSpeed);
    t.Field("gravity", &PlayerMove::gravity);
});

}  // namespace

void PlayerMove::Start() {
    controller_ = GetComponent<hr::CharacterController>();
}

void PlayerMove::Update() {
    if (controller_->IsGrounded()) {
        glm::vec3 local(hr::Input::GetAxis("Horizontal"), 0.0f, hr::Input::GetAxis("Vertical"));
        moveDirection_ = GetTransform().TransformDirection(local) * speed;
        // Set after the scaling, so the jump does not depend on `speed`.
        if (hr::Input::GetButton("Jump")) moveDirection_.y = jumpSpeed;
    }
    float dt = GetEngine().time.deltaTime;
    // Time enters twice: 20 m/s² over 0.02 s adds 0.4 m/s downwards, which then moves 0.008 m.
    moveDirection_.y -= gravity * dt;
    controller_->Move(moveDirection_ * dt);
}

void PlayerMove::DumpRuntime(nlohmann::json& out) const {
    out["moveDirection"] = {moveDirection_.x, moveDirection_.y, moveDirection_.z};
}

}  // namespace game
