// What the engine's own sources share and nobody else includes: the current engine, the time
// tolerance of its clocks, the record of a running routine and the walk over the modules.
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
    Ref<Component> owner;  // weak: a routine whose owner is gone never resumes
    Task::Handle root;
    std::coroutine_handle<> leaf;
    Wait wait;
    std::string name;
    bool running = false;
    bool dead = false;
};

template <class Fn>
void Engine::ForEachModule(Fn&& fn) {
    // Index loop: a hook may add a module (first use of a service), inserted by rank, perhaps before
    // the one running now.
    for (std::size_t i = 0; i < modules_.size(); ++i) {
        EngineModule* m = modules_[i].get();
        fn(*m);
        while (modules_[i].get() != m)
            ++i;
    }
}

}  // namespace hr
