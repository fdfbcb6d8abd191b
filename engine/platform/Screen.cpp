/*
 * Keeps one keep-awake flag per engine: KeepAwake finds the current engine's module, adding it if
 * needed, and Dump writes the flag out.
 */
#include "engine/platform/Screen.h"

#include <nlohmann/json.hpp>

namespace hr {

Screen& Screen::Of(Engine& engine) {
    if (auto* screen = engine.Module<Screen>()) return *screen;
    return engine.AddModule<Screen>();
}

void Screen::KeepAwake(bool keepAwake) {
    if (Engine* engine = Engine::Current()) Of(*engine).SetKeepAwake(keepAwake);
}

void Screen::Dump(nlohmann::json& out) const {
    out["screen"] = {{"keepAwake", keepAwake_}};
}

}  // namespace hr
