/*
 * Turns a stick offset into two input axis values and moves the knob to match. Push and Release
 * both store the new value first, then place the knob if there is one, and end in Write, which
 * sends the stored value to the engine's InputSystem.
 */
#include "engine/ui/Joystick.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/serial/Registry.h"

namespace hr {
namespace {

const TypeRegistration<Joystick> kJoystick("Joystick", [](auto& t) {
    t.Field("horizontalAxis", &Joystick::horizontalAxis);
    t.Field("verticalAxis", &Joystick::verticalAxis);
    t.Field("handle", &Joystick::handle);
    t.Field("handleRange", &Joystick::handleRange);
    t.Operation("Release", &Joystick::Release);
});

}  // namespace

void Joystick::Push(glm::vec2 value, glm::vec2 halfSize) {
    // One NaN or infinite part zeroes both: NaN fails the length test below and would reach the
    // axes.
    if (!std::isfinite(value.x) || !std::isfinite(value.y)) value = glm::vec2(0.0f);
    float length = glm::length(value);
    // Keeps the direction: (3, 4) has length 5 and becomes (0.6, 0.8).
    value_ = length > 1.0f ? value / length : value;
    if (GameObject* knob = handle.Get()) {
        glm::vec2 at = value_ * halfSize * handleRange;
        // Only x and y follow the stick; the knob keeps its own z.
        knob->GetTransform().SetLocalPosition({at.x, at.y, knob->GetTransform().LocalPosition().z});
    }
    Write();
}

void Joystick::Release() {
    value_ = glm::vec2(0.0f);
    if (GameObject* knob = handle.Get())
        knob->GetTransform().SetLocalPosition({0.0f, 0.0f, knob->GetTransform().LocalPosition().z});
    Write();
}

void Joystick::Write() {
    InputSystem& input = InputSystem::Of(GetEngine());
    input.SetAxis(horizontalAxis, value_.x);
    input.SetAxis(verticalAxis, value_.y);
}

}  // namespace hr
