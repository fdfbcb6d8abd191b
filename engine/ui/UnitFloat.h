// UnitFloat: a setting that always holds a value in 0..1 (fill amounts, alphas, scroll positions).
//
// Every write clamps, whether it comes from a scene file, a copy or code, so no reader ever sees a value
// out of range. NaN reads as 0. It converts to and from float, so `image.fillAmount += 0.1f` just works.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/serial/Codec.h"

namespace hr {

class UnitFloat {
public:
    constexpr UnitFloat(float value = 0.0f) : value_(Clamp(value)) {}
    constexpr operator float() const { return value_; }

    // 0..1; the comparisons are written so that NaN falls through to 0.
    static constexpr float Clamp(float value) { return value >= 1.0f ? 1.0f : (value > 0.0f ? value : 0.0f); }

private:
    float value_;
};

// Read as any number and clamped: an out-of-range scene value is brought into range, not refused.
template <>
struct Codec<UnitFloat> {
    static std::string Kind() { return "float 0..1"; }
    static void Read(const nlohmann::json& v, UnitFloat& out, ReadContext& ctx) {
        if (!v.is_number()) return ctx.Error("expected a number from 0 to 1");
        out = v.get<float>();
    }
    static nlohmann::json Write(UnitFloat value, WriteContext&) { return static_cast<float>(value); }
};

}  // namespace hr
