/*
 * Drives the static SavedData accessors against the key-value store of a test engine, setting
 * state through one side and reading it back through the other, so that key names, defaults and
 * limits are all pinned. The fixture's three modes supply the names that the per-mode keys are
 * built from and the level counts that bound the progress values. The configuration cache is
 * static and outlives a test, so it is reset around every one of them. The last test runs without
 * the fixture's engine and expects defaults, dropped writes and a single report about the store.
 */
#include "game/data/SavedData.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/KeyValueStore.h"
#include "game/data/GameData.h"
#include "tests/game/data/DataTestSupport.h"
#include "tests/support/RefusingStore.h"
#include "tests/support/TestEngine.h"

using datatest::Errors;
using datatest::InstallFixture;
using game::GameData;
using game::SavedData;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

namespace {

// The "modes" fixture: First (6 levels), Hidden (2, not available, locked), Last (4, locked).
class SavedDataTest : public testing::Test {
protected:
    void SetUp() override {
        // The reset comes before the install, so that modes cached by an earlier test cannot stand
        // in for this fixture's.
        GameData::ResetCache();
        InstallFixture(engine, "modes");
        // The tests index modes 0 to 2 directly, so a wrong count has to stop the test here.
        ASSERT_EQ(GameData::ModesLength(), 3);
        // Several tests expect an exact number of errors, so whatever the setup logged is dropped
        // first.
        hr::Log::Reset();
    }
    void TearDown() override { GameData::ResetCache(); }

    hr::KeyValueStore& Store() { return engine.Store(); }
    // There is no range check here: m must be 0, 1 or 2. The tests use it to reach the overloads
    // that take a mode record in place of an index.
    const game::GameModeData& Mode(int m) { return GameData::Modes()[static_cast<std::size_t>(m)]; }

