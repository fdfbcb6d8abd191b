// The two clocks of a run, sampled once per frame: game time (scaled, stops at time scale 0) and real
// time (unscaled). Durations are seconds.
#pragma once

#include <cstdint>

namespace hr {

struct Time {
    float timeScale = 1.0f;               // 0 freezes game time; set at any time, applies from the next frame
    float deltaTime = 0.0f;               // this frame's game-time duration
    float unscaledDeltaTime = 0;          // this frame's real duration
    double time = 0.0;                    // game time since the engine started
    double realtime = 0.0;                // real time since the engine started
    std::uint64_t frameCount = 0;         // frames completed before this one
    float fixedDeltaTime = 1.0f / 60.0f;  // physics step, in game time
};

}  // namespace hr
