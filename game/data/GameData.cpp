/*
 * Loads the configuration on first use, checks it and hands out one shared copy. Control runs from
 * Instance through the engine's content to the first matching resource, whose fields are read into
 * a fresh GameData, then through CheckConfiguration, which reports bad entries and corrects
 * counts. The result is cached even when no resource was found. A module placed in the engine
 * clears the cache on destruction, so references taken earlier must not be kept past that point.
 */
#include "game/data/GameData.h"

#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/serial/Content.h"
#include "engine/serial/Registry.h"

namespace game {

std::unique_ptr<GameData> GameData::_instance;
bool GameData::reportedNoEngine_ = false;

namespace {

const hr::TypeRegistration<GameData> kGameData("GameData", [](auto& t) {
    t.Field("modesLength", &GameData::modesLength);
    t.Field("modes", &GameData::modes);
    t.Field("scenes", &GameData::scenes);
});

constexpr const char* kResourcePath = "Data";

// Lives in the engine that supplied the configuration and drops the cache with it: the cached
// sprites point into that engine's assets.
class GameDataCacheOwner : public hr::EngineModule {
public:
    // Resetting frees the GameData and its raw sprite pointers without following them, so the
    // sprites need not still exist here.
    ~GameDataCacheOwner() override { GameData::ResetCache(); }
};

// A function-local static, so the reference stays valid through later loads and resets.
const GameData& EmptyConfiguration() {
    static const GameData empty;
    return empty;
}

// Reports what would make callers index past the arrays and clamps the counts that drive loops.
void CheckConfiguration(GameData& data, const std::string& file) {
    std::set<std::string> names;
    for (std::size_t m = 0; m < data.modes.size(); ++m) {
        GameModeData& mode = data.modes[m];
        std::string at = file + ": /fields/modes/" + std::to_string(m);
        // insert gives false in second for a name already seen: names A, B, A report index 2. The
        // entry is reported but kept, so later modes keep their indices.
        if (!names.insert(mode.modeName).second)
            hr::Log::Errorf("{}/modeName: mode name '{}' is used twice; the modes would share saved progress",
                            at, mode.modeName);
        // Must come before the size comparison below: -1 cast to std::size_t is a huge number and
        // would make the sprite list look too short.
        if (mode.modeLevels < 0) {
            hr::Log::Errorf("{}/modeLevels: {} levels is negative; using 0", at, mode.modeLevels);
            mode.modeLevels = 0;
        }
        if (mode.levelUnlockedSprite.size() < static_cast<std::size_t>(mode.modeLevels))
            hr::Log::Errorf("{}/levelUnlockedSprite: {} sprites for {} levels", at,
                            mode.levelUnlockedSprite.size(), mode.modeLevels);
    }
    int count = static_cast<int>(data.modes.size());
    // With 5 modes, a modesLength of 7 or -1 becomes 5, while 3 is kept with a warning that names
    // modes 3 to 4.
    if (data.modesLength < 0 || data.modesLength > count) {
        hr::Log::Errorf("{}: /fields/modesLength: {} does not fit the {} entries of modes; using {}", file,
                        data.modesLength, count, count);
        data.modesLength = count;
    } else if (data.modesLength < count) {
        hr::Log::Warningf("{}: /fields/modesLength: {} leaves modes {} to {} out of unlocking all levels",
                          file, data.modesLength, data.modesLength, count - 1);
    }
}

}  // namespace

const GameData& GameData::Instance() {
    if (_instance) return *_instance;
    auto report = [](const std::string& why) {
        hr::Log::Errorf("the game configuration is missing ({}); playing with no modes and no scene names",
                        why);
    };
    hr::Engine* engine = hr::Engine::Current();
    if (!engine) {
        // Not cached, so an engine made later still gets its configuration; reported once meanwhile.
        if (!reportedNoEngine_) report("there is no engine");
        reportedNoEngine_ = true;
        return EmptyConfiguration();
    }
    reportedNoEngine_ = false;
    // Whatever this finds is kept, so each problem is reported once.
    auto loaded = std::make_unique<GameData>();
    if (const hr::Content* content = hr::Content::Of(*engine)) {
        std::vector<hr::Resource> resources = content->LoadResources(kResourcePath);
        const hr::Resource* first = nullptr;
        for (const hr::Resource& resource : resources) {
            if (content->IsResourceOfType(resource, "GameData")) {
                first = &resource;
                break;
            }
        }
        if (first) {
            // Fields with problems keep their defaults; the rest of the asset is still used.
            std::vector<hr::LoadIssue> issues;
            content->ReadResource(*first, *loaded, issues);
            for (const hr::LoadIssue& issue : issues)
                hr::Log::Errorf("{}: {}: {}", issue.file, issue.path, issue.message);
            CheckConfiguration(*loaded, first->file);
        } else {
            report(std::string("no resource of type GameData under resources/") + kResourcePath);
        }
    } else {
        // The default object is still cached below, so content installed later goes unseen until
        // ResetCache.
        report("no content is installed");
    }
    // After a ResetCache on the same engine the module is already there, so a second one is not
    // added.
    if (!engine->Module<GameDataCacheOwner>()) engine->AddModule<GameDataCacheOwner>();
    _instance = std::move(loaded);
    return *_instance;
}

const GameModeData* GameData::Mode(int modeIndex) {
    const std::vector<GameModeData>& modes = Modes();
    // Tests against modes.size(), not modesLength, so a mode left out by a smaller modesLength can
    // still be looked up.
    if (modeIndex < 0 || static_cast<std::size_t>(modeIndex) >= modes.size()) {
        hr::Log::Errorf("there is no mode {}: the configuration has {} modes", modeIndex, modes.size());
        return nullptr;
    }
    return &modes[static_cast<std::size_t>(modeIndex)];
}

void GameData::ResetCache() {
    _instance.reset();
    reportedNoEngine_ = false;
}

}  // namespace game
