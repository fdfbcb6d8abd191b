// The run's random numbers: one seeded generator per engine, so a run with the same inputs draws the
// same numbers (the determinism the runner and its dumps rely on). Game code draws through Of(engine).
#pragma once

#include <cstdint>
#include <random>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Engine.h"

namespace hr {

class Random final : public EngineModule {
public:
    static constexpr std::uint32_t kDefaultSeed = 20240601u;

    // The engine's generator, created with the default seed on first use.
    static Random& Of(Engine& engine);

    explicit Random(std::uint32_t seed = kDefaultSeed) { SetSeed(seed); }
    void SetSeed(std::uint32_t seed);

    // An integer in [min, maxExclusive), uniformly; min itself when the range is empty.
    int Range(int min, int maxExclusive);
    // A number in [0, 1).
    float Value();

    // {"seed", "draws"}.
    void Dump(nlohmann::json& out) const override;

private:
    std::mt19937 generator_;
    std::uint32_t seed_ = kDefaultSeed;
    std::uint64_t draws_ = 0;
};

}  // namespace hr
