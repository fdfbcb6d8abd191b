/*
 * Places one indicator per switched-on target for a camera. Each target is projected to the
 * viewport and turned into a pixel offset from the screen's centre; that offset is used as it is
 * in view, or stretched or shrunk to the inset edge otherwise. The Engine overload finds the
 * rendering camera and hands over to the other.
 */
#include "engine/hud/IndicatorSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/hud/IndicatorTarget.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraScreen.h"

namespace hr {

std::vector<IndicatorArrow> IndicatorSystem::Arrows(const Camera& camera, float margin) {
    const Engine& engine = camera.GetEngine();
    const glm::vec2 size = CameraScreen::Size(engine);
    const glm::vec2 centre = size * 0.5f;
    // A non-finite margin counts as 0, and one larger than half the screen puts edge arrows at the
    // centre.
    const glm::vec2 half =
        glm::max(centre - glm::vec2(std::isfinite(margin) ? margin : 0.0f), glm::vec2(0.0f));
    std::vector<IndicatorArrow> out;
    for (IndicatorTarget* target : engine.FindObjectsOfType<IndicatorTarget>()) {
        if (!target->On()) continue;
        IndicatorArrow arrow;
        arrow.target = target;
        const glm::vec3 v = camera.WorldToViewportPoint(target->GetTransform().Position());
        glm::vec2 offset = (glm::vec2(v.x, v.y) - 0.5f) * size;
        arrow.onScreen = v.z > 0.0f && v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f;
        if (arrow.onScreen) {
            arrow.position = centre + offset;
        } else {
            if (v.z <= 0.0f) offset = -offset;                        // behind: the projection is mirrored
            if (glm::length(offset) < 1e-3f) offset = {0.0f, -1.0f};  // straight behind: point down
            const float sx =
                offset.x != 0.0f ? half.x / std::abs(offset.x) : std::numeric_limits<float>::infinity();
            const float sy =
                offset.y != 0.0f ? half.y / std::abs(offset.y) : std::numeric_limits<float>::infinity();
            // The nearer edge limits the scale. On 800x600 without margin, offset (800, 300) gives
            // sx 0.5 and sy 1, so the arrow lands at (800, 450).
            arrow.position = centre + offset * std::min(sx, sy);
        }
        arrow.angle = glm::degrees(std::atan2(offset.y, offset.x));
        out.push_back(arrow);
    }
    return out;
}

std::vector<IndicatorArrow> IndicatorSystem::Arrows(const Engine& engine, float margin) {
    const Camera* camera = Camera::Rendering(engine);
    return camera ? Arrows(*camera, margin) : std::vector<IndicatorArrow>{};
}

}  // namespace hr
