// The game's configuration asset: the modes with their levels and button art, and the scene names.
// Reached through static accessors that load it on first use from the resources under "Data" (the
// first document of type "GameData" by file name) and keep it for the rest of the run. Without one
// the game sees an empty configuration (no modes, empty scene names), reported once.
#pragma once

#include <memory>
#include <vector>

#include "game/data/GameModeData.h"
#include "game/data/Scenes.h"

namespace game {

class GameData {
public:
    int modesLength = 0;              // number of modes; never more than modes.size() once loaded
    std::vector<GameModeData> modes;  // in mode-index order
    Scenes scenes;

    // The configuration, loaded on first access and cached. The cache is dropped when the engine that
    // supplied it goes away, since its sprites die with that engine's assets.
    static const GameData& Instance();
    static int ModesLength() { return Instance().modesLength; }
    static const std::vector<GameModeData>& Modes() { return Instance().modes; }
    static const Scenes& SceneNames() { return Instance().scenes; }
    // Mode `modeIndex`, or null (reported) when the configuration has no such mode.
    static const GameModeData* Mode(int modeIndex);

    // For tests: forgets the cached configuration so the next access loads again.
    static void ResetCache();

private:
    static std::unique_ptr<GameData> _instance;  // empty until the first access with an engine
    static bool reportedNoEngine_;  // access without an engine was reported since the last load or reset
};

}  // namespace game
