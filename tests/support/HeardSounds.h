// What the engine's audio has started so far, for the tests that check a sound was heard.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace hr::test {

// The clips started as one-shots so far, in order.
inline std::vector<std::string> OneShots(Engine& engine) {
    std::vector<std::string> out;
    for (const SoundEvent& e : AudioSystem::Of(engine).Events())
        if (e.kind == SoundEventKind::OneShot) out.push_back(e.clip);
    return out;
}

// One-shots of `clip` so far.
inline int OneShotsOf(Engine& engine, std::string_view clip) {
    const std::vector<std::string> shots = OneShots(engine);
    return static_cast<int>(std::count(shots.begin(), shots.end(), clip));
}

}  // namespace hr::test
