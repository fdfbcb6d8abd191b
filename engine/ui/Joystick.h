// Joystick: the on-screen stick the player walks with. While a finger (or the mouse) holds it, its
// offset from the stick's centre, as a fraction of the stick's half size and at most 1 long, is
// written to the virtual axes `horizontalAxis` and `verticalAxis`; letting go writes 0 to both. The
// optional `handle` object follows the finger (its local position, in canvas units), so it shows where
// the stick is pushed. Scripts drive the same axes with `axis`.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace hr {

class GameObject;

class Joystick : public Component {
public:
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    Ref<GameObject> handle;    // optional knob moved with the stick
    float handleRange = 1.0f;  // how far the knob travels, as a fraction of the stick's half size

    // Pushes the stick to `value` (each part -1..1; longer than 1 is shortened). `halfSize` is the
    // stick's half size in canvas units, for placing the knob.
    void Push(glm::vec2 value, glm::vec2 halfSize);
    void Release();
    glm::vec2 Value() const { return value_; }

private:
    void OnDisable() override {
        if (value_ != glm::vec2(0.0f)) Release();
    }
    void Write();

    glm::vec2 value_{0.0f};
};

}  // namespace hr
