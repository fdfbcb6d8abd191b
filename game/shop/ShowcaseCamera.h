// The camera glide of the shop showcases: each frame the camera covers a fixed share of the way to
// its target (5 × the frame's duration, at most all of it), so it eases in and settles on the target.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"

namespace game {

// Takes the target's world pose into `targetPosition` / `targetRotation`, then moves `camera` linearly
// toward it and turns it toward it by clamp(deltaTime × 5, 0, 1). Nothing without a camera or target.
void GlideCamera(hr::GameObject* camera, const hr::GameObject* target, glm::vec3& targetPosition,
                 glm::quat& targetRotation, float deltaTime);

}  // namespace game
