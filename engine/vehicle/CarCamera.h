// CarCamera: the chase camera of the driving levels. After all updates it glides toward a point
// `distance` metres behind its target's heading and `height` metres up, and looks at the target.
// `damping` is how fast it closes the gap (1 - e^(-damping × dt) of it per frame, so the feel does not
// depend on the frame rate); each time it is enabled it starts right behind the target.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace hr {

class CarCamera : public Component {
public:
    Ref<GameObject> target;   // the car followed; nothing happens without one
    float distance = 6.0f;    // metres behind the target, along its heading
    float height = 2.5f;      // metres above the target's origin
    float lookHeight = 1.0f;  // the point looked at, metres above the target's origin
    float damping = 5.0f;     // per second; 0 or less keeps the camera exactly behind

    void OnEnable() override;
    void LateUpdate() override;

private:
    glm::vec3 Desired(const Transform& car);

    glm::vec3 back_{0.0f, 0.0f, -1.0f};  // the last horizontal "behind" direction of the target
    bool snap_ = true;
};

}  // namespace hr
