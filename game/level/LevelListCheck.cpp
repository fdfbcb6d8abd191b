// The validator's checks of the gameplay scene: its level flow controller's list of modes and levels
// must match the configuration's modes one for one (same names, same level counts, a root for every
// level).
#include <fmt/format.h>

#include "engine/serial/Content.h"
#include "game/data/GameData.h"
#include "game/level/GameManager.h"

namespace game {
namespace {

// Looks below each scene root for GameManager components; a scene without one passes with nothing
// reported.
void CheckLevelList(hr::SceneCheckContext& check) {
    for (hr::GameObject* root : check.roots) {
        for (GameManager* gm : root->GetComponentsInChildren<GameManager>(true)) {
            std::string at = "/" + gm->GetGameObject().Path() + "/GameManager/gameModes";
            // Captures by reference, so it is called only inside this pass of the loop. It adds
            // the scene's file to every issue.
            auto issue = [&](std::string path, std::string message) {
                check.issues.push_back({check.file, std::move(path), std::move(message)});
            };
            const std::vector<GameModeData>& modes = GameData::Modes();
            // A differing count does not end the check; the modes that both lists have are still
            // compared.
            if (gm->gameModes.size() != modes.size())
                issue(at, fmt::format("{} modes, but the configuration has {}", gm->gameModes.size(),
                                      modes.size()));
            // The shorter list sets the limit so that neither is read past its end: with 3 modes
            // in the scene and 5 configured, modes 0 to 2 are compared.
            std::size_t count = std::min(gm->gameModes.size(), modes.size());
            for (std::size_t m = 0; m < count; ++m) {
                const GameMode& mode = gm->gameModes[m];
                const GameModeData& config = modes[m];
                std::string modeAt = fmt::format("{}/{}", at, m);
                // Modes are paired by position, not looked up by name, so two swapped modes give
                // two name issues.
                if (mode.modeName != config.modeName)
                    issue(modeAt + "/modeName",
                          fmt::format("mode {} is '{}' here but '{}' in the configuration", m, mode.modeName,
                                      config.modeName));
                if (static_cast<int>(mode.levels.size()) != config.modeLevels)
                    issue(modeAt + "/levels",
                          fmt::format("mode '{}' has {} levels here but {} in the configuration",
                                      config.modeName, mode.levels.size(), config.modeLevels));
                // Runs over the scene's own levels, not the configured count, so surplus levels
                // are checked for a root too.
                for (std::size_t l = 0; l < mode.levels.size(); ++l) {
                    std::string levelAt = fmt::format("{}/levels/{}", modeAt, l);
                    if (!mode.levels[l].levelObject.Get())
                        issue(levelAt + "/levelObject", "every level needs its level root");
                }
            }
        }
    }
}

// Constructing this static object registers the check; nothing here calls it directly.
const hr::SceneCheckRegistration kLevelListCheck(CheckLevelList);

}  // namespace
}  // namespace game
