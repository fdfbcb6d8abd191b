/*
 * Keeps a sprint flag and writes the matching speed into PlayerMove. Update tests the stop
 * conditions before the start condition, and StopSprint is the one place that restores walkSpeed.
 * Start must have found both sibling components before a sprint can begin.
 */
#include "game/player/PlayerInputControllerC.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/serial/Registry.h"
#include "game/player/PlayerMove.h"

namespace game {
namespace {

const hr::TypeRegistration<PlayerInputControllerC> kPlayerInputControllerC(
    "PlayerInputControllerC", [](hr::TypeBuilder<PlayerInputControllerC>& t) {
        t.Field("walkSpeed", &PlayerInputControllerC::walkSpeed);
        t.Field("sprintSpeed", &PlayerInputControllerC::sprintSpeed);
    });

}  // namespace

void PlayerInputControllerC::Start() {
    controller_ = GetComponent<hr::CharacterController>();
    move_ = GetComponent<PlayerMove>();
}

void PlayerInputControllerC::Update() {
    float v = hr::Input::GetAxis("Vertical");
    if (sprint_ && hr::Input::GetButtonUp("Sprint")) StopSprint();
    // sprint_ is tested again because the line above may just have cleared it. A sprint begun
    // above 0.9 survives easing the stick to 0.5 and ends only below 0.02.
    if (sprint_ &&
        (v < 0.02f || hr::Input::GetButtonDown("Fire1") || hr::Input::GetKeyUp(hr::KeyCode::LeftShift)))
        StopSprint();
    moveVertical_ = v;
    if (sprint_) {
        move_->speed = sprintSpeed;
    } else if (hr::Input::GetButtonDown("Sprint") && v > 0.9f &&
               (controller_->CollisionFlags() & hr::kCollidedBelow) != 0) {
        sprint_ = true;
    }
}

void PlayerInputControllerC::StopSprint() {
    sprint_ = false;
    move_->speed = walkSpeed;
}

void PlayerInputControllerC::DumpRuntime(nlohmann::json& out) const {
    out["sprint"] = sprint_;
    out["moveVertical"] = moveVertical_;
}

}  // namespace game
