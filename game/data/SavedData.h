// The saved state: typed properties over the engine's key-value store for the game's central keys,
// and the mode and level unlock operations. Every access reads or writes the store at once (no
// caching); a missing key reads as its default. Without an engine, reads give defaults and writes
// are dropped, reported once. Mode operations come by mode index (into GameData::Modes, checked and
// reported when out of range) and by mode record.
#pragma once

#include "engine/ui/Button.h"
#include "game/data/GameModeData.h"

namespace game {

class SavedData {
public:
    SavedData() = delete;

    static constexpr int FreeCoins = 1000;  // paid by every free-coins rewarded video
    // Declared coin packages; nothing in the game reads them.
    static constexpr int FreeCoins_500 = 500;
    static constexpr int CoinsPackage1 = 2000;
    static constexpr int CoinsPackage_1500 = 1500;
    static constexpr int CoinsPackage_2500 = 2500;
    static constexpr int CoinsPackage2 = 4000;
    static constexpr int CoinsPackage3 = 5000;

    // --- properties (key, default) -----------------------------------------------------------------
    static int SelectedModeIndex();  // "SelectedMode", 0
    static void SetSelectedModeIndex(int value);
    static int SelectedLevelIndex();  // "SelectedLevel", 0
    static void SetSelectedLevelIndex(int value);
    static float Volume();  // "Volume", 0.5; music volume 0..1
    static void SetVolume(float value);
    static bool Music();  // "Music", on; on only when the stored value is 1, written as 1 or 0
    static void SetMusic(bool on);
    static bool Sound();  // "Sound", on; same encoding as Music
    static void SetSound(bool on);
    static int TotalCoins();  // "TotalCoins", 0
    static void SetTotalCoins(int value);
    static int GiftCoins();  // "GiftCoins", 0; the last daily reward collected
    static void SetGiftCoins(int value);
    static int Formal();  // "Formal", 0
    static void SetFormal(int value);
    static int Glasses();  // "Glasses", 0
    static void SetGlasses(int value);
    static int LesdiesCap();  // "LesdiesCap", 0; the customization avatar's cap, not "LediesCap"
    static void SetLesdiesCap(int value);
    static int RemoveAds();  // "RemoveAds", 0
    static void SetRemoveAds(int value);
    static int UnlockAllPlayer();  // "UnlockAllPlayer", 0
    static void SetUnlockAllPlayer(int value);
    static int UnlockAllModes();  // "UnlockAllModes", 0
    static void SetUnlockAllModes(int value);
    static int UnlockAllLevels();  // "UnlockAllLevels", 0
    static void SetUnlockAllLevels(int value);
    static int UnlockEveryThing();  // "UnlockEveryThing", 0
    static void SetUnlockEveryThing(int value);
    static int OnBoardingFinish();  // "OnBoardingFinish", 0
    static void SetOnBoardingFinish(int value);
    static int SuccessCameraCount();  // "SuccessCameraCount", 0
    static void SetSuccessCameraCount(int value);
    // Not a key: the button of the onboarding manager's running phase (null without a manager).
    static hr::Button* CurrentButton();
    static void SetCurrentButton(hr::Button* button);

    // --- coins ---------------------------------------------------------------------------------------
    // Change "TotalCoins", held within the 32-bit range. DeductCoins does not test the balance:
    // callers compare the price with TotalCoins first.
    static void AddCoins(int amount);
    static void DeductCoins(int amount);

    // --- modes and levels ----------------------------------------------------------------------------
    // Saved "_Unlocked" is 1, or else the mode's configured isUnlocked.
    static bool IsModeUnlocked(int modeIndex);
    static bool IsModeUnlocked(const GameModeData& mode);
    // Writes 1 to the mode's "_Unlocked".
    static void UnlockMode(int modeIndex);
    static void UnlockMode(const GameModeData& mode);
    // Unlocks each available mode of indices 0 .. count - 1.
    static void UnlockModes(int count);
    // The mode's progress "_CurrentLevel": the furthest open level index.
    static int CurrentLevelsOfMode(int modeIndex);
    static int CurrentLevelsOfMode(const GameModeData& mode);
    // Progress := SelectedLevelIndex + 1, only when that moves progress forward and stays within the
    // mode's levels (a replay of an earlier level leaves progress alone).
    static void UnlockNextLevel(int modeIndex);
    static void UnlockNextLevel(const GameModeData& mode);
    // Progress := levelIndex - 1, so levels 0 .. levelIndex - 1 are open; levelIndex runs 1 ..
    // modeLevels (a level count opens the whole mode, a clicked index + 1 opens that level).
    static void UnlockLevels(int modeIndex, int levelIndex);
    static void UnlockLevels(const GameModeData& mode, int levelIndex);
    // Writes 1 to the mode's "_UnlockLevels" (all its levels were opened at once).
    static void UnlockLevels(int modeIndex);
    static void UnlockLevels(const GameModeData& mode);
    // The mode's "_UnlockLevels" equals 1.
    static bool IsLevelsUnlocked(int modeIndex);
    static bool IsLevelsUnlocked(const GameModeData& mode);

    // What every "unlock all levels" offer does when its goal is reached, in order: UnlockAllModes := 1,
    // UnlockModes(ModesLength), UnlockAllLevels := 1, then per mode "_UnlockLevels" := 1 and progress
    // := modeLevels - 1.
    static void UnlockAllModesAndLevels();
};

}  // namespace game
