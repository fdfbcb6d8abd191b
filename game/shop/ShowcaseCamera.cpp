/*
 * Moves a camera part of the way to a target's pose on each call.
 */
#include "game/shop/ShowcaseCamera.h"

#include <algorithm>

#include "engine/core/Math.h"

namespace game {

void GlideCamera(hr::GameObject* camera, const hr::GameObject* target, glm::vec3& targetPosition,
                 glm::quat& targetRotation, float deltaTime) {
    if (!camera || !target) return;
    targetPosition = target->GetTransform().Position();
    targetRotation = target->GetTransform().Rotation();
    // At 0.02 s the step is 0.1 of the way; from 0.2 s on it is 1, so a slow frame lands on the
    // target without passing it.
    const float t = std::clamp(deltaTime * 5.0f, 0.0f, 1.0f);
    hr::Transform& view = camera->GetTransform();
    view.SetPosition(glm::mix(view.Position(), targetPosition, t));
    view.SetRotation(hr::SlerpRotation(view.Rotation(), targetRotation, t));
}

}  // namespace game
