// MainCamera: the gameplay follow camera. Swipes ("Mouse X" / "Mouse Y") orbit it around the target
// (pitch kept within yMinLimit..yMaxLimit); while the joystick is off centre the target faces the
// camera's heading. After all updates, while PositionSet, it sits `distance` behind the target and
// keeps `walldistance` in front of any collider tagged "Wall" between them. MoveCamera glides it back
// to its home pose `Pos` after an action point took it away.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"

namespace game {

class MainCamera : public hr::Component {
public:
    hr::Ref<hr::GameObject> target;  // the character followed; the level flow controller sets it
    float targetHeight = 1.2f;       // metres above the target's origin the camera looks from
    float targetSide = -0.15f;       // sideways offset, metres
    float distance = 4.0f;           // metres behind the target
    float maxDistance = 6.0f;        // not used
    float minDistance = 1.0f;        // not used
    float zoomRate = 80.0f;          // not used
    float rotationDampening = 3.0f;  // not used
    float xSpeed = 250.0f;           // swipe sensitivity, yaw
    float ySpeed = 120.0f;           // swipe sensitivity, pitch
    float yMinLimit = -10.0f;        // pitch limits, degrees
    float yMaxLimit = 70.0f;
    float walldistance = 0.2f;    // metres kept in front of a hit wall
    bool PositionSet = false;     // the follow step runs only while set; a glide clears and sets it
    hr::Ref<hr::GameObject> Pos;  // the camera's home pose behind the character, the goal of a glide
    float lerpDuration = 0.5f;    // glide length before halving (the glide counts time twice over)

    // Takes the orbit rotation and stands behind the target (no wall check).
    void RemoveJerk();
    // Turns the orbit to the target's heading, level, and stands behind it: after a jump of the
    // target to another place, the camera looks the way she now faces instead of at her face.
    void LookAlongTarget();
    // `angle` brought within one turn of 0 (±360 once), then clamped to [min, max].
    static float ClampAngle(float angle, float min, float max);
    // The glide back to Pos (start it on this component: cam.StartCoroutine(cam.MoveCamera())):
    // lerpDuration / 2 seconds of gliding, then PositionSet, 0.5 s later the joystick comes back.
    hr::Task MoveCamera();
    // Shows the character controls again.
    void SetCameraPosition();

    float X() const { return x_; }  // yaw, degrees
    float Y() const { return y_; }  // pitch, degrees

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void DumpRuntime(nlohmann::json& out) const override;

private:
    glm::quat OrbitRotation() const;
    glm::vec3 BehindTarget(glm::quat rotation) const;

    float x_ = 0.0f;
    float y_ = 0.0f;
    glm::vec3 startPosition_{0.0f};
    glm::quat startrotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace game
