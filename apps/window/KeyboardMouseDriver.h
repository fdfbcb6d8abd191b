// KeyboardMouseDriver: the desktop window's keyboard and mouse as virtual input. W/A/S/D or the arrow
// keys give the axes "Horizontal" and "Vertical", a drag of the mouse (Drag: the right button, or the
// left one where it does not touch the UI) gives "Mouse X" and "Mouse Y", Q and E hold a steady turn on
// "Mouse X" (the look swipe of a phone, for a player on the keyboard alone), left Shift is the
// "Sprint" button and Space "Jump"; every key also goes through by its code.
//
// The window reports events as they arrive, between frames; Feed writes them at the start of the next
// frame in arrival order, so a press and a release within one frame still read as a tap. Axes are written
// only when their value changes, so a value another driver wrote stands until this one moves. Kept in
// the header, with no window library, so its tests build in every configuration.
#pragma once

#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/InputSystem.h"
#include "engine/input/KeyCode.h"

namespace hr::window {

class KeyboardMouseDriver : public InputDriver {
public:
    float mouseSensitivity = 0.1f;  // "Mouse X"/"Mouse Y" units per pixel dragged in one frame
    float keyTurnSpeed = 18.0f;     // "Mouse X" units a second of real time while Q or E is held

    // Key codes as hr::KeyCode numbers. A second press of a held key (auto-repeat) and the release
    // of a key that is not held are ignored.
    void KeyDown(int code) {
        if (held_.insert(code).second) changes_.emplace_back(code, true);
    }
    void KeyUp(int code) {
        if (held_.erase(code) > 0) changes_.emplace_back(code, false);
    }
    bool IsHeld(int code) const { return held_.contains(code); }
    // Mouse motion while the right button is down, in window pixels (y grows downwards).
    void Drag(float dx, float dy) { drag_ += glm::vec2(dx, dy); }
    // Lets go of everything, e.g. when the window loses the keyboard.
    void ReleaseAll() {
        while (!held_.empty())
            KeyUp(*held_.begin());
        drag_ = glm::vec2(0.0f);
    }

    void Feed(InputSystem& input, Engine& engine) override {
        auto changes = std::move(changes_);
        changes_.clear();
        for (const auto& [code, down] : changes) {
            input.SetKey(code, down);
            if (code == KeyCode::LeftShift) input.SetButton("Sprint", down);
            if (code == KeyCode::Space) input.SetButton("Jump", down);
        }
        auto pair = [this](int a, int b) { return IsHeld(a) || IsHeld(b) ? 1.0f : 0.0f; };
        WriteAxis(input, "Horizontal",
                  pair(KeyCode::D, KeyCode::RightArrow) - pair(KeyCode::A, KeyCode::LeftArrow), written_[0]);
        WriteAxis(input, "Vertical",
                  pair(KeyCode::W, KeyCode::UpArrow) - pair(KeyCode::S, KeyCode::DownArrow), written_[1]);
        // Screen y grows downwards; "Mouse Y" is positive when the mouse moves up.
        // A held key turns by the frame's length, so the turn keeps its speed at any frame rate.
        const float turn = float(IsHeld(KeyCode::E)) - float(IsHeld(KeyCode::Q));
        WriteAxis(input, "Mouse X",
                  drag_.x * mouseSensitivity + turn * keyTurnSpeed * engine.time.unscaledDeltaTime,
                  written_[2]);
        WriteAxis(input, "Mouse Y", (0.0f - drag_.y) * mouseSensitivity, written_[3]);  // never -0
        drag_ = glm::vec2(0.0f);
    }

private:
    static void WriteAxis(InputSystem& input, std::string_view name, float value, float& written) {
        if (value == written) return;
        input.SetAxis(name, value);
        written = value;
    }

    std::set<int> held_;
    std::vector<std::pair<int, bool>> changes_;    // since the last Feed, in arrival order
    glm::vec2 drag_{0.0f};                         // pixels since the last Feed
    float written_[4] = {0.0f, 0.0f, 0.0f, 0.0f};  // Horizontal, Vertical, Mouse X, Mouse Y as last written
};

}  // namespace hr::window
