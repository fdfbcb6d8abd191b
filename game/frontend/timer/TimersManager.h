// TimersManager: ticks every added Timer once per frame with the scaled frame duration, so timers stand
// still at time scale 0, and drops each one once it has finished.
//
// Placed in the first scene with the other services, or else made on first use (Add or Instance) on a
// new object "~Timer"; either way it survives scene changes and the first one wins. Timers are
// walked from the last added to the first; timers added during the walk start with the next frame. A
// timer whose action fails is logged and the others still tick; a stopped timer is dropped untouched.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Singleton.h"
#include "game/frontend/timer/Timer.h"

namespace game {

class TimersManager : public hr::Component {
public:
    // The live manager, created (with its object) when there is none; null only without an engine.
    static hr::Ref<TimersManager> Instance();
    // Hands `timer` to the manager, creating the manager on first use.
    static void Add(std::shared_ptr<Timer> timer);
    // Timers held now; 0 when no manager exists.
    static std::size_t TimersCount();

    void Awake() override;
    void Update() override;
    void DumpRuntime(nlohmann::json& out) const override;

private:
    static inline hr::Singleton<TimersManager> instance_;
    std::vector<std::shared_ptr<Timer>> timers_;
};

}  // namespace game
