// What the engine's own sources share and nobody else includes: the current engine, the time
// tolerance of its clocks and the record of a running routine.
#pragma once

#include <coroutine>
#include <cstdint>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Task.h"

namespace hr {

namespace detail {
// The one engine weak references resolve through (Engine::Current).
inline Engine* currentEngine = nullptr;
// Waits and fixed steps count as reached this close to their time.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace detail

struct Engine::Routine {
    std::uint64_t id = 0;
    Component* owner = nullptr;
    Task::Handle root;
    std::coroutine_handle<> leaf;
    Wait wait;
    std::string name;
    bool running = false;
    bool dead = false;
};

}  // namespace hr
