/*
 * Keeps the player's progress, coins and settings in the engine's key-value store and declares the
 * type of each saved key. Properties go through small typed helpers, which all reach the store
 * through Store, so a missing engine is handled in one place. Mode operations given an index first
 * resolve it with ModeAt, then pass the record to the overload that does the work under a key
 * built from the mode's name. Selecting a level comes before UnlockNextLevel, which counts on from
 * the saved selection. Unlocking everything combines the single operations and reports whether all
 * their writes were stored.
 */
#include "game/data/SavedData.h"

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/SavedKeys.h"
#include "game/data/GameData.h"
#include "game/frontend/OnBoardingManager.h"

namespace game {

namespace {

// These strings are the saved format: after a change to one, values stored under the old key are
// no longer found and the default is read.
constexpr std::string_view kSelectedMode = "SelectedMode";
constexpr std::string_view kSelectedLevel = "SelectedLevel";
constexpr std::string_view kVolume = "Volume";
constexpr std::string_view kMusic = "Music";
constexpr std::string_view kSound = "Sound";
constexpr std::string_view kTotalCoins = "TotalCoins";
constexpr std::string_view kGiftCoins = "GiftCoins";
constexpr std::string_view kFormal = "Formal";
constexpr std::string_view kGlasses = "Glasses";
// A different key from "LediesCap", which is declared separately below; making the spellings agree
// would mix two stored values.
constexpr std::string_view kLesdiesCap = "LesdiesCap";
constexpr std::string_view kRemoveAds = "RemoveAds";
constexpr std::string_view kUnlockAllPlayer = "UnlockAllPlayer";
constexpr std::string_view kUnlockAllModes = "UnlockAllModes";
constexpr std::string_view kUnlockAllLevels = "UnlockAllLevels";
constexpr std::string_view kUnlockEveryThing = "UnlockEveryThing";
constexpr std::string_view kOnBoardingFinish = "OnBoardingFinish";
constexpr std::string_view kSuccessCameraCount = "SuccessCameraCount";

// Appended to a mode's name by Key and reused as family suffixes in the declarations, so both
// follow one spelling. A mode named "Park" keeps its progress under "Park_CurrentLevel".
constexpr const char* kCurrentLevel = "_CurrentLevel";
constexpr const char* kUnlocked = "_Unlocked";
constexpr const char* kUnlockLevels = "_UnlockLevels";

using hr::SavedKeyFamily;
using hr::StoreType;

// Every key the game saves, with the type it reads it as: the facade's own keys and those other
// components read and write directly. Keys named by scene settings are not known here.
const hr::SavedKeyDeclarations kSavedKeys({
    {std::string(kSelectedMode), StoreType::Int},
    {std::string(kSelectedLevel), StoreType::Int},
    {std::string(kVolume), StoreType::Float},
    {std::string(kMusic), StoreType::Int},
    {std::string(kSound), StoreType::Int},
    {std::string(kTotalCoins), StoreType::Int},
    {std::string(kGiftCoins), StoreType::Int},
    {std::string(kFormal), StoreType::Int},
    {std::string(kGlasses), StoreType::Int},
    {std::string(kLesdiesCap), StoreType::Int},
    {std::string(kRemoveAds), StoreType::Int},
    {std::string(kUnlockAllPlayer), StoreType::Int},
    {std::string(kUnlockAllModes), StoreType::Int},
    {std::string(kUnlockAllLevels), StoreType::Int},
    {std::string(kUnlockEveryThing), StoreType::Int},
    {std::string(kOnBoardingFinish), StoreType::Int},
    {std::string(kSuccessCameraCount), StoreType::Int},
    // Per mode (by its name) and per character (by its player name).
    {SavedKeyFamily{"", kCurrentLevel}, StoreType::Int},
    {SavedKeyFamily{"", kUnlocked}, StoreType::Int},
    {SavedKeyFamily{"", kUnlockLevels}, StoreType::Int},
    {SavedKeyFamily{"", "_EquippedInformal"}, StoreType::Int},
    {SavedKeyFamily{"", "_EquippedFormal"}, StoreType::Int},
    {SavedKeyFamily{"", "_EquippedGlasses"}, StoreType::Int},
    {SavedKeyFamily{"", "_EquippedLediesCap"}, StoreType::Int},
    // Read and written by other components.
    {"SceneToLoad", StoreType::String},
    {"tutroilValue", StoreType::Int},
    {"CollectedDay", StoreType::Int},
    {"NextDay", StoreType::Int},
    {"NextDayYear", StoreType::Int},
    {"Rated", StoreType::Int},
    {"C_Num", StoreType::Int},
    {"Cloth", StoreType::Int},
    {"Gas", StoreType::Int},
    {"selecteddog", StoreType::Int},
    {"DressKeys", StoreType::Int},
    {"GlassesKey", StoreType::Int},
    {"LediesCapKey", StoreType::Int},
    {"LediesCap", StoreType::Int},
    {SavedKeyFamily{"FormalDress_", ""}, StoreType::Int},
    {SavedKeyFamily{"Glasses_", ""}, StoreType::Int},
    {SavedKeyFamily{"LediesCap_", ""}, StoreType::Int},
    {SavedKeyFamily{"Food_", ""}, StoreType::Int},
    {"CarID", StoreType::Int},
    {SavedKeyFamily{"Car", ""}, StoreType::Int},
    {"FirstRun", StoreType::Int},
    {"GameScore", StoreType::Int},
    {"Get500Coin", StoreType::Int},
    {"Get1500Coin", StoreType::Int},
    {"Get2500Coin", StoreType::Int},
    {"TotalLevelsVideo", StoreType::Int},
    {"EveryThingsVideo", StoreType::Int},
    {"UnlockAllPlayerVideo", StoreType::Int},
});

// The engine's store, or null (reported once until an engine is back).
hr::KeyValueStore* Store() {
    // Shared by all calls, so a run of reads and writes without an engine logs one error; finding
    // an engine again re-arms it.
    static bool reported = false;
    if (hr::Engine* engine = hr::Engine::Current()) {
        reported = false;
        return &engine->Store();
    }
    if (!reported)
        hr::Log::Error(
            "saved state is unavailable without an engine: reads give defaults, writes are refused");
    reported = true;
    return nullptr;
}

// The fallback covers two cases alike: no engine, and an engine whose store lacks the key.
int GetInt(std::string_view key, int fallback = 0) {
    hr::KeyValueStore* store = Store();
    return store ? store->GetInt(key, fallback) : fallback;
}

// Without a store the && stops at the null pointer and gives false, which callers treat as a
// refused write.
bool SetInt(std::string_view key, int value) {
    hr::KeyValueStore* store = Store();
    return store && store->SetInt(key, value);
}

// Flags tested for equality with 1; missing reads as `fallback`.
bool GetFlag(std::string_view key, bool fallback) {
    // The fallback is turned into 1 or 0 so that it passes the same test as a stored value. A
    // stored 2 reads as off, even where the fallback is on.
    return GetInt(key, fallback ? 1 : 0) == 1;
}
bool SetFlag(std::string_view key, bool on) {
    return SetInt(key, on ? 1 : 0);
}

// The name alone tells modes apart here, so two modes with one name would read and write the same
// keys.
std::string Key(const GameModeData& mode, const char* suffix) {
    return mode.modeName + suffix;
}

// The configured mode at `modeIndex`, or null with a report naming the operation.
const GameModeData* ModeAt(int modeIndex, const char* operation) {
    const std::vector<GameModeData>& modes = GameData::Modes();
    // The pointer leads into the cached configuration and is good until that cache is reset, so
    // use it at once and do not store it.
    if (modeIndex >= 0 && static_cast<std::size_t>(modeIndex) < modes.size())
        return &modes[static_cast<std::size_t>(modeIndex)];
    hr::Log::Errorf("SavedData.{}: there is no mode {} (the configuration has {}); ignored", operation,
                    modeIndex, modes.size());
    return nullptr;
}

// Takes a 64-bit value so that callers can add or subtract without int overflow. A balance of
// 2147483000 plus 1000 is 2147484000, above the limit, and comes back as 2147483647 with a
// warning.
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
    // Returned as stored, with no check against the configuration; an index that no longer fits is
    // caught by ModeAt when a mode operation uses it.
    return GetInt(kSelectedMode);
}
bool SavedData::SetSelectedModeIndex(int value) {
    return SetInt(kSelectedMode, value);
}
int SavedData::SelectedLevelIndex() {
    return GetInt(kSelectedLevel);
}
bool SavedData::SetSelectedLevelIndex(int value) {
    return SetInt(kSelectedLevel, value);
}

float SavedData::Volume() {
    hr::KeyValueStore* store = Store();
    // The default stands twice, for a missing key and for a missing engine; change both together.
    return store ? store->GetFloat(kVolume, 0.5f) : 0.5f;
}
bool SavedData::SetVolume(float value) {
    hr::KeyValueStore* store = Store();
    return store && store->SetFloat(kVolume, value);
}

bool SavedData::Music() {
    // Missing means on, so a new player hears music until 0 is saved.
    return GetFlag(kMusic, true);
}
bool SavedData::SetMusic(bool on) {
    return SetFlag(kMusic, on);
}
bool SavedData::Sound() {
    return GetFlag(kSound, true);
}
bool SavedData::SetSound(bool on) {
    return SetFlag(kSound, on);
}

int SavedData::TotalCoins() {
    return GetInt(kTotalCoins);
}
bool SavedData::SetTotalCoins(int value) {
    return SetInt(kTotalCoins, value);
}
int SavedData::GiftCoins() {
    return GetInt(kGiftCoins);
}
bool SavedData::SetGiftCoins(int value) {
    return SetInt(kGiftCoins, value);
}
int SavedData::Formal() {
    return GetInt(kFormal);
}
bool SavedData::SetFormal(int value) {
    return SetInt(kFormal, value);
}
int SavedData::Glasses() {
    return GetInt(kGlasses);
}
bool SavedData::SetGlasses(int value) {
    return SetInt(kGlasses, value);
}
int SavedData::LesdiesCap() {
    return GetInt(kLesdiesCap);
}
bool SavedData::SetLesdiesCap(int value) {
    return SetInt(kLesdiesCap, value);
}
int SavedData::RemoveAds() {
    return GetInt(kRemoveAds);
}
bool SavedData::SetRemoveAds(int value) {
    return SetInt(kRemoveAds, value);
}
int SavedData::UnlockAllPlayer() {
    return GetInt(kUnlockAllPlayer);
}
bool SavedData::SetUnlockAllPlayer(int value) {
    return SetInt(kUnlockAllPlayer, value);
}
int SavedData::UnlockAllModes() {
    return GetInt(kUnlockAllModes);
}
// Writes just this one mark. The modes themselves are opened by UnlockModes, and
// UnlockAllModesAndLevels does both.
bool SavedData::SetUnlockAllModes(int value) {
    return SetInt(kUnlockAllModes, value);
}
int SavedData::UnlockAllLevels() {
    return GetInt(kUnlockAllLevels);
}
// Likewise a mark of its own; the per-mode keys are written by the UnlockLevels overloads.
bool SavedData::SetUnlockAllLevels(int value) {
    return SetInt(kUnlockAllLevels, value);
}
int SavedData::UnlockEveryThing() {
    return GetInt(kUnlockEveryThing);
}
bool SavedData::SetUnlockEveryThing(int value) {
    return SetInt(kUnlockEveryThing, value);
}
int SavedData::OnBoardingFinish() {
    return GetInt(kOnBoardingFinish);
}
bool SavedData::SetOnBoardingFinish(int value) {
    return SetInt(kOnBoardingFinish, value);
}
int SavedData::SuccessCameraCount() {
    return GetInt(kSuccessCameraCount);
}
bool SavedData::SetSuccessCameraCount(int value) {
    return SetInt(kSuccessCameraCount, value);
}
hr::Button* SavedData::CurrentButton() {
    // Both the manager and its button are reached through Get, and null from either one reaches
    // the caller, who must test for it.
    OnBoardingManager* manager = OnBoardingManager::Instance().Get();
    return manager ? manager->currentButton.Get() : nullptr;
}
void SavedData::SetCurrentButton(hr::Button* button) {
    // Without a manager there is nowhere to keep the button, so the call does nothing.
    if (OnBoardingManager* manager = OnBoardingManager::Instance().Get()) manager->currentButton = button;
}

// --- coins -----------------------------------------------------------------------------------------

bool SavedData::AddCoins(int amount) {
    // Without an engine the balance reads as 0, but the write is refused too, so no total counted
    // from that 0 is stored.
    return SetTotalCoins(ClampToInt(static_cast<std::int64_t>(TotalCoins()) + amount));
}

bool SavedData::DeductCoins(int amount) {
    // The result may be negative: a balance of 100 less 150 is stored as -50.
    return SetTotalCoins(ClampToInt(static_cast<std::int64_t>(TotalCoins()) - amount));
}

// --- modes and levels ------------------------------------------------------------------------------

bool SavedData::IsModeUnlocked(int modeIndex) {
    const GameModeData* mode = ModeAt(modeIndex, "IsModeUnlocked");
    // An index out of range counts as locked, after ModeAt has reported it.
    return mode && IsModeUnlocked(*mode);
}

bool SavedData::IsModeUnlocked(const GameModeData& mode) {
    // Either source is enough: a mode configured as unlocked stays open even if its saved value is
    // 0, so it cannot be locked through the store.
    return GetInt(Key(mode, kUnlocked)) == 1 || mode.isUnlocked;
}

bool SavedData::UnlockMode(int modeIndex) {
    const GameModeData* mode = ModeAt(modeIndex, "UnlockMode");
    return mode && UnlockMode(*mode);
}

bool SavedData::UnlockMode(const GameModeData& mode) {
    // Does not look at isAvailable; UnlockModes makes that test before calling.
    return SetInt(Key(mode, kUnlocked), 1);
}

bool SavedData::UnlockModes(int count) {
    const std::vector<GameModeData>& modes = GameData::Modes();
    // Cut down to the number of modes because the loop indexes the vector directly. A count of 0
    // or less skips the loop and returns true.
    if (count > static_cast<int>(modes.size())) {
        hr::Log::Errorf(
            "SavedData.UnlockModes: {} modes asked for, the configuration has {}; unlocking those", count,
            modes.size());
        count = static_cast<int>(modes.size());
    }
    bool stored = true;
    for (int m = 0; m < count; ++m) {
        const GameModeData& mode = modes[static_cast<std::size_t>(m)];
        // UnlockMode stands left of && so that it still runs after an earlier write was refused.
        // Modes that are not available are passed over and do not count as failures.
        if (mode.isAvailable) stored = UnlockMode(mode) && stored;
    }
    return stored;
}

int SavedData::CurrentLevelsOfMode(int modeIndex) {
    const GameModeData* mode = ModeAt(modeIndex, "CurrentLevelsOfMode");
    // The 0 for an unknown mode looks the same as the progress of a mode with just level 0 open,
    // so the log is what tells them apart.
    return mode ? CurrentLevelsOfMode(*mode) : 0;
}

int SavedData::CurrentLevelsOfMode(const GameModeData& mode) {
    // A mode without saved progress reads as 0, which leaves its first level open from the start.
    return GetInt(Key(mode, kCurrentLevel));
}

bool SavedData::UnlockNextLevel(int modeIndex) {
    const GameModeData* mode = ModeAt(modeIndex, "UnlockNextLevel");
    return mode && UnlockNextLevel(*mode);
}

bool SavedData::UnlockNextLevel(const GameModeData& mode) {
    // Widened before adding 1, since the saved index could be the largest int.
    std::int64_t next = static_cast<std::int64_t>(SelectedLevelIndex()) + 1;
    // Replaying an earlier level must not take back levels already open.
    if (next <= CurrentLevelsOfMode(mode)) return true;
    // With 5 levels and progress 2, selected level 2 gives 3, which is stored; selected level 4
    // gives 5, one past the last index, and is refused. Passing this test also means that next
    // fits in an int for the cast below.
    if (next >= mode.modeLevels) {
        hr::Log::Errorf(
            "SavedData.UnlockNextLevel: mode '{}' has no level {} after selected level {}; ignored",
            mode.modeName, next, next - 1);
        return false;
    }
    return SetInt(Key(mode, kCurrentLevel), static_cast<int>(next));
}

bool SavedData::UnlockLevels(int modeIndex, int levelIndex) {
    const GameModeData* mode = ModeAt(modeIndex, "UnlockLevels");
    return mode && UnlockLevels(*mode, levelIndex);
}

bool SavedData::UnlockLevels(const GameModeData& mode, int levelIndex) {
    // Takes a count, not an index, so 0 is refused and modeLevels itself is allowed.
    if (levelIndex < 1 || levelIndex > mode.modeLevels) {
        hr::Log::Errorf("SavedData.UnlockLevels: {} is not a level count of mode '{}' (1 to {}); ignored",
                        levelIndex, mode.modeName, mode.modeLevels);
        return false;
    }
    // For a count of 4 the stored progress is 3, opening levels 0 to 3. Unlike UnlockNextLevel
    // this does not compare with the saved progress, so a smaller count replaces a larger one.
    return SetInt(Key(mode, kCurrentLevel), levelIndex - 1);
}

bool SavedData::UnlockLevels(int modeIndex) {
    const GameModeData* mode = ModeAt(modeIndex, "UnlockLevels");
    return mode && UnlockLevels(*mode);
}

bool SavedData::UnlockLevels(const GameModeData& mode) {
    // Sets the mark and leaves the progress key alone; opening the levels takes the overload with
    // a count as well.
    return SetInt(Key(mode, kUnlockLevels), 1);
}

bool SavedData::IsLevelsUnlocked(int modeIndex) {
    const GameModeData* mode = ModeAt(modeIndex, "IsLevelsUnlocked");
    return mode && IsLevelsUnlocked(*mode);
}

bool SavedData::IsLevelsUnlocked(const GameModeData& mode) {
    // Progress is not considered, so a mode whose levels were opened one by one still gives false
    // here.
    return GetInt(Key(mode, kUnlockLevels)) == 1;
}

bool SavedData::UnlockAllModesAndLevels() {
    // Every step is tried even when one is refused, so as much as the store takes is open.
    bool stored = SetUnlockAllModes(1);
    // The call is placed before && stored, here and below, because the other order would skip it
    // once a write had failed.
    stored = UnlockModes(GameData::ModesLength()) && stored;
    stored = SetUnlockAllLevels(1) && stored;
    // Covers modes that are not available too, unlike UnlockModes, so their levels are already
    // open should they become available later.
    for (int m = 0; m < GameData::ModesLength(); ++m) {
        if (const GameModeData* mode = ModeAt(m, "UnlockAllModesAndLevels")) {
            stored = UnlockLevels(*mode) && stored;
            // Passes the level count: a mode with 10 levels gets progress 9, its last index.
            stored = UnlockLevels(*mode, mode->modeLevels) && stored;
        }
    }
    return stored;
}

}  // namespace game
