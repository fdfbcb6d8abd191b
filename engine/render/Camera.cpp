/*
 * Chooses the camera that is shown and projects world points through a camera. Rendering scans the
 * engine's cameras on each call, and Main and IsRendering rest on it, so a change of depth or
 * activity counts at once. WorldToScreenPoint scales the result of WorldToViewportPoint by the
 * CameraScreen size.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/render/CameraScreen.h"
#include "engine/serial/Registry.h"

namespace hr {
namespace {

const TypeRegistration<Camera> kCamera("Camera", [](auto& t) {
    t.Field("fieldOfView", &Camera::fieldOfView);
    t.Field("depth", &Camera::depth);
    t.Field("nearClipPlane", &Camera::nearClipPlane);
    t.Field("farClipPlane", &Camera::farClipPlane);
});

// Points this close to the camera plane are projected as if just in front of (or behind) it.
constexpr float kMinDepth = 1e-6f;

}  // namespace

Camera* Camera::Main() {
    Engine* engine = Engine::Current();
    return engine ? Rendering(*engine) : nullptr;
}

Camera* Camera::Rendering(const Engine& engine) {
    Camera* best = nullptr;
    // Only a strictly greater depth replaces the best so far, so the first one found wins a tie.
    for (Camera* c : engine.FindObjectsOfType<Camera>())
        if (c->IsActiveAndEnabled() && !c->IsDestroyed() && (!best || c->depth > best->depth)) best = c;
    return best;
}

bool Camera::IsRendering() const {
    return Rendering(GetEngine()) == this;
}

float Camera::Aspect() const {
    glm::vec2 size = CameraScreen::Size(GetEngine());
    return size.x / size.y;
}

glm::vec3 Camera::WorldToViewportPoint(glm::vec3 world) const {
    const Transform& t = GetTransform();
    const glm::vec3 local = glm::inverse(t.Rotation()) * (world - t.Position());
    float z = local.z;
    // A depth near zero is pushed out to 1e-6, so z can't be zero in the divisions below; the
    // returned z is still the true one.
    if (std::abs(z) < kMinDepth) z = z < 0.0f ? -kMinDepth : kMinDepth;
    const float fov = std::clamp(std::isfinite(fieldOfView) ? fieldOfView : 60.0f, 1.0f, 179.0f);
    // At 60 degrees this is tan 30 = 0.577, so a point 10 m ahead and 5.77 m up gets y = 0.5 + 0.5
    // = 1, the top edge.
    const float halfHeight = std::tan(glm::radians(fov) * 0.5f);
    const float halfWidth = halfHeight * Aspect();
    return {0.5f + 0.5f * local.x / (z * halfWidth), 0.5f + 0.5f * local.y / (z * halfHeight), local.z};
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
    const glm::vec3 v = WorldToViewportPoint(world);
    const glm::vec2 size = CameraScreen::Size(GetEngine());
    return {v.x * size.x, v.y * size.y, v.z};
}

void Camera::DumpRuntime(nlohmann::json& out) const {
    out["rendering"] = IsRendering();
}

}  // namespace hr
