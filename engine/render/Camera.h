// Camera: a view into the scene. The screen shows the rendering camera — of the cameras that are
// enabled on active objects, the one of highest `depth`, the first in hierarchy order on a tie — and
// Main() is that camera (the game switches cameras by activating their objects, not by tags).
// Projections are perspective with a vertical field of view and the aspect of CameraScreen.
#pragma once

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"

namespace hr {

class Camera : public Component {
public:
    float fieldOfView = 60.0f;     // vertical, degrees; used within 1..179
    float depth = 0.0f;            // higher draws on top: the highest live camera is the rendering one
    float nearClipPlane = 0.3f;    // metres
    float farClipPlane = 1000.0f;  // metres

    // The rendering camera of the current engine; null when there is none.
    static Camera* Main();
    static Camera* Rendering(const Engine& engine);
    bool IsRendering() const;

    // x, y: 0..1 across the view from its bottom-left corner (outside for points off the view);
    // z: metres in front of the camera, negative behind it (x and y are then mirrored, as a pinhole
    // projection gives them).
    glm::vec3 WorldToViewportPoint(glm::vec3 world) const;
    // The same with x, y in screen pixels.
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
    // Width over height of the screen.
    float Aspect() const;

    // {"rendering": bool}.
    void DumpRuntime(nlohmann::json& out) const override;
};

}  // namespace hr
