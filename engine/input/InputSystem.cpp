/*
 * Keeps the state of axes, buttons and keys between frames and answers reads from it. BeginFrame
 * clears last frame's edges and then runs the drivers, whose Set calls store axis values or pass
 * through Switch::Write, the one place where edges are raised. Reads then look up the same maps.
 * Names must be defined before use, while keys come into being on their first write.
 */
#include "engine/input/InputSystem.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/input/KeyCode.h"

namespace hr {

// Only a change of state raises an edge, so writing down twice gives a single press. Edges are
// added and never cleared here, which is how a tap keeps both. held has to be assigned last
// because both tests compare against the old state.
void InputSystem::Switch::Write(bool down) {
    if (down && !held) pressed = true;
    if (!down && held) released = true;
    held = down;
}

InputSystem::InputSystem() {
    for (const char* axis : {"Horizontal", "Vertical", "Mouse X", "Mouse Y"})
        DefineAxis(axis);
    for (const char* button : {"Jump", "Sprint", "Fire1"})
        DefineButton(button);
}

InputSystem& InputSystem::Of(Engine& engine) {
    if (auto* input = engine.Module<InputSystem>()) return *input;
    return engine.AddModule<InputSystem>();
}

void InputSystem::DefineAxis(std::string name) {
    // Defining a name again leaves its current value alone, because try_emplace does nothing for
    // an existing key.
    axes_.try_emplace(std::move(name), 0.0f);
}

void InputSystem::DefineButton(std::string name) {
    buttons_.try_emplace(std::move(name));
}

void InputSystem::WarnOnce(std::string_view what, std::string_view name) const {
    // The kind is part of the key, so an axis and a button sharing an undefined name each get
    // their own warning. The const readers can record it because warned_ is mutable.
    std::string key = std::string(what) + ":" + std::string(name);
    if (!warned_.insert(key).second) return;
    Log::Warningf("input {} '{}' is not defined; it reads as {}", what, name,
                  what == "axis" ? "0" : "not pressed");
}

void InputSystem::SetAxis(std::string_view name, float value) {
    auto it = axes_.find(name);
    if (it == axes_.end()) return WarnOnce("axis", name);
    // A NaN or infinity leaves the previous value in place, so readers only ever see finite
    // numbers.
    if (!std::isfinite(value)) {
        Log::Warningf("input axis '{}' refused a value that is not a finite number", name);
        return;
    }
    it->second = value;
}

void InputSystem::SetButton(std::string_view name, bool down) {
    auto it = buttons_.find(name);
    if (it == buttons_.end()) return WarnOnce("button", name);
    it->second.Write(down);
}

void InputSystem::SetKey(int code, bool down) {
    // Any code is accepted: operator[] creates a released switch the first time a code is written.
    keys_[code].Write(down);
}

float InputSystem::GetAxis(std::string_view name) const {
    auto it = axes_.find(name);
    if (it == axes_.end()) {
        WarnOnce("axis", name);
        return 0.0f;
    }
    return it->second;
}

const InputSystem::Switch* InputSystem::Button(std::string_view name) const {
    auto it = buttons_.find(name);
    if (it != buttons_.end()) return &it->second;
    WarnOnce("button", name);
    return nullptr;
}

const InputSystem::Switch* InputSystem::Key(int code) const {
    // A code nobody has written is simply not pressed, so there is no warning. find keeps reads
    // from inserting entries.
    auto it = keys_.find(code);
    return it == keys_.end() ? nullptr : &it->second;
}

bool InputSystem::GetButton(std::string_view name) const {
    const Switch* s = Button(name);
    return s && s->held;
}

bool InputSystem::GetButtonDown(std::string_view name) const {
    const Switch* s = Button(name);
    return s && s->pressed;
}

bool InputSystem::GetButtonUp(std::string_view name) const {
    const Switch* s = Button(name);
    return s && s->released;
}

bool InputSystem::GetKey(int code) const {
    const Switch* s = Key(code);
    return s && s->held;
}

bool InputSystem::GetKeyDown(int code) const {
    const Switch* s = Key(code);
    return s && s->pressed;
}

bool InputSystem::GetKeyUp(int code) const {
    const Switch* s = Key(code);
    return s && s->released;
}

void InputSystem::BeginFrame(Engine& engine) {
    // Edges must be cleared before the drivers run; the other way round, this frame's presses
    // would be wiped before any component saw them.
    for (auto& [name, s] : buttons_)
        s.pressed = s.released = false;
    for (auto& [code, s] : keys_)
        s.pressed = s.released = false;
    for (auto& driver : drivers_)
        driver->Feed(*this, engine);
}

void InputSystem::Dump(nlohmann::json& out) const {
    nlohmann::json axes = nlohmann::json::object();
    for (const auto& [name, value] : axes_)
        axes[name] = value;
    nlohmann::json buttons = nlohmann::json::array();
    for (const auto& [name, s] : buttons_)
        if (s.held) buttons.push_back(name);
    nlohmann::json keys = nlohmann::json::array();
    for (const auto& [code, s] : keys_)
        if (s.held) keys.push_back(KeyCode::NameOf(code));
    out["input"] = {{"axes", std::move(axes)}, {"buttons", std::move(buttons)}, {"keys", std::move(keys)}};
}

}  // namespace hr
