// Shared by the UI tests: an engine with the UI fixture content installed.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/serial/Content.h"

namespace hr::ui_testing {

class UiSceneTest : public testing::Test {
protected:
    void SetUp() override {
        Log::Reset();
        std::vector<LoadIssue> issues;
        auto content = Content::Open(std::string(HOMEROOM_SOURCE_DIR) + "/tests/engine/ui/fixtures", issues);
        // Checked before the move below, which gives the pointer away.
        ASSERT_TRUE(content);
        Content::Install(engine, std::move(content), issues);
        // Open and Install report into the same list, so one check here covers both.
        ASSERT_TRUE(issues.empty()) << FormatIssues(issues);
    }
    void Load(const char* scene) {
        std::string error;
        ASSERT_TRUE(engine.LoadSceneNow(scene, error)) << error;
    }
    // Looks the object up by path, then its component of type T; a path that finds nothing gives
    // null.
    template <class T>
    T* Get(const char* path) {
        GameObject* o = engine.Find(path);
        return o ? o->GetComponent<T>() : nullptr;
    }

    Engine engine;
};

}  // namespace hr::ui_testing
