// The inputs the fuzz targets take, as plain functions: the libFuzzer programs in fuzz/ call them on
// the inputs the fuzzer makes, and the test suite replays the seed corpus and a fixed set of seeded
// mutations through them, so a regression shows in an ordinary build without libFuzzer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace hr::fuzz {

// One file's bytes as the scene and as a prefab of a scratch content folder (with the shipped
// assets), validated; and as a scene beside the shipped prefabs, built and dumped.
void RunContentInput(std::string_view data);
// One file's bytes as a scenario script: parsed, then run on a small fixture scene for at most a
// second of game time, with no command that writes files.
void RunScriptInput(std::string_view data);

// The seed corpus: the shipped scenes and prefabs (content) or the scenario scripts, then what the
// fuzzers found, kept in tests/fuzz/corpus/<kind>.
std::vector<std::filesystem::path> ContentSeeds();
std::vector<std::filesystem::path> ScriptSeeds();

// A deterministic mutation of `seed`: byte flips, cuts, repeats and JSON-minded insertions.
std::string Mutate(std::string_view seed, std::uint64_t key);

}  // namespace hr::fuzz
