// A run of the shipped content as the runner starts it: one scene, a fresh in-memory store holding the
// given saved integers, a fixed frame duration.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "apps/runner/ScriptRunner.h"
#include "engine/store/MemoryStore.h"
#include "game/data/GameData.h"

namespace hr::test {

inline bool StartShippedScene(ScriptRunner& runner, const std::string& scene,
                              const std::map<std::string, int>& saved, float dt, std::string& error) {
    game::GameData::ResetCache();
    RunOptions options;
    options.content = std::string(HOMEROOM_SOURCE_DIR) + "/content";
    options.scene = scene;
    options.dt = dt;
    auto store = std::make_unique<MemoryStore>();
    for (const auto& [key, value] : saved)
        store->SetInt(key, value);
    options.store = std::move(store);
    return runner.Start(std::move(options), error);
}

}  // namespace hr::test
