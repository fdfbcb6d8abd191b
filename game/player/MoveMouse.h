// MoveMouse: look-to-turn. The touch-look axes turn the object's heading (yaw; pitch is tracked but
// not applied), and the character controller falls under the physics world's gravity, accumulated
// every frame without reset. The heading starts at 0 whatever the object's initial rotation.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/physics/CharacterController.h"

namespace game {

class MoveMouse : public hr::Component {
public:
    float speedH = 2.0f;  // degrees of yaw per unit of "Mouse X"
    float speedV = 2.0f;  // degrees of pitch per unit of "Mouse Y"

    float Yaw() const { return yaw_; }
    float Pitch() const { return pitch_; }
    glm::vec3 MoveVector() const { return moveVector_; }  // m/s, the accumulated fall

    void Start() override;
    void Update() override;
    void DumpRuntime(nlohmann::json& out) const override;

private:
    float yaw_ = 0.0f;
    float pitch_ = 0.0f;
    glm::vec3 moveVector_{0.0f};
    hr::Ref<hr::CharacterController> controller_;
};

}  // namespace game
