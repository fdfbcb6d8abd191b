#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace {

// Indices in object paths are read with their range checked: one too large for any list names nothing
// instead of wrapping round to a small one.
TEST(FindTest, PathIndicesOutOfRangeNameNothing) {
    hr::Engine engine;
    hr::GameObject* canvas = engine.CreateObject("Canvas");
    engine.CreateObject("Canvas");
    engine.CreateObject("Go", canvas);
    struct Case {
        const char* path;
        bool found;
    };
    const Case cases[] = {
        {"Canvas[1]", true},
        {"Canvas[0]/Go", true},
        {"Canvas[2]", false},
        {"Canvas[4294967296]", false},
        {"Canvas[18446744073709551616]", false},
        {"Canvas[99999999999999999999999999]/Go", false},
        {"Canvas[]", false},
        {"Canvas[x]", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine.Find(c.path) != nullptr, c.found) << c.path;
}

}  // namespace
