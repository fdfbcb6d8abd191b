/*
 * Holds the pixel size that projections use. Size takes a const engine and so never creates the
 * module, falling back to the defaults, while Of adds it for callers that want to set a size.
 */
#include "engine/render/CameraScreen.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace hr {

CameraScreen& CameraScreen::Of(Engine& engine) {
    if (auto* screen = engine.Module<CameraScreen>()) return *screen;
    return engine.AddModule<CameraScreen>();
}

glm::vec2 CameraScreen::Size(const Engine& engine) {
    if (const auto* screen = engine.Module<CameraScreen>())
        return {static_cast<float>(screen->width_), static_cast<float>(screen->height_)};
    return {static_cast<float>(kDefaultWidth), static_cast<float>(kDefaultHeight)};
}

void CameraScreen::SetSize(int width, int height) {
    // Both sides stay at least 1, so Camera::Aspect never divides by zero.
    if (width < 1 || height < 1) {
        Log::Errorf("screen size {} x {} ignored: both must be at least 1 pixel", width, height);
        return;
    }
    width_ = width;
    height_ = height;
}

void CameraScreen::Dump(nlohmann::json& out) const {
    out["cameraScreen"] = {{"width", width_}, {"height", height_}};
}

}  // namespace hr
