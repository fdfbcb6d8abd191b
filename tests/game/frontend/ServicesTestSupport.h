// Shared by the front-end and presentation tests: an engine with either the shipped content or the
// services fixture (tests/fixtures/services: a loading screen, a stub "MainScene", a sound scene).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/serial/Content.h"
#include "game/data/GameData.h"
#include "tests/support/TestEngine.h"

namespace servicestest {

// Built from the source directory fixed at compile time, so the tests find their files from
// whatever directory they are run in.
inline std::filesystem::path ShippedContent() {
    return std::filesystem::path(HOMEROOM_SOURCE_DIR) / "content";
}
inline std::filesystem::path Fixture() {
    return std::filesystem::path(HOMEROOM_SOURCE_DIR) / "tests" / "fixtures" / "services";
}

// The files of the shipped content these tests stand on; problems elsewhere belong to other suites.
inline bool IsServicesFile(const std::string& file) {
    // A prefix match: rfind from position 0 can match only at the very start, so "scenes/Loading"
    // covers every path that begins with it.
    for (const char* own :
         {"scenes/Splash", "scenes/Loading", "scenes/MainMenu", "prefabs/AdLoading", "assets/services"})
        if (file.rfind(own, 0) == 0) return true;
    return false;
}

class ServicesTest : public testing::Test {
protected:
    // The log and the data cache are static and outlive a test's engine, so entries from an
    // earlier test would otherwise be counted here.
    void SetUp() override {
        hr::Log::Reset();
        game::GameData::ResetCache();
    }
    void TearDown() override { game::GameData::ResetCache(); }

    // A failed ASSERT leaves this helper but not the calling test, which goes on without the
    // content.
    void Install(const std::filesystem::path& dir) {
        std::vector<hr::LoadIssue> issues;
        auto content = hr::Content::Open(dir, issues);
        ASSERT_NE(content, nullptr) << hr::FormatIssues(issues);
        hr::Content::Install(engine, std::move(content), issues);
        // Problems in unrelated files are dropped for the shipped content only; with the fixture
        // directory, any issue at all fails the install.
        std::erase_if(issues, [&](const hr::LoadIssue& i) {
            return dir == ShippedContent() && !IsServicesFile(i.file);
        });
        ASSERT_TRUE(issues.empty()) << hr::FormatIssues(issues);
    }
    void Load(const std::string& scene) {
        std::string error;
        ASSERT_TRUE(engine.LoadSceneNow(scene, error)) << error;
    }
    void Frames(int n, float dt) {
        for (int i = 0; i < n; ++i)
            engine.Step(dt);
    }
    // Gives null both for a missing object and for a missing component, so callers check the
    // result before using it.
    template <class T>
    T* Get(const std::string& path) const {
        hr::GameObject* o = engine.Find(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    // Compares the whole text, so part of a message does not match.
    static bool Logged(hr::LogLevel level, const std::string& text) {
        return std::any_of(hr::Log::Entries().begin(), hr::Log::Entries().end(),
                           [&](const hr::LogEntry& e) { return e.level == level && e.text == text; });
    }
    static std::vector<std::string> Lines(hr::LogLevel level) {
        std::vector<std::string> out;
        for (const hr::LogEntry& e : hr::Log::Entries())
            if (e.level == level) out.push_back(e.text);
        return out;
    }

    hr::test::TestEngine engine;
};

}  // namespace servicestest
