// IndicatorSystem: where the off-screen indicator draws, for a camera. Every target that is on
// (IndicatorTarget::On) gets an entry: on screen, its screen point; off screen or behind the camera,
// an arrow on the screen's edge (inset by `margin` pixels) in the direction of the target as seen
// from the screen's centre. Pixels count from the bottom-left corner of CameraScreen's size.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Handle.h"

namespace hr {

class Camera;
class Engine;
class IndicatorTarget;

struct IndicatorArrow {
    Ref<IndicatorTarget> target;
    bool onScreen = false;     // in view: no arrow is needed
    glm::vec2 position{0.0f};  // pixels: the target's screen point, or the arrow's place on the edge
    float angle = 0.0f;        // degrees the arrow points, counter-clockwise from screen right
};

class IndicatorSystem {
public:
    // Targets in hierarchy order.
    static std::vector<IndicatorArrow> Arrows(const Camera& camera, float margin = 0.0f);
    // For the rendering camera; empty when there is none.
    static std::vector<IndicatorArrow> Arrows(const Engine& engine, float margin = 0.0f);
};

}  // namespace hr
