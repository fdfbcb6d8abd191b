// Door: the leaf of a door that opens by itself. A swinging door turns on its hinge (the y axis, or x
// or z) away from whoever opens it; a sliding door moves along a direction. Open and Close stop a move
// in progress and start from the current pose, so a door reversing mid-swing moves from where it is.
// DoorTrigger decides when; action points close doors themselves. The leaf's right-hand direction
// points through the doorway, so the Door prefab hangs its leaf along local -z from the hinge: a
// swing of +90 then carries it away from an opener on the right-hand side.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Task.h"

namespace game {

class Door : public hr::Component {
public:
    bool IsRotatingDoor = true;  // swings on a hinge; false slides
    float Speed = 1.0f;          // progress per second: 1 = the move takes 1 s
    bool x_axis = false;         // hinge axis; neither x nor z means the vertical axis
    bool z_axis = false;
    float RotationAmount = 90.0f;   // degrees
    float ForwardDirection = 0.0f;  // threshold on the side value that picks the swing's sign
    glm::vec3 SlideDirection{0.0f, 0.0f, -1.0f};
    glm::vec3 ReverseSlideDirection{0.0f, 0.0f, -1.0f};  // where closing slides to, from the start
    float SlideAmount = 1.9f;                            // metres

    // Opens toward the side away from `position` (where the opener stands); nothing if already open.
    void Open(glm::vec3 position);
    // Closes from wherever the leaf is; nothing if not open.
    void Close();

    bool IsOpen() const { return isOpen_; }
    // Captured when the component wakes: Euler angles (degrees, 0..360), world position, and the
    // leaf's right-hand direction that tells the two sides apart.
    glm::vec3 StartRotation() const { return startRotation_; }
    glm::vec3 StartPosition() const { return startPosition_; }
    glm::vec3 Forward() const { return forward_; }

    void Awake() override;
    // {"IsOpen", "StartRotation", "StartPosition"}.
    void DumpRuntime(nlohmann::json& out) const override;

private:
    void Run(hr::Task move, const char* name);
    hr::Task DoRotationOpen(float side);
    hr::Task DoRotationClose();
    hr::Task DoSlidingOpen();
    hr::Task DoSlidingClose();
    // Turns from the current rotation to `target`, `end` being the progress at which it stops (the
    // fraction itself is clamped to 1).
    hr::Task Swing(glm::quat target, float end);
    hr::Task Slide(glm::vec3 target, float end);

    bool isOpen_ = false;
    glm::vec3 startRotation_{0.0f};
    glm::vec3 startPosition_{0.0f};
    glm::vec3 forward_{1.0f, 0.0f, 0.0f};
    hr::RoutineHandle routine_;
};

}  // namespace game
