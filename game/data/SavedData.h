// The saved state: typed properties over the engine's key-value store for the game's central keys,
// and the mode and level unlock operations. Every access reads or writes the store at once (no
// caching); a missing key reads as its default. Setters and operations that write return whether the
// store took every write (the store logs a refusal), so no caller reports a write it did not make.
// Without an engine, reads give defaults and writes are refused, reported once. Mode operations come by mode
// index (into GameData::Modes, checked and reported when out of range) and by mode record.
#pragma once

#include "engine/ui/Button.h"
#include "game/data/GameModeData.h"

namespace game {

class SavedData {
public:
    SavedData() = delete;

    static constexpr int FreeCoins = 1000;  // paid by every free-coins rewarded video
    // What the player is told when the store refuses to keep coins or an unlock they were given.
    static constexpr const char* CoinsNotSaved = "Your coins could not be saved. Try again later.";
    static constexpr const char* UnlockNotSaved = "Your unlock could not be saved. Try again later.";
    // Declared coin packages; nothing in the game reads them.
    static constexpr int FreeCoins_500 = 500;
    static constexpr int CoinsPackage1 = 2000;
    static constexpr int CoinsPackage_1500 = 1500;
    static constexpr int CoinsPackage_2500 = 2500;
    static constexpr int CoinsPackage2 = 4000;
    static constexpr int CoinsPackage3 = 5000;

    // --- properties (key, default) -----------------------------------------------------------------
    static int SelectedModeIndex();  // "SelectedMode", 0
    static bool SetSelectedModeIndex(int value);
    static int SelectedLevelIndex();  // "SelectedLevel", 0
    static bool SetSelectedLevelIndex(int value);
    static float Volume();  // "Volume", 0.5; music volume 0..1
    static bool SetVolume(float value);
    static bool Music();  // "Music", on; on only when the stored value is 1, written as 1 or 0
    static bool SetMusic(bool on);
    static bool Sound();  // "Sound", on; same encoding as Music
    static bool SetSound(bool on);
    static int TotalCoins();  // "TotalCoins", 0
    static bool SetTotalCoins(int value);
    static int GiftCoins();  // "GiftCoins", 0; the last daily reward collected
    static bool SetGiftCoins(int value);
    static int Formal();  // "Formal", 0
    static bool SetFormal(int value);
    static int Glasses();  // "Glasses", 0
    static bool SetGlasses(int value);
    static int LesdiesCap();  // "LesdiesCap", 0; the customization avatar's cap, not "LediesCap"
    static bool SetLesdiesCap(int value);
    static int RemoveAds();  // "RemoveAds", 0
    static bool SetRemoveAds(int value);
    static int UnlockAllPlayer();  // "UnlockAllPlayer", 0
    static bool SetUnlockAllPlayer(int value);
    static int UnlockAllModes();  // "UnlockAllModes", 0
    static bool SetUnlockAllModes(int value);
    static int UnlockAllLevels();  // "UnlockAllLevels", 0
    static bool SetUnlockAllLevels(int value);
    static int UnlockEveryThing();  // "UnlockEveryThing", 0
    static bool SetUnlockEveryThing(int value);
    static int OnBoardingFinish();  // "OnBoardingFinish", 0
    static bool SetOnBoardingFinish(int value);
    static int SuccessCameraCount();  // "SuccessCameraCount", 0
    static bool SetSuccessCameraCount(int value);
    // Not a key: the button of the onboarding manager's running phase (null without a manager).
    static hr::Button* CurrentButton();
    static void SetCurrentButton(hr::Button* button);

    // --- coins ---------------------------------------------------------------------------------------
    // Change "TotalCoins", held within the 32-bit range. DeductCoins does not test the balance:
    // callers compare the price with TotalCoins first.
    static bool AddCoins(int amount);
    static bool DeductCoins(int amount);

    // --- modes and levels ----------------------------------------------------------------------------
    // Saved "_Unlocked" is 1, or else the mode's configured isUnlocked.
    static bool IsModeUnlocked(int modeIndex);
    static bool IsModeUnlocked(const GameModeData& mode);
    // Writes 1 to the mode's "_Unlocked".
    static bool UnlockMode(int modeIndex);
    static bool UnlockMode(const GameModeData& mode);
    // Unlocks each available mode of indices 0 .. count - 1.
    static bool UnlockModes(int count);
    // The mode's progress "_CurrentLevel": the furthest open level index.
    static int CurrentLevelsOfMode(int modeIndex);
    static int CurrentLevelsOfMode(const GameModeData& mode);
    // Progress := SelectedLevelIndex + 1, only when that moves progress forward and stays within the
    // mode's levels (a replay of an earlier level leaves progress alone, and is no failure).
    static bool UnlockNextLevel(int modeIndex);
    static bool UnlockNextLevel(const GameModeData& mode);
    // Progress := levelIndex - 1, so levels 0 .. levelIndex - 1 are open; levelIndex runs 1 ..
    // modeLevels (a level count opens the whole mode, a clicked index + 1 opens that level).
    static bool UnlockLevels(int modeIndex, int levelIndex);
    static bool UnlockLevels(const GameModeData& mode, int levelIndex);
    // Writes 1 to the mode's "_UnlockLevels" (all its levels were opened at once).
    static bool UnlockLevels(int modeIndex);
    static bool UnlockLevels(const GameModeData& mode);
    // The mode's "_UnlockLevels" equals 1.
    static bool IsLevelsUnlocked(int modeIndex);
    static bool IsLevelsUnlocked(const GameModeData& mode);

    // What every "unlock all levels" offer does when its goal is reached, in order: UnlockAllModes := 1,
    // UnlockModes(ModesLength), UnlockAllLevels := 1, then per mode "_UnlockLevels" := 1 and progress
    // := modeLevels - 1.
    static bool UnlockAllModesAndLevels();
};

}  // namespace game
