// CameraScreen: the size in pixels of the screen cameras draw to, for projecting points (indicator
// arrows, screen positions). 1920 x 1080 unless the window or a test sets another size; a headless run
// has no real screen, so the size is only a convention that keeps projections deterministic.
#pragma once

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Engine.h"

namespace hr {

class CameraScreen : public EngineModule {
public:
    static constexpr int kDefaultWidth = 1920;
    static constexpr int kDefaultHeight = 1080;

    // The engine's screen size module, created on first use (to set a size).
    static CameraScreen& Of(Engine& engine);
    // The size in pixels: the module's, or the default when none was set.
    static glm::vec2 Size(const Engine& engine);

    // Sizes that are not at least 1 x 1 are reported and ignored.
    void SetSize(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }

    // "cameraScreen": {"width", "height"}.
    void Dump(nlohmann::json& out) const override;

private:
    int width_ = kDefaultWidth;
    int height_ = kDefaultHeight;
};

}  // namespace hr
