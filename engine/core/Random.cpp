#include "engine/core/Random.h"

#include <nlohmann/json.hpp>

namespace hr {

Random& Random::Of(Engine& engine) {
    if (auto* random = engine.Module<Random>()) return *random;
    return engine.AddModule<Random>();
}

void Random::SetSeed(std::uint32_t seed) {
    seed_ = seed;
    generator_.seed(seed);
    draws_ = 0;
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Rejection sampling on the generator's own output: the same numbers on every standard library,
    // which the library's distributions do not promise.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    const std::uint64_t limit = (std::uint64_t{1} << 32) / span * span;
    std::uint64_t draw = 0;
    do {
        draw = generator_();
        ++draws_;
    } while (draw >= limit);
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(draw % span));
}

float Random::Value() {
    ++draws_;
    return static_cast<float>(generator_() >> 8) / static_cast<float>(1u << 24);
}

void Random::Dump(nlohmann::json& out) const {
    out["random"] = {{"seed", seed_}, {"draws", draws_}};
}

}  // namespace hr
