/*
 * Turns the object by the look axis and lets its character controller fall, both in Update; Start
 * must first find the CharacterController, which Update uses unchecked.
 */
#include "game/player/MoveMouse.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/serial/Registry.h"
#include "game/player/PlayerControl.h"

namespace game {
namespace {

const hr::TypeRegistration<MoveMouse> kMoveMouse("MoveMouse", [](hr::TypeBuilder<MoveMouse>& t) {
    t.Field("speedH", &MoveMouse::speedH);
    t.Field("speedV", &MoveMouse::speedV);
});

}  // namespace

void MoveMouse::Start() {
    controller_ = GetComponent<hr::CharacterController>();
}

void MoveMouse::Update() {
    // Guards the look input only: while stopControls is set the heading holds, but the fall below
    // goes on.
    if (!PlayerControl::stopControls) {
        yaw_ += speedH * hr::Input::GetAxis("Mouse X");
        pitch_ -= speedV * hr::Input::GetAxis("Mouse Y");
        // Writes the whole rotation, so pitch and roll are held at 0 in every frame that takes
        // look input.
        GetTransform().SetEulerAngles({0.0f, yaw_, 0.0f});
    }
    moveVector_ += hr::PhysicsWorld::Of(GetEngine()).Gravity();
    controller_->Move(moveVector_ * GetEngine().time.deltaTime);
}

void MoveMouse::DumpRuntime(nlohmann::json& out) const {
    out["yaw"] = yaw_;
    out["pitch"] = pitch_;
    out["moveVector"] = {moveVector_.x, moveVector_.y, moveVector_.z};
}

}  // namespace game
