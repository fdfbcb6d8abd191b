/*
 * Computes eased progress from plain formulas without state; an EaseType other than CubicEaseInOut
 * is treated as linear.
 */
#include "game/presentation/Easings.h"

namespace game {

float Easings::Interpolate(float p, EaseType function) {
    return function == EaseType::CubicEaseInOut ? CubicEaseInOut(p) : Linear(p);
}

float Easings::Linear(float p) {
    return p;
}

float Easings::CubicEaseInOut(float p) {
    // p = 0.25 gives 0.0625 here; p = 0.75 gives f = -0.5 and 0.9375 below. Both formulas meet at
    // 0.5.
    if (p < 0.5f) return 4.0f * p * p * p;
    const float f = 2.0f * p - 2.0f;
    return 0.5f * f * f * f + 1.0f;
}

}  // namespace game
