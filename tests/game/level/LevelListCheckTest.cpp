// The validator's check of the gameplay scene's level list against the configuration.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/serial/Content.h"
#include "game/data/GameData.h"

namespace {

// The fixture's mode 1 disagrees with its configuration on the mode's name and on the number of
// levels, and its second level lacks a level root. Each of the three must come back as one issue
// carrying the full path to the field.
TEST(LevelListCheckTest, ReportsWhereTheListLeavesTheConfiguration) {
    hr::Engine engine;
    // The cache is static and outlives one test's engine, so it is dropped here to read the
    // fixture afresh and again at the end to keep the fixture out of later tests.
    game::GameData::ResetCache();
    std::vector<hr::LoadIssue> issues, warnings;
    auto content = hr::Content::Open(std::string(HOMEROOM_SOURCE_DIR) + "/tests/fixtures/levellist", issues);
    ASSERT_TRUE(content);
    hr::Content& installed = hr::Content::Install(engine, std::move(content), issues);
    // Replaces whatever Open and Install reported, so the count below covers validation alone.
    issues = installed.Validate(engine, &warnings);
    std::string problems = hr::FormatIssues(issues), notes = hr::FormatIssues(warnings);
    const char* at = "scenes/Levels.json: /GameManager/GameManager/gameModes/1";
    EXPECT_NE(problems.find(std::string(at) +
                            "/modeName: mode 1 is 'Schools' here but 'School' in the configuration"),
              std::string::npos)
        << problems;
    EXPECT_NE(problems.find(std::string(at) +
                            "/levels: mode 'School' has 2 levels here but 1 in the configuration"),
              std::string::npos)
        << problems;
    EXPECT_NE(problems.find(std::string(at) + "/levels/1/levelObject: every level needs its level root"),
              std::string::npos)
        << problems;
    EXPECT_EQ(issues.size(), 3u) << problems;
    EXPECT_EQ(notes, "") << "a level list that matches its configuration warns of nothing";
    game::GameData::ResetCache();
}

}  // namespace
