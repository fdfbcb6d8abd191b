/*
 * Static forwarders that let game code read input without holding an engine reference. Each call
 * looks the InputSystem up afresh, so nothing is cached here and a change of current engine takes
 * effect at the next read.
 */
#include "engine/input/Input.h"

#include "engine/input/InputSystem.h"

namespace hr {
namespace {

// Null when there is no current engine or it has no InputSystem yet. Unlike InputSystem::Of this
// never adds the module, so a read leaves the engine unchanged.
const InputSystem* Current() {
    Engine* engine = Engine::Current();
    return engine ? engine->Module<InputSystem>() : nullptr;
}

}  // namespace

float Input::GetAxis(std::string_view name) {
    const InputSystem* in = Current();
    return in ? in->GetAxis(name) : 0.0f;
}

float Input::GetAxisRaw(std::string_view name) {
    const InputSystem* in = Current();
    return in ? in->GetAxisRaw(name) : 0.0f;
}

bool Input::GetButton(std::string_view name) {
    const InputSystem* in = Current();
    return in && in->GetButton(name);
}

bool Input::GetButtonDown(std::string_view name) {
    const InputSystem* in = Current();
    return in && in->GetButtonDown(name);
}

bool Input::GetButtonUp(std::string_view name) {
    const InputSystem* in = Current();
    return in && in->GetButtonUp(name);
}

bool Input::GetKey(int code) {
    const InputSystem* in = Current();
    return in && in->GetKey(code);
}

bool Input::GetKeyDown(int code) {
    const InputSystem* in = Current();
    return in && in->GetKeyDown(code);
}

bool Input::GetKeyUp(int code) {
    const InputSystem* in = Current();
    return in && in->GetKeyUp(code);
}

}  // namespace hr
