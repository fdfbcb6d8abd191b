// Easing curves of the tween library, by the integer codes scene settings use (0..38).
//
// Every curve maps progress 0..1 to 0 at 0 and 1 at 1, except shake and punch, which swing toward the
// target and settle back to 0 (a jolt that returns). Back and elastic overshoot on the way. Code 0
// (none) is the library's default, linear; the codes 35..38 name loop styles and a curve asset rather
// than curves, and play linear here.
#pragma once

namespace hr {

enum class Ease : int {
    None = 0,
    Linear = 1,
    OutQuad = 2,
    InQuad = 3,
    InOutQuad = 4,
    InCubic = 5,
    OutCubic = 6,
    InOutCubic = 7,
    InQuart = 8,
    OutQuart = 9,
    InOutQuart = 10,
    InQuint = 11,
    OutQuint = 12,
    InOutQuint = 13,
    InSine = 14,
    OutSine = 15,
    InOutSine = 16,
    InExpo = 17,
    OutExpo = 18,
    InOutExpo = 19,
    InCirc = 20,
    OutCirc = 21,
    InOutCirc = 22,
    InBounce = 23,
    OutBounce = 24,
    InOutBounce = 25,
    InBack = 26,
    OutBack = 27,
    InOutBack = 28,
    InElastic = 29,
    OutElastic = 30,
    InOutElastic = 31,
    Spring = 32,
    Shake = 33,
    Punch = 34,
    Once = 35,
    Clamp = 36,
    PingPong = 37,
    AnimationCurve = 38,
};

constexpr int kEaseCodeCount = 39;

// The curve of `code`; an unknown code is reported and plays linear.
Ease EaseFromCode(int code);
// The eased value of progress `t` (clamped to 0..1).
float Evaluate(Ease ease, float t);

}  // namespace hr
