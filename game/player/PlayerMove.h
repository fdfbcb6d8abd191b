// PlayerMove: walks the player character's capsule controller under the joystick. On the ground the
// axes give a velocity relative to the character's heading (not normalised: a diagonal is faster);
// in the air the last grounded horizontal velocity carries on while gravity pulls down.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/physics/CharacterController.h"

namespace game {

class PlayerMove : public hr::Component {
public:
    float speed = 6.0f;      // ground speed, m/s; PlayerInputControllerC writes walk or sprint speed
    float jumpSpeed = 8.0f;  // upward speed given by "Jump", m/s
    float gravity = 20.0f;   // downward acceleration, m/s²

    // The current velocity (m/s, world axes).
    glm::vec3 MoveDirection() const { return moveDirection_; }

    void Start() override;
    void Update() override;
    void DumpRuntime(nlohmann::json& out) const override;

private:
    glm::vec3 moveDirection_{0.0f};
    hr::Ref<hr::CharacterController> controller_;
};

}  // namespace game
