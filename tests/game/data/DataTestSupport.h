// Helpers shared by the game-data tests: installing a fixture content folder and reading the log.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/serial/Content.h"

namespace datatest {

inline std::filesystem::path FixtureDir(const std::string& name) {
    return std::filesystem::path(HOMEROOM_SOURCE_DIR) / "tests" / "fixtures" / "data" / name;
}

// Makes tests/fixtures/data/<name> the engine's content; fails the test on any load problem.
inline void InstallFixture(hr::Engine& engine, const std::string& name) {
    std::vector<hr::LoadIssue> issues;
    auto content = hr::Content::Open(FixtureDir(name), issues);
    ASSERT_NE(content, nullptr) << hr::FormatIssues(issues);
    hr::Content::Install(engine, std::move(content), issues);
    ASSERT_TRUE(issues.empty()) << hr::FormatIssues(issues);
}

inline std::vector<std::string> Errors() {
    std::vector<std::string> out;
    for (const hr::LogEntry& e : hr::Log::Entries())
        if (e.level == hr::LogLevel::Error) out.push_back(e.text);
    return out;
}

}  // namespace datatest
