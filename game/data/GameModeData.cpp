/*
 * Registers the fields of a mode record for loading from the configuration asset and gives checked
 * access to the sprites of its open levels.
 */
#include "game/data/GameModeData.h"

#include "engine/core/Log.h"
#include "engine/serial/Registry.h"

namespace game {

const hr::Sprite* GameModeData::LevelUnlockedSprite(int levelIndex) const {
    // Tests the list's own size rather than modeLevels, since a short list is reported at load but
    // kept: with 3 sprites for 5 levels, level 2 has a sprite and level 3 gives null.
    if (levelIndex < 0 || static_cast<std::size_t>(levelIndex) >= levelUnlockedSprite.size()) {
        hr::Log::Errorf("mode '{}' has no levelUnlockedSprite for level {} ({} entries)", modeName,
                        levelIndex, levelUnlockedSprite.size());
        return nullptr;
    }
    return levelUnlockedSprite[static_cast<std::size_t>(levelIndex)];
}

namespace {
const hr::TypeRegistration<GameModeData> kGameModeData("GameModeData", [](auto& t) {
    t.Field("modeName", &GameModeData::modeName);
    t.Field("sceneName", &GameModeData::sceneName).NamesScene();
    t.Field("modeLevels", &GameModeData::modeLevels);
    t.Field("modeUnlockedSprite", &GameModeData::modeUnlockedSprite);
    t.Field("modeLockedSprite", &GameModeData::modeLockedSprite);
    t.Field("levelUnlockedSprite", &GameModeData::levelUnlockedSprite);
    t.Field("levelLockedSprite", &GameModeData::levelLockedSprite);
    t.Field("levelSkipSprite", &GameModeData::levelSkipSprite);
    t.Field("isAvailable", &GameModeData::isAvailable);
    t.Field("isUnlocked", &GameModeData::isUnlocked);
});
}  // namespace

}  // namespace game
