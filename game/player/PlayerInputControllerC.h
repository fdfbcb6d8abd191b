// PlayerInputControllerC: decides between walking and sprinting and writes the speed of PlayerMove
// on the same object. Sprint starts on "Sprint" pressed while pushing fully forward (> 0.9) on the
// ground, takes effect the next frame, and ends on "Sprint" released, forward let go (< 0.02),
// "Fire1" pressed or left Shift released.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/physics/CharacterController.h"

namespace game {

class PlayerMove;

class PlayerInputControllerC : public hr::Component {
public:
    float walkSpeed = 6.0f;     // m/s
    float sprintSpeed = 12.0f;  // m/s

    bool Sprint() const { return sprint_; }
    float MoveVertical() const { return moveVertical_; }  // the last vertical axis read

    void Start() override;
    void Update() override;
    void DumpRuntime(nlohmann::json& out) const override;

private:
    void StopSprint();

    bool sprint_ = false;
    float moveVertical_ = 0.0f;
    hr::Ref<hr::CharacterController> controller_;
    hr::Ref<PlayerMove> move_;
};

}  // namespace game
