#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/SavedKeys.h"

namespace hr {
namespace {

// Keys of this test's own, so the game's declarations do not meet them.
const SavedKeyDeclarations kTestKeys({
    {"test.Exact", StoreType::Float},
    {"test.Exact_Count", StoreType::String},
    {SavedKeyFamily{"", "_Count"}, StoreType::Int},
    {SavedKeyFamily{"test.", "_Count"}, StoreType::Float},
    {SavedKeyFamily{"test.Name_", ""}, StoreType::String},
});

TEST(SavedKeys, ExactKeysWinThenTheLongestFamily) {
    struct Case {
        const char* key;
        std::optional<StoreType> type;
    };
    const Case cases[] = {
        {"test.Exact", StoreType::Float},
        {"test.Exact_Count", StoreType::String},  // declared by itself, though a family matches
        {"x_Count", StoreType::Int},
        {"test.x_Count", StoreType::Float},  // both families match; the longer pattern wins
        {"test.Name_7", StoreType::String},
        {"_Count", std::nullopt},  // a family needs something between its prefix and suffix
        {"test.Name_", std::nullopt},
        {"test.exact", std::nullopt},
        {"nobody.declared", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SavedKeys::TypeOf(c.key), c.type) << c.key;
}

}  // namespace
}  // namespace hr
