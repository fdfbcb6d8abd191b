#include "apps/window/SdlKeys.h"

#include "engine/input/KeyCode.h"

namespace hr::window {

std::optional<int> EngineKeyCode(SDL_Keycode key) {
    switch (key) {
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        default:
            break;
    }
    // SDL gives printable keys, Return, Escape, Backspace, Tab and Delete their ASCII codes (letters in
    // lower case), which are the engine's codes too.
    if (key > 0 && key < 128) return static_cast<int>(key);
    return std::nullopt;
}

}  // namespace hr::window
