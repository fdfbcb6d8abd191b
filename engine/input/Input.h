// Input: what game components call to read the virtual input of the current engine
// (Engine::Current()'s InputSystem). With no engine or no input system everything reads 0 / false.
// The contract of each call is InputSystem's.
#pragma once

#include <string_view>

#include "engine/input/KeyCode.h"

namespace hr {

class Input {
public:
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    static bool GetKey(int code);
    static bool GetKeyDown(int code);
    static bool GetKeyUp(int code);
};

}  // namespace hr
