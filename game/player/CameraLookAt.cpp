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
    startTime_ = engine().time.time;
}

void CameraLookAt::Update() {
    glm::vec3 position = transform().Position();
    double phase = (engine().time.time - startTime_) * moveSpeed;
    position.x = targetPoint->transform().Position().x + moveDistance * static_cast<float>(std::sin(phase));
    transform().SetPosition(position);
}

}  // namespace game
