/*
 * Checks how the default store path and cache folder are chosen from environment variables. The
 * fixture copies the variables before a case runs and puts them back afterwards, since the
 * environment belongs to the whole process. In between, each test walks a table: it sets or unsets
 * the variables of one row, calls the function and compares the resulting path. The calls read
 * whatever the row left behind, so the variables have to be set first.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/store/StorePath.h"

namespace hr {
namespace {

// Each variable a case changes must be listed here, or its value leaks into tests that run later
// in the same process.
constexpr const char* kVariables[] = {"HOMEROOM_DATA_DIR", "XDG_DATA_HOME", "HOME", "HOMEROOM_CACHE_DIR",
                                      "XDG_CACHE_HOME"};
// Must equal the number of names above: a smaller count leaves the last ones unrestored, a larger
// one reads past the array.
constexpr int kVariableCount = 5;

// Puts the environment back as it was, whatever a case set.
class DefaultStorePathTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < kVariableCount; ++i) {
            const char* value = std::getenv(kVariables[i]);
            // Copies the text, because a later setenv may invalidate the pointer from getenv. An
            // unset variable leaves the optional empty, which keeps it apart from one set to "".
            if (value != nullptr) saved[i] = value;
        }
    }
    void TearDown() override {
        for (int i = 0; i < kVariableCount; ++i)
            Put(kVariables[i], saved[i] ? saved[i]->c_str() : nullptr);
    }
    static void Put(const char* name, const char* value) {
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }

    std::optional<std::string> saved[kVariableCount];
};

TEST_F(DefaultStorePathTest, FollowsTheVariablesInOrder) {
    struct Case {
        const char* name;
        const char* dataDir;  // HOMEROOM_DATA_DIR, XDG_DATA_HOME, HOME; null for unset
        const char* xdgDataHome;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"own variable first", "/srv/hr", "/xdg", "/home/ada", "/srv/hr/prefs.sqlite"},
        {"own variable may be relative", "run/data", "/xdg", "/home/ada", "run/data/prefs.sqlite"},
        {"then XDG_DATA_HOME", nullptr, "/xdg", "/home/ada", "/xdg/homeroom/prefs.sqlite"},
        {"then HOME", nullptr, nullptr, "/home/ada", "/home/ada/.local/share/homeroom/prefs.sqlite"},
        {"empty counts as unset", "", "", "/home/ada", "/home/ada/.local/share/homeroom/prefs.sqlite"},
        {"relative XDG_DATA_HOME is ignored", nullptr, "xdg", "/home/ada",
         "/home/ada/.local/share/homeroom/prefs.sqlite"},
        {"nothing set", nullptr, nullptr, nullptr, "./homeroom-prefs.sqlite"},
        {"everything empty", "", "", "", "./homeroom-prefs.sqlite"},
    };
    // Each row sets or unsets all three variables, so nothing carries over from the row before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Put("HOMEROOM_DATA_DIR", c.dataDir);
        Put("XDG_DATA_HOME", c.xdgDataHome);
        Put("HOME", c.home);
        EXPECT_EQ(DefaultStorePath(), std::filesystem::path(c.expected));
    }
}

TEST_F(DefaultStorePathTest, TheCacheFolderFollowsTheSameOrderAndMayBeNone) {
    struct Case {
        const char* cacheDir;  // HOMEROOM_CACHE_DIR, XDG_CACHE_HOME, HOME; null for unset
        const char* xdgCacheHome;
        const char* home;
        const char* expected;
    };
    // The own variable is used as it stands, while the other two get a subfolder: "/xdg" gives
    // "/xdg/homeroom". With no variable set the result is an empty path, not a relative folder.
    const Case cases[] = {
        {"/srv/cache", "/xdg", "/home/ada", "/srv/cache"},
        {nullptr, "/xdg", "/home/ada", "/xdg/homeroom"},
        {nullptr, "xdg", "/home/ada", "/home/ada/.cache/homeroom"},
        {"", nullptr, "/home/ada", "/home/ada/.cache/homeroom"},
        {nullptr, nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        Put("HOMEROOM_CACHE_DIR", c.cacheDir);
        Put("XDG_CACHE_HOME", c.xdgCacheHome);
        Put("HOME", c.home);
        EXPECT_EQ(DefaultCacheDir(), std::filesystem::path(c.expected));
    }
}

}  // namespace
}  // namespace hr
