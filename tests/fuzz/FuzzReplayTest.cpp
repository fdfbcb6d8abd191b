// The fuzz targets' regression guard: every seed and what the fuzzers found, then a fixed set of
// mutations of each, run through the same entry points as the libFuzzer programs. A crash, a hang or a
// sanitizer report fails the suite; nothing here checks a result.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/fuzz/FuzzTargets.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Per seed: the seed itself and this many mutations of it, each with its own fixed key.
constexpr std::uint64_t kMutationsPerSeed = 12;

void Replay(const std::vector<fs::path>& seeds, void (*run)(std::string_view)) {
    ASSERT_FALSE(seeds.empty());
    std::uint64_t key = 1;
    for (const fs::path& seed : seeds) {
        std::string text = ReadAll(seed);
        SCOPED_TRACE(seed.string());
        run(text);
        for (std::uint64_t i = 0; i < kMutationsPerSeed; ++i)
            run(hr::fuzz::Mutate(text, key++));
    }
}

TEST(FuzzReplay, ContentSeedsAndTheirMutationsLoadWithoutFault) {
    Replay(hr::fuzz::ContentSeeds(), hr::fuzz::RunContentInput);
}

TEST(FuzzReplay, ScriptSeedsAndTheirMutationsRunWithoutFault) {
    Replay(hr::fuzz::ScriptSeeds(), hr::fuzz::RunScriptInput);
}

}  // namespace
