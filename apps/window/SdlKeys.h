// SDL's key codes as the engine's (hr::KeyCode): letters, digits and other ASCII keys keep their codes,
// arrows, Shift, Control and Alt take the engine's numbers; keys the engine has no code for give none.
#pragma once

#include <optional>

#include <SDL_keycode.h>

namespace hr::window {

std::optional<int> EngineKeyCode(SDL_Keycode key);

}  // namespace hr::window
