/*
 * Checks how the game configuration is found, kept and reported when something is wrong with it. A
 * test installs a fixture folder into an engine and reads it through GameData's static accessors,
 * which load on first use and keep the result while that engine lives. Because loading waits for
 * the first access, a test can clear the log after installing and still catch the configuration's
 * own errors.
 */
#include "game/data/GameData.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/game/data/DataTestSupport.h"
#include "tests/support/TestEngine.h"

using datatest::Errors;
using datatest::InstallFixture;
using game::GameData;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

namespace {

// Each test makes its own engine (one at a time), so cases can start from a fresh one.
class GameDataTest : public testing::Test {
protected:
    // The log and the cache are static and outlive a single test. The cache is dropped here and
    // again in TearDown, so nothing passes in from an earlier test or out to a later one.
    void SetUp() override {
        hr::Log::Reset();
        GameData::ResetCache();
    }
    void TearDown() override { GameData::ResetCache(); }
};

std::vector<std::string> ModeNames() {
    std::vector<std::string> names;
    for (const game::GameModeData& m : GameData::Modes())
        names.push_back(m.modeName);
    return names;
}

TEST_F(GameDataTest, FirstGameDataByFileNameIsLoadedWithEveryField) {
    hr::test::TestEngine engine;
    InstallFixture(engine, "modes");
    // 0_Scenes.json comes first but is another type; A_Config.json wins over B_Config.json.
    EXPECT_EQ(GameData::ModesLength(), 3);
    // The order of the file is kept, which matters because modes are addressed by index elsewhere.
    EXPECT_THAT(ModeNames(), ElementsAre("First", "Hidden", "Last"));

    const game::GameModeData& first = GameData::Modes()[0];
    EXPECT_EQ(first.sceneName, "FirstScene");
    EXPECT_EQ(first.modeLevels, 6);
    ASSERT_NE(first.modeUnlockedSprite, nullptr);
    EXPECT_EQ(first.modeUnlockedSprite->name, "ModeOpen");
    ASSERT_NE(first.modeLockedSprite, nullptr);
    EXPECT_EQ(first.modeLockedSprite->name, "ModeShut");
    ASSERT_THAT(first.levelUnlockedSprite, SizeIs(6));
    // Levels are indexed from zero, so index 1 gives the sprite named "Level2".
    EXPECT_EQ(first.LevelUnlockedSprite(1)->name, "Level2");
    ASSERT_NE(first.levelLockedSprite, nullptr);
    EXPECT_EQ(first.levelLockedSprite->name, "Lock");
    ASSERT_NE(first.levelSkipSprite, nullptr);
    EXPECT_EQ(first.levelSkipSprite->name, "Skip");
    EXPECT_TRUE(first.isAvailable);
    EXPECT_TRUE(first.isUnlocked) << "isUnlocked defaults to true";

    const game::GameModeData& hidden = GameData::Modes()[1];
    EXPECT_FALSE(hidden.isAvailable);
    EXPECT_FALSE(hidden.isUnlocked);
    EXPECT_EQ(hidden.modeLockedSprite, nullptr) << "a sprite left out reads as none";

    const game::Scenes& scenes = GameData::SceneNames();
    EXPECT_EQ(scenes.splash, "Splash");
    EXPECT_EQ(scenes.mainMenu, "MainMenu");
    EXPECT_EQ(scenes.gameLoading, "Loading");
    EXPECT_EQ(scenes.levelSelection, "LevelSelector");
    EXPECT_EQ(scenes.playerSelection, "PlayerSelection");
    EXPECT_EQ(scenes.mainScene, "MainScene");
    // "Hidden" has no locked sprite, yet nothing is logged: leaving a sprite out is allowed, while
    // naming an unknown one is an error.
    EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(GameDataTest, LoadedOnceAndKeptForTheRun) {
    hr::test::TestEngine engine;
    InstallFixture(engine, "modes");
    const GameData* loaded = &GameData::Instance();
    // Content installed later does not replace the configuration already in use.
    InstallFixture(engine, "missing");
    // The same address shows that nothing was reloaded. The "missing" fixture holds no GameData,
    // so a reload would have emptied the mode list and logged an error.
    EXPECT_EQ(&GameData::Instance(), loaded);
    EXPECT_THAT(ModeNames(), ElementsAre("First", "Hidden", "Last"));
    EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(GameDataTest, CacheGoesWithTheEngineWhoseSpritesItHolds) {
    {
        // The inner scope destroys this engine before the second is made, as one engine exists at
        // a time.
        hr::Engine first;
        InstallFixture(first, "modes");
        // This access fills the cache while the first engine is alive. Without it there would be
        // nothing stale for the second half to detect.
        ASSERT_EQ(GameData::ModesLength(), 3);
    }
    hr::Engine second;
    InstallFixture(second, "bad");
    hr::Log::Reset();
    // No reset by hand: the first engine's sprites are gone, so its configuration must be too.
    ASSERT_THAT(ModeNames(), ElementsAre("Only"));
    ASSERT_NE(GameData::Modes()[0].levelUnlockedSprite[0], nullptr);
    EXPECT_EQ(GameData::Modes()[0].levelUnlockedSprite[0]->name, "Level1");
}

TEST_F(GameDataTest, MissingConfigurationIsAnEmptyOneReportedOnce) {
    struct Case {
        const char* fixture;  // null: no content installed
        const char* why;
    };
    for (const Case& c : {Case{nullptr, "no content"}, Case{"missing", "no resource of type GameData"}}) {
        SCOPED_TRACE(c.why);
        hr::test::TestEngine engine;
        if (c.fixture) InstallFixture(engine, c.fixture);
        hr::Log::Reset();

        // Two rounds of three accesses must leave a single error, so the empty result is kept for
        // as long as the engine lives. The engine is local to the loop body, and its end clears
        // the cache for the next case.
        for (int access = 0; access < 2; ++access) {
            EXPECT_EQ(GameData::ModesLength(), 0);
            EXPECT_THAT(GameData::Modes(), IsEmpty());
            EXPECT_EQ(GameData::SceneNames().mainMenu, "");
        }
        auto errors = Errors();
        ASSERT_THAT(errors, SizeIs(1));
        EXPECT_THAT(errors[0], HasSubstr(c.why));
    }
}

TEST_F(GameDataTest, WithoutAnEngineEmptyAndLoadedOnceOneExists) {
    EXPECT_EQ(GameData::ModesLength(), 0);
    EXPECT_THAT(GameData::Modes(), IsEmpty());
    // Two accesses without an engine leave one error, even though the empty answer is not kept and
    // the next access with an engine loads the real configuration.
    ASSERT_THAT(Errors(), SizeIs(1));
    EXPECT_THAT(Errors()[0], HasSubstr("no engine"));

    hr::test::TestEngine engine;
    InstallFixture(engine, "modes");
    EXPECT_EQ(GameData::ModesLength(), 3) << "the empty answer without an engine is not kept";
}

TEST_F(GameDataTest, BadFieldsAreReportedWithFileAndPathAndTheRestIsUsed) {
    hr::test::TestEngine engine;
    InstallFixture(engine, "bad");
    hr::Log::Reset();

    EXPECT_EQ(GameData::ModesLength(), 1) << "modesLength 5 with one mode would send loops past the array";
    ASSERT_THAT(ModeNames(), ElementsAre("Only"));
    const game::GameModeData& only = GameData::Modes()[0];
    EXPECT_EQ(only.modeLevels, 3);
    EXPECT_TRUE(only.isUnlocked) << "a wrong value keeps the default";
    EXPECT_EQ(GameData::SceneNames().mainMenu, "MainMenu");
    // Two different causes give null here. Level 1 has an entry whose sprite name is unknown, and
    // level 2 lies past the end of the two sprites listed for three levels.
    EXPECT_EQ(only.LevelUnlockedSprite(1), nullptr);
    EXPECT_EQ(only.LevelUnlockedSprite(2), nullptr) << "fewer sprites than levels";

    // Collected after the lookups above, because the message about level 2 is written by
    // LevelUnlockedSprite(2) and not by loading.
    std::string log;
    for (const std::string& e : Errors())
        log += e + "\n";
    // The path counts from zero, so modes/0 is the mode "Only" and the final 1 is its second level
    // sprite.
    EXPECT_THAT(log, HasSubstr("resources/Data/Config.json: /fields/modes/0/levelUnlockedSprite/1"));
    EXPECT_THAT(log, HasSubstr("NoSuchSprite"));
    EXPECT_THAT(log, HasSubstr("/fields/modes/0/isUnlocked"));
    EXPECT_THAT(log, HasSubstr("/fields/modesLength"));
    EXPECT_THAT(log, HasSubstr("2 sprites for 3 levels"));
    EXPECT_THAT(log, HasSubstr("no levelUnlockedSprite for level 2"));
}

TEST_F(GameDataTest, ModeByIndexIsCheckedAgainstTheConfiguredModes) {
    hr::test::TestEngine engine;
    InstallFixture(engine, "modes");
    ASSERT_NE(GameData::Mode(2), nullptr);
    EXPECT_EQ(GameData::Mode(2)->modeName, "Last");
    // The values just outside the valid range of 0 to 2. The log is cleared for each, so the
    // single error has to name the index that was asked for.
    for (int index : {-1, 3}) {
        hr::Log::Reset();
        EXPECT_EQ(GameData::Mode(index), nullptr) << index;
        ASSERT_THAT(Errors(), SizeIs(1)) << index;
        EXPECT_THAT(Errors()[0], HasSubstr("no mode " + std::to_string(index)));
    }
}

// The shipped configuration: the gameplay code expects mode 0 with 32 levels and these scene names.
TEST_F(GameDataTest, ShippedConfigurationLoadsCleanly) {
    hr::test::TestEngine engine;
    std::vector<hr::LoadIssue> issues;
    auto content = hr::Content::Open(std::filesystem::path(HOMEROOM_SOURCE_DIR) / "content", issues);
    ASSERT_NE(content, nullptr) << hr::FormatIssues(issues);
    hr::Content::Install(engine, std::move(content), issues);
    // Cleared after installing, so the check at the end covers what reading the configuration
    // reports.
    hr::Log::Reset();

    // A fatal check, because the test goes on to read modes 0 and 1 directly.
    ASSERT_GE(GameData::ModesLength(), 2);
    // A length equal to the array size keeps loops that count up to ModesLength inside the array.
    EXPECT_EQ(GameData::ModesLength(), static_cast<int>(GameData::Modes().size()));
    const game::GameModeData& first = GameData::Modes()[0];
    EXPECT_EQ(first.modeLevels, 32);
    EXPECT_TRUE(first.isUnlocked);
    for (const game::GameModeData& mode : GameData::Modes()) {
        SCOPED_TRACE(mode.modeName);
        EXPECT_TRUE(mode.isAvailable);
        // One sprite for each level, so no level index of a shipped mode runs past the list and
        // comes back as null.
        ASSERT_THAT(mode.levelUnlockedSprite, SizeIs(mode.modeLevels));
        for (const hr::Sprite* sprite : mode.levelUnlockedSprite)
            EXPECT_NE(sprite, nullptr);
        EXPECT_NE(mode.levelLockedSprite, nullptr);
        EXPECT_NE(mode.levelSkipSprite, nullptr);
    }
    // The second mode has to start locked, unlike the first, so this fails if its isUnlocked value
    // is left out and falls back to the default of true.
    EXPECT_FALSE(GameData::Modes()[1].isUnlocked);
    EXPECT_EQ(GameData::SceneNames().levelSelection, "LevelSelector");
    EXPECT_EQ(GameData::SceneNames().mainScene, "MainScene");
    EXPECT_THAT(Errors(), IsEmpty());
}

}  // namespace
