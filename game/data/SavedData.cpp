#include "game/data/SavedData.h"

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "game/data/GameData.h"
#include "game/frontend/OnBoardingManager.h"

namespace game {

namespace {

constexpr std::string_view kSelectedMode = "SelectedMode";
constexpr std::string_view kSelectedLevel = "SelectedLevel";
constexpr std::string_view kVolume = "Volume";
constexpr std::string_view kMusic = "Music";
constexpr std::string_view kSound = "Sound";
constexpr std::string_view kTotalCoins = "TotalCoins";
constexpr std::string_view kGiftCoins = "GiftCoins";
constexpr std::string_view kFormal = "Formal";
constexpr std::string_view kGlasses = "Glasses";
constexpr std::string_view kLesdiesCap = "LesdiesCap";
constexpr std::string_view kRemoveAds = "RemoveAds";
constexpr std::string_view kUnlockAllPlayer = "UnlockAllPlayer";
constexpr std::string_view kUnlockAllModes = "UnlockAllModes";
constexpr std::string_view kUnlockAllLevels = "UnlockAllLevels";
constexpr std::string_view kUnlockEveryThing = "UnlockEveryThing";
constexpr std::string_view kOnBoardingFinish = "OnBoardingFinish";
constexpr std::string_view kSuccessCameraCount = "SuccessCameraCount";

constexpr const char* kCurrentLevel = "_CurrentLevel";
constexpr const char* kUnlocked = "_Unlocked";
constexpr const char* kUnlockLevels = "_UnlockLevels";

// The engine's store, or null (reported once until an engine is back).
hr::KeyValueStore* Store() {
    static bool reported = false;
    if (hr::Engine* engine = hr::Engine::Current()) {
        reported = false;
        return &engine->Store();
    }
    if (!reported)
        hr::Log::Error(
            "saved state is unavailable without an engine: reads give defaults, writes are dropped");
    reported = true;
    return nullptr;
}

int GetInt(std::string_view key, int fallback = 0) {
    hr::KeyValueStore* store = Store();
    return store ? store->GetInt(key, fallback) : fallback;
}

void SetInt(std::string_view key, int value) {
    if (hr::KeyValueStore* store = Store()) store->SetInt(key, value);
}

// Flags tested for equality with 1; missing reads as `fallback`.
bool GetFlag(std::string_view key, bool fallback) {
    return GetInt(key, fallback ? 1 : 0) == 1;
}
void SetFlag(std::string_view key, bool on) {
    SetInt(key, on ? 1 : 0);
}

std::string Key(const GameModeData& mode, const char* suffix) {
    return mode.modeName + suffix;
}

// The configured mode at `modeIndex`, or null with a report naming the operation.
const GameModeData* ModeAt(int modeIndex, const char* operation) {
    const std::vector<GameModeData>& modes = GameData::Modes();
    if (modeIndex >= 0 && static_cast<std::size_t>(modeIndex) < modes.size())
        return &modes[static_cast<std::size_t>(modeIndex)];
    hr::Log::Errorf("SavedData.{}: there is no mode {} (the configuration has {}); ignored", operation,
                    modeIndex, modes.size());
    return nullptr;
}

int ClampToInt(std::int64_t value) {
    constexpr std::int64_t lo = std::numeric_limits<int>::min();
    constexpr std::int64_t hi = std::numeric_limits<int>::max();
    if (value < lo || value > hi) {
        hr::Log::Warningf("coin balance {} is beyond the 32-bit range; kept at the limit", value);
        return static_cast<int>(value < lo ? lo : hi);
    }
    return static_cast<int>(value);
}

}  // namespace

// --- properties ------------------------------------------------------------------------------------

int SavedData::SelectedModeIndex() {
    return GetInt(kSelectedMode);
}
void SavedData::SetSelectedModeIndex(int value) {
    SetInt(kSelectedMode, value);
}
int SavedData::SelectedLevelIndex() {
    return GetInt(kSelectedLevel);
}
void SavedData::SetSelectedLevelIndex(int value) {
    SetInt(kSelectedLevel, value);
}

float SavedData::Volume() {
    hr::KeyValueStore* store = Store();
    return store ? store->GetFloat(kVolume, 0.5f) : 0.5f;
}
void SavedData::SetVolume(float value) {
    if (hr::KeyValueStore* store = Store()) store->SetFloat(kVolume, value);
}

bool SavedData::Music() {
    return GetFlag(kMusic, true);
}
void SavedData::SetMusic(bool on) {
    SetFlag(kMusic, on);
}
bool SavedData::Sound() {
    return GetFlag(kSound, true);
}
void SavedData::SetSound(bool on) {
    SetFlag(kSound, on);
}

int SavedData::TotalCoins() {
    return GetInt(kTotalCoins);
}
void SavedData::SetTotalCoins(int value) {
    SetInt(kTotalCoins, value);
}
int SavedData::GiftCoins() {
    return GetInt(kGiftCoins);
}
void SavedData::SetGiftCoins(int value) {
    SetInt(kGiftCoins, value);
}
int SavedData::Formal() {
    return GetInt(kFormal);
}
void SavedData::SetFormal(int value) {
    SetInt(kFormal, value);
}
int SavedData::Glasses() {
    return GetInt(kGlasses);
}
void SavedData::SetGlasses(int value) {
    SetInt(kGlasses, value);
}
int SavedData::LesdiesCap() {
    return GetInt(kLesdiesCap);
}
void SavedData::SetLesdiesCap(int value) {
    SetInt(kLesdiesCap, value);
}
int SavedData::RemoveAds() {
    return GetInt(kRemoveAds);
}
void SavedData::SetRemoveAds(int value) {
    SetInt(kRemoveAds, value);
}
int SavedData::UnlockAllPlayer() {
    return GetInt(kUnlockAllPlayer);
}
void SavedData::SetUnlockAllPlayer(int value) {
    SetInt(kUnlockAllPlayer, value);
}
int SavedData::UnlockAllModes() {
    return GetInt(kUnlockAllModes);
}
void SavedData::SetUnlockAllModes(int value) {
    SetInt(kUnlockAllModes, value);
}
int SavedData::UnlockAllLevels() {
    return GetInt(kUnlockAllLevels);
}
void SavedData::SetUnlockAllLevels(int value) {
    SetInt(kUnlockAllLevels, value);
}
int SavedData::UnlockEveryThing() {
    return GetInt(kUnlockEveryThing);
}
void SavedData::SetUnlockEveryThing(int value) {
    SetInt(kUnlockEveryThing, value);
}
int SavedData::OnBoardingFinish() {
    return GetInt(kOnBoardingFinish);
}
void SavedData::SetOnBoardingFinish(int value) {
    SetInt(kOnBoardingFinish, value);
}
int SavedData::SuccessCameraCount() {
    return GetInt(kSuccessCameraCount);
}
void SavedData::SetSuccessCameraCount(int value) {
    SetInt(kSuccessCameraCount, value);
}
hr::Button* SavedData::CurrentButton() {
    OnBoardingManager* manager = OnBoardingManager::Instance.Get();
    return manager ? manager->currentButton.Get() : nullptr;
}
void SavedData::SetCurrentButton(hr::Button* button) {
    if (OnBoardingManager* manager = OnBoardingManager::Instance.Get()) manager->currentButton = button;
}

// --- coins -----------------------------------------------------------------------------------------

void SavedData::AddCoins(int amount) {
    SetTotalCoins(ClampToInt(static_cast<std::int64_t>(TotalCoins()) + amount));
}

void SavedData::DeductCoins(int amount) {
    SetTotalCoins(ClampToInt(static_cast<std::int64_t>(TotalCoins()) - amount));
}

// --- modes and levels ------------------------------------------------------------------------------

bool SavedData::IsModeUnlocked(int modeIndex) {
    const GameModeData* mode = ModeAt(modeIndex, "IsModeUnlocked");
    return mode && IsModeUnlocked(*mode);
}

bool SavedData::IsModeUnlocked(const GameModeData& mode) {
    return GetInt(Key(mode, kUnlocked)) == 1 || mode.isUnlocked;
}

void SavedData::UnlockMode(int modeIndex) {
    if (const GameModeData* mode = ModeAt(modeIndex, "UnlockMode")) UnlockMode(*mode);
}

void SavedData::UnlockMode(const GameModeData& mode) {
    SetInt(Key(mode, kUnlocked), 1);
}

void SavedData::UnlockModes(int count) {
    const std::vector<GameModeData>& modes = GameData::Modes();
    if (count > static_cast<int>(modes.size())) {
        hr::Log::Errorf(
            "SavedData.UnlockModes: {} modes asked for, the configuration has {}; unlocking those", count,
            modes.size());
        count = static_cast<int>(modes.size());
    }
    for (int m = 0; m < count; ++m) {
        const GameModeData& mode = modes[static_cast<std::size_t>(m)];
        if (mode.isAvailable) UnlockMode(mode);
    }
}

int SavedData::CurrentLevelsOfMode(int modeIndex) {
    const GameModeData* mode = ModeAt(modeIndex, "CurrentLevelsOfMode");
    return mode ? CurrentLevelsOfMode(*mode) : 0;
}

int SavedData::CurrentLevelsOfMode(const GameModeData& mode) {
    return GetInt(Key(mode, kCurrentLevel));
}

void SavedData::UnlockNextLevel(int modeIndex) {
    if (const GameModeData* mode = ModeAt(modeIndex, "UnlockNextLevel")) UnlockNextLevel(*mode);
}

void SavedData::UnlockNextLevel(const GameModeData& mode) {
    std::int64_t next = static_cast<std::int64_t>(SelectedLevelIndex()) + 1;
    // Replaying an earlier level must not take back levels already open.
    if (next <= CurrentLevelsOfMode(mode)) return;
    if (next >= mode.modeLevels) {
        hr::Log::Errorf(
            "SavedData.UnlockNextLevel: mode '{}' has no level {} after selected level {}; ignored",
            mode.modeName, next, next - 1);
        return;
    }
    SetInt(Key(mode, kCurrentLevel), static_cast<int>(next));
}

void SavedData::UnlockLevels(int modeIndex, int levelIndex) {
    if (const GameModeData* mode = ModeAt(modeIndex, "UnlockLevels")) UnlockLevels(*mode, levelIndex);
}

void SavedData::UnlockLevels(const GameModeData& mode, int levelIndex) {
    if (levelIndex < 1 || levelIndex > mode.modeLevels) {
        hr::Log::Errorf("SavedData.UnlockLevels: {} is not a level count of mode '{}' (1 to {}); ignored",
                        levelIndex, mode.modeName, mode.modeLevels);
        return;
    }
    SetInt(Key(mode, kCurrentLevel), levelIndex - 1);
}

void SavedData::UnlockLevels(int modeIndex) {
    if (const GameModeData* mode = ModeAt(modeIndex, "UnlockLevels")) UnlockLevels(*mode);
}

void SavedData::UnlockLevels(const GameModeData& mode) {
    SetInt(Key(mode, kUnlockLevels), 1);
}

bool SavedData::IsLevelsUnlocked(int modeIndex) {
    const GameModeData* mode = ModeAt(modeIndex, "IsLevelsUnlocked");
    return mode && IsLevelsUnlocked(*mode);
}

bool SavedData::IsLevelsUnlocked(const GameModeData& mode) {
    return GetInt(Key(mode, kUnlockLevels)) == 1;
}

void SavedData::UnlockAllModesAndLevels() {
    SetUnlockAllModes(1);
    UnlockModes(GameData::ModesLength());
    SetUnlockAllLevels(1);
    for (int m = 0; m < GameData::ModesLength(); ++m) {
        if (const GameModeData* mode = ModeAt(m, "UnlockAllModesAndLevels")) {
            UnlockLevels(*mode);
            UnlockLevels(*mode, mode->modeLevels);
        }
    }
}

}  // namespace game
