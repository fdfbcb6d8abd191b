// GlRenderer: draws a frame of the game with OpenGL 3.3 core — the 3D view (WorldPicture) and the
// screen-space canvases over it (UiLayout) — into a viewport of the current framebuffer.
//
// Needs a current OpenGL 3.3 core context for its whole life (Init, drawing and destruction). Images
// show their sprite; there is no art, so each sprite gets a generated texture with its name on it.
// Texts use the system's DejaVu Sans (fonts-dejavu-core); without it they are not drawn (reported
// once by Init). Widgets that have no pictures of their own for their parts (a slider's track and
// knob, a toggle's box, a scrollbar's handle) are given plain ones, so every widget shows its state.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace hr {

class Engine;
class Selectable;

struct FrameStats {
    int shapes = 0;     // 3D shapes drawn
    int quads = 0;      // UI quads and fans drawn
    int drawCalls = 0;  // OpenGL draw calls
};

class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Builds the shaders, shapes and font. False with `error` when the context cannot serve.
    bool Init(std::string& error);
    // Draws the engine's current state into `viewport` (x, y, width, height in framebuffer pixels,
    // from the bottom-left). `pressed` is shown held down.
    void Draw(const Engine& engine, glm::ivec4 viewport, const Selectable* pressed = nullptr);
    // The viewport's pixels as RGBA rows, top row first (for screenshots).
    std::vector<unsigned char> ReadPixels(glm::ivec4 viewport) const;
    const FrameStats& Stats() const { return stats_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    FrameStats stats_;
};

// Writes RGBA rows (top row first) as a PNG, creating its folder; false with `error`.
bool WritePng(const std::string& file, int width, int height, const std::vector<unsigned char>& rgba,
              std::string& error);

}  // namespace hr
