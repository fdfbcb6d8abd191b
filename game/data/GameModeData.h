// One game mode of the configuration: its name (the prefix of its saved keys), scene, level count and
// the art of its mode and level buttons. Plain record, filled from the "Data" resource; never written
// at run time. Sprites belong to the engine that loaded the configuration.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Assets.h"

namespace game {

struct GameModeData {
    std::string modeName;   // unique; saved keys are modeName + "_CurrentLevel", "_Unlocked", "_UnlockLevels"
    std::string sceneName;  // written to "SceneToLoad" when a level of the mode is chosen
    int modeLevels = 0;     // level indices run 0 .. modeLevels - 1
    const hr::Sprite* modeUnlockedSprite = nullptr;
    const hr::Sprite* modeLockedSprite = nullptr;
    std::vector<const hr::Sprite*> levelUnlockedSprite;  // entry l is the face of open level l
    const hr::Sprite* levelLockedSprite = nullptr;
    const hr::Sprite* levelSkipSprite = nullptr;  // the first locked level, offered for a rewarded video
    bool isAvailable = true;  // only available modes are unlocked by "next mode" and "unlock all"
    bool isUnlocked = true;   // unlocked state while the saved "_Unlocked" is not 1

    // The face of open level `levelIndex`; null (and reported) when the list has no such entry.
    const hr::Sprite* LevelUnlockedSprite(int levelIndex) const;
};

}  // namespace game