    // As a member it is destroyed after TearDown has run, so the cache is dropped while the engine
    // still exists.
    hr::test::TestEngine engine;
};

TEST_F(SavedDataTest, NewInstallReadsTheDefaults) {
    EXPECT_EQ(SavedData::TotalCoins(), 0);
    EXPECT_FLOAT_EQ(SavedData::Volume(), 0.5f);
    EXPECT_TRUE(SavedData::Music());
    EXPECT_TRUE(SavedData::Sound());
    EXPECT_EQ(SavedData::SelectedModeIndex(), 0);
    EXPECT_EQ(SavedData::SelectedLevelIndex(), 0);
    for (int m = 0; m < 3; ++m) {
        EXPECT_EQ(SavedData::CurrentLevelsOfMode(m), 0) << m;
        EXPECT_FALSE(SavedData::IsLevelsUnlocked(m)) << m;
    }
    // No flag is saved yet, so the answer comes from the configuration, in which the first mode
    // alone is unlocked.
    EXPECT_TRUE(SavedData::IsModeUnlocked(0));
    EXPECT_FALSE(SavedData::IsModeUnlocked(1));
    EXPECT_FALSE(SavedData::IsModeUnlocked(2));
    EXPECT_THAT(Store().Entries(), IsEmpty()) << "reading writes nothing";
}

TEST_F(SavedDataTest, EveryPropertyWritesAndReadsItsOwnKey) {
    struct Property {
        const char* key;
        // The accessors are held as std::function so one loop can run them all; the void signature
        // of the setter drops the success value that the real setters return.
        std::function<int()> get;
        std::function<void(int)> set;
    };
    const Property properties[] = {
        {"SelectedMode", SavedData::SelectedModeIndex, SavedData::SetSelectedModeIndex},
        {"SelectedLevel", SavedData::SelectedLevelIndex, SavedData::SetSelectedLevelIndex},
        {"TotalCoins", SavedData::TotalCoins, SavedData::SetTotalCoins},
        {"GiftCoins", SavedData::GiftCoins, SavedData::SetGiftCoins},
        {"Formal", SavedData::Formal, SavedData::SetFormal},
        {"Glasses", SavedData::Glasses, SavedData::SetGlasses},
        {"LesdiesCap", SavedData::LesdiesCap, SavedData::SetLesdiesCap},
        {"RemoveAds", SavedData::RemoveAds, SavedData::SetRemoveAds},
        {"UnlockAllPlayer", SavedData::UnlockAllPlayer, SavedData::SetUnlockAllPlayer},
        {"UnlockAllModes", SavedData::UnlockAllModes, SavedData::SetUnlockAllModes},
        {"UnlockAllLevels", SavedData::UnlockAllLevels, SavedData::SetUnlockAllLevels},
        {"UnlockEveryThing", SavedData::UnlockEveryThing, SavedData::SetUnlockEveryThing},
        {"OnBoardingFinish", SavedData::OnBoardingFinish, SavedData::SetOnBoardingFinish},
        {"SuccessCameraCount", SavedData::SuccessCameraCount, SavedData::SetSuccessCameraCount},
    };
    // Incremented before each use, so the properties get 11, 12, 13 and so on. Two properties
    // sharing a key would show, because the second would not read 0 at first.
    int value = 10;
    for (const Property& p : properties) {
        SCOPED_TRACE(p.key);
        EXPECT_EQ(p.get(), 0);
        p.set(++value);
        EXPECT_EQ(Store().GetInt(p.key, -1), value) << "written under its exact key";
        // This write goes past SavedData, so a getter that remembered its last set value would
        // still answer 11 where the store holds 111.
        Store().SetInt(p.key, value + 100);
        EXPECT_EQ(p.get(), value + 100) << "read at every access, not cached";
    }
    // This count has to come before the volume is written below, which adds one more entry.
    EXPECT_THAT(Store().Entries(), SizeIs(std::size(properties))) << "no property writes a second key";
    EXPECT_FALSE(Store().HasKey("LediesCap")) << "the customization cap is not the outfit shop's";

    // Volume is a float and has no place in the integer table. 0.25 differs from the default of
    // 0.5, so reading it back proves the write.
    SavedData::SetVolume(0.25f);
    EXPECT_FLOAT_EQ(Store().GetFloat("Volume", -1.0f), 0.25f);
    EXPECT_FLOAT_EQ(SavedData::Volume(), 0.25f);
}

TEST_F(SavedDataTest, MusicAndSoundAreOnOnlyWhenStoredAsOne) {
    struct Flag {
        const char* key;
        std::function<bool()> get;
        std::function<void(bool)> set;
    };
    for (const Flag& f : {Flag{"Music", SavedData::Music, SavedData::SetMusic},
                          Flag{"Sound", SavedData::Sound, SavedData::SetSound}}) {
        SCOPED_TRACE(f.key);
        // The values 2 and -1 matter here: a plain test for non-zero would read them as on.
        for (auto [stored, on] : {std::pair{1, true}, {0, false}, {2, false}, {-1, false}}) {
            Store().SetInt(f.key, stored);
            EXPECT_EQ(f.get(), on) << "stored " << stored;
        }
        f.set(true);
        EXPECT_EQ(Store().GetInt(f.key, -1), 1);
        f.set(false);
        EXPECT_EQ(Store().GetInt(f.key, -1), 0);
    }
}

TEST_F(SavedDataTest, CoinsAddAndDeductWithoutABalanceTestAndStayInRange) {
    // The balance starts at 0, so the total after this call is the value of FreeCoins itself,
    // 1000.
    SavedData::AddCoins(SavedData::FreeCoins);
    EXPECT_EQ(SavedData::TotalCoins(), 1000);
    // 1000 - 1200 leaves -200: the debt is stored as it is, so a caller that skips the price
    // comparison puts the player below zero.
    SavedData::DeductCoins(1200);
    EXPECT_EQ(SavedData::TotalCoins(), -200) << "callers compare the price first";
    EXPECT_EQ(Store().GetInt("TotalCoins", 0), -200);

    // Only 5 coins of room are left below INT_MAX, so adding the package has to stop at the limit.
    // Signed overflow would be undefined behaviour in C++.
    SavedData::SetTotalCoins(INT_MAX - 5);
    SavedData::AddCoins(SavedData::CoinsPackage3);
    EXPECT_EQ(SavedData::TotalCoins(), INT_MAX) << "never wraps to a negative balance";
    // The same at the lower end: INT_MIN + 5 less 100 would pass the limit by 95, so the balance
    // stops at INT_MIN.
    SavedData::SetTotalCoins(INT_MIN + 5);
    SavedData::DeductCoins(100);
    EXPECT_EQ(SavedData::TotalCoins(), INT_MIN);
}

// No write is reported as done when the store refused it, and a refusal changes nothing.
TEST_F(SavedDataTest, WritesTheStoreRefusesAreReportedAsNotDone) {
    // The ordinary store accepts the write and the setter returns true, which gives the false
    // results below their meaning.
    ASSERT_TRUE(SavedData::SetTotalCoins(50));
    auto owned = std::make_unique<hr::test::RefusingStore>();
    // The engine takes ownership below, so this reference is the test's remaining handle on the
    // store and is valid for as long as the engine keeps it.
    hr::test::RefusingStore& store = *owned;
    // The replacement store starts without the old balance, so 50 is seeded again, and before
    // refusing is switched on.
    store.SetInt("TotalCoins", 50);
    engine.SetStore(std::move(owned));
    store.refusing = true;
    const std::pair<const char*, std::function<bool()>> writes[] = {
        {"SetTotalCoins", [] { return SavedData::SetTotalCoins(7); }},
        {"SetVolume", [] { return SavedData::SetVolume(0.25f); }},
        {"SetMusic", [] { return SavedData::SetMusic(false); }},
        {"AddCoins", [] { return SavedData::AddCoins(SavedData::FreeCoins); }},
        {"DeductCoins", [] { return SavedData::DeductCoins(10); }},
        {"UnlockMode", [] { return SavedData::UnlockMode(2); }},
        {"UnlockNextLevel", [] { return SavedData::UnlockNextLevel(0); }},
        {"UnlockLevels", [] { return SavedData::UnlockLevels(0, 3); }},
        {"UnlockAllModesAndLevels", [] { return SavedData::UnlockAllModesAndLevels(); }},
    };
    for (const auto& [name, write] : writes) {
        EXPECT_FALSE(write()) << name;
        // Checked after each write: a refused AddCoins must not show 1050, nor a refused
        // DeductCoins 40.
        EXPECT_EQ(SavedData::TotalCoins(), 50) << name;
    }
    // The one entry is the seeded balance, so no refused call left a flag or a progress value
    // behind, not even the calls that write several keys.
    EXPECT_THAT(store.Entries(), SizeIs(1));
    store.refusing = false;
    EXPECT_TRUE(SavedData::AddCoins(5));
    EXPECT_TRUE(SavedData::UnlockNextLevel(0));
    // The first call moved progress from 0 to 1 with level 0 selected. Now the selected level lies
    // behind the progress, so there is nothing to write, and the result is still true.
    EXPECT_TRUE(SavedData::UnlockNextLevel(0)) << "nothing to write is no failure";
    EXPECT_EQ(SavedData::TotalCoins(), 55);
}

TEST_F(SavedDataTest, ModeIsUnlockedBySavedFlagOrElseByConfiguration) {
    // The mode is configured as locked and has no saved flag yet, so neither source opens it.
    EXPECT_FALSE(SavedData::IsModeUnlocked(Mode(2)));
    Store().SetInt("Last_Unlocked", 2);
    EXPECT_FALSE(SavedData::IsModeUnlocked(2)) << "only 1 counts as unlocked";
    SavedData::UnlockMode(2);
    EXPECT_EQ(Store().GetInt("Last_Unlocked", 0), 1);
    EXPECT_TRUE(SavedData::IsModeUnlocked(2));
    EXPECT_TRUE(SavedData::IsModeUnlocked(Mode(2)));

    // The record form works on any record, configured or not.
    game::GameModeData other;
    other.modeName = "Other";
    other.isUnlocked = false;
    SavedData::UnlockMode(other);
    // The key is the record's modeName followed by "_Unlocked", so a change of name would lose the
    // saved flag.
    EXPECT_EQ(Store().GetInt("Other_Unlocked", 0), 1);
}

TEST_F(SavedDataTest, UnlockModesSkipsUnavailableModes) {
    // The argument is a count, so 3 covers indices 0 to 2. Index 1 is the unavailable mode and is
    // passed over without an error.
    SavedData::UnlockModes(3);
    EXPECT_EQ(Store().GetInt("First_Unlocked", 0), 1);
    EXPECT_FALSE(Store().HasKey("Hidden_Unlocked"));
    EXPECT_EQ(Store().GetInt("Last_Unlocked", 0), 1);
    EXPECT_FALSE(SavedData::IsModeUnlocked(1));

    // With three modes configured, a count of 7 gives one error in all, not one for each of the
    // four surplus indices.
    SavedData::UnlockModes(7);
    EXPECT_THAT(Errors(), SizeIs(1)) << "more modes than configured is reported";
    EXPECT_FALSE(Store().HasKey("Hidden_Unlocked"));
}

TEST_F(SavedDataTest, UnlockNextLevelOnlyMovesProgressForward) {
    // progress is the highest open level saved before the call, selected the level the player
    // chose, and expected the progress afterwards.
    struct Case {
        int progress, selected, expected;
        bool reported;
    };
    // First has 6 levels: indices 0..5.
    for (const Case& c : {Case{0, 0, 1, false}, Case{2, 2, 3, false}, Case{4, 1, 4, false},
                          Case{3, 3, 4, false}, Case{5, 5, 5, true}, Case{2, 40, 2, true}}) {
        SCOPED_TRACE(testing::Message() << "progress " << c.progress << ", selected " << c.selected);
        // Each case expects its own error count, so messages from the case before must go.
        hr::Log::Reset();
        Store().SetInt("First_CurrentLevel", c.progress);
        SavedData::SetSelectedLevelIndex(c.selected);
        // Progress moves on when the selected level is the last open one: 2 and 2 give 3.
        // Replaying level 1 with progress 4 leaves 4. From 5 the next index would be 6, past the
        // end, and 40 is no level at all, so both are reported and change nothing.
        SavedData::UnlockNextLevel(0);
        EXPECT_EQ(Store().GetInt("First_CurrentLevel", -1), c.expected);
        EXPECT_EQ(SavedData::CurrentLevelsOfMode(Mode(0)), c.expected);
        EXPECT_EQ(Errors().size(), c.reported ? 1u : 0u);
    }
}

TEST_F(SavedDataTest, UnlockLevelsOpensUpToTheGivenCount) {
    // The argument counts levels while the store holds the last open index, so 4 is saved as 3.
    SavedData::UnlockLevels(Mode(2), 4);
    EXPECT_EQ(Store().GetInt("Last_CurrentLevel", -1), 3) << "levels 0..3 open";
    // Unlike UnlockNextLevel, this call may lower the progress: a count of 2 takes it from 3 back
    // to 1.
    SavedData::UnlockLevels(2, 2);
    EXPECT_EQ(SavedData::CurrentLevelsOfMode(2), 1) << "the skip offer sets progress to the clicked level";
    EXPECT_THAT(Errors(), IsEmpty());

    // The mode has 4 levels, so valid counts are 1 to 4. The values just outside are reported and
    // leave progress at 1.
    for (int count : {0, 5}) {
        hr::Log::Reset();
        SavedData::UnlockLevels(2, count);
        EXPECT_EQ(SavedData::CurrentLevelsOfMode(2), 1) << count;
        EXPECT_THAT(Errors(), SizeIs(1)) << count;
    }

    // Without a count the call sets a separate flag under its own key and takes no level number.
    SavedData::UnlockLevels(2);
    EXPECT_EQ(Store().GetInt("Last_UnlockLevels", 0), 1);
    EXPECT_TRUE(SavedData::IsLevelsUnlocked(Mode(2)));
    Store().SetInt("Last_UnlockLevels", 2);
    EXPECT_FALSE(SavedData::IsLevelsUnlocked(2)) << "tested for equality with 1";
}

TEST_F(SavedDataTest, ModeIndexOutsideTheConfigurationIsReportedAndIgnored) {
    Store().SetInt("SelectedLevel", 0);
    const auto before = Store().Entries().size();
    // These are the index below the range, the first one past the three modes, and the largest
    // int, which would expose unchecked arithmetic on the index.
    for (int index : {-1, 3, INT_MAX}) {
        SCOPED_TRACE(index);
        hr::Log::Reset();
        // The three queries fall back to false or 0 for such an index, so a caller gets a usable
        // value along with the error.
        EXPECT_FALSE(SavedData::IsModeUnlocked(index));
        EXPECT_EQ(SavedData::CurrentLevelsOfMode(index), 0);
        EXPECT_FALSE(SavedData::IsLevelsUnlocked(index));
        SavedData::UnlockMode(index);
        SavedData::UnlockNextLevel(index);
        SavedData::UnlockLevels(index, 1);
        SavedData::UnlockLevels(index);
        // The errors come in call order, one for each of the three queries and four writes, so the
        // first belongs to IsModeUnlocked.
        auto errors = Errors();
        ASSERT_THAT(errors, SizeIs(7)) << "each operation reports";
        EXPECT_THAT(errors[0], HasSubstr("IsModeUnlocked"));
        EXPECT_THAT(errors[0], HasSubstr("no mode " + std::to_string(index)));
        EXPECT_EQ(Store().Entries().size(), before) << "nothing written";
    }
}

TEST_F(SavedDataTest, UnlockAllModesAndLevelsOpensEveryLevelButOnlyAvailableModes) {
    SavedData::UnlockAllModesAndLevels();
    EXPECT_EQ(SavedData::UnlockAllModes(), 1);
    EXPECT_EQ(SavedData::UnlockAllLevels(), 1);
    EXPECT_EQ(Store().GetInt("First_Unlocked", 0), 1);
    EXPECT_FALSE(Store().HasKey("Hidden_Unlocked")) << "an unavailable mode keeps its flag unset";
    EXPECT_FALSE(SavedData::IsModeUnlocked(1));
    EXPECT_EQ(Store().GetInt("Last_Unlocked", 0), 1);
    // Progress is opened even for the unavailable mode: its 2 levels give a saved index of 1, just
    // as 6 give 5 and 4 give 3.
    for (auto [name, levels] : {std::pair{"First", 6}, {"Hidden", 2}, {"Last", 4}}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Store().GetInt(std::string(name) + "_UnlockLevels", 0), 1);
        EXPECT_EQ(Store().GetInt(std::string(name) + "_CurrentLevel", -1), levels - 1);
    }
    EXPECT_THAT(Errors(), IsEmpty());
}

// A plain TEST has no fixture, so no TestEngine is created here. Getters must answer with their
// defaults and setters must return without a store to write to.
TEST(SavedDataWithoutEngineTest, ReadsDefaultsDropsWritesAndReportsOnce) {
    hr::Log::Reset();
    GameData::ResetCache();
    EXPECT_EQ(SavedData::TotalCoins(), 0);
    EXPECT_FLOAT_EQ(SavedData::Volume(), 0.5f);
    EXPECT_TRUE(SavedData::Music());
    SavedData::AddCoins(50);
    SavedData::UnlockAllModesAndLevels();
    // Still 0 after AddCoins(50): the amount was dropped and is not held in memory for later.
    EXPECT_EQ(SavedData::TotalCoins(), 0);
    // Errors on other subjects may be logged too, so the messages about the store are picked out
    // by their text. Six accesses must give one of them.
    int storeErrors = 0;
    for (const std::string& e : Errors())
        if (e.find("saved state") != std::string::npos) ++storeErrors;
    EXPECT_EQ(storeErrors, 1);
    // Whatever was cached without an engine must not reach the next test.
    GameData::ResetCache();
}

}  // namespace
