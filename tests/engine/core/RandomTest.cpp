/*
 * Checks that seeded draws are repeatable, both for two generators with one seed and for the
 * generators of two fresh engines.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"

namespace {

TEST(RandomTest, DrawsRepeatForTheSameSeedAndStayInTheirRange) {
    hr::Random a(7), b(7);
    std::vector<int> first, second;
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        first.push_back(a.Range(-2, 3));
        second.push_back(b.Range(-2, 3));
        seen.insert(first.back());
    }
    EXPECT_EQ(first, second);
    // The upper bound is exclusive: Range(-2, 3) yields five values and 3 is not among them.
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
    EXPECT_EQ(a.Range(4, 4), 4) << "an empty range gives its start";
    EXPECT_EQ(a.Range(4, 1), 4);
    const float v = a.Value();
    EXPECT_GE(v, 0.0f);
    EXPECT_LT(v, 1.0f);
    a.SetSeed(7);
    // The generator has drawn many times by now, so matching first[0] needs the seed to reset its
    // state.
    EXPECT_EQ(a.Range(-2, 3), first[0]) << "re-seeding starts the sequence again";
}

TEST(RandomTest, EveryEngineStartsFromTheSameSeed) {
    std::vector<int> runs[2];
    for (auto& run : runs) {
        hr::Engine engine;
        for (int i = 0; i < 20; ++i)
            run.push_back(hr::Random::Of(engine).Range(0, 1000));
    }
    EXPECT_EQ(runs[0], runs[1]);
}

}  // namespace
