/*
 * Sets the object's x each frame from a sine around the target's x.
 */
#include "game/player/CameraLookAt.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/serial/Registry.h"

namespace game {
namespace {

const hr::TypeRegistration<CameraLookAt> kCameraLookAt("CameraLookAt", [](hr::TypeBuilder<CameraLookAt>& t) {
    t.Field("targetPoint", &CameraLookAt::targetPoint);
    t.Field("moveSpeed", &CameraLookAt::moveSpeed);
    t.Field("moveDistance", &CameraLookAt::moveDistance);
});

}  // namespace

void CameraLookAt::Start() {
    // Measuring from here makes the phase 0 at first, so the sway begins at the centre.
    startTime_ = GetEngine().time.time;
}

void CameraLookAt::Update() {
    glm::vec3 position = GetTransform().Position();
    // At the default speed of 2, the phase reaches about 1.57 after 0.785 s, which is the full
    // moveDistance to the positive side.
    double phase = (GetEngine().time.time - startTime_) * moveSpeed;
    // The target's x is read anew each frame, so the sway follows a moving target.
    position.x =
        targetPoint->GetTransform().Position().x + moveDistance * static_cast<float>(std::sin(phase));
    GetTransform().SetPosition(position);
}

}  // namespace game
