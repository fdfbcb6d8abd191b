/*
 * Turns progress into an eased value. Each family of curves is written once, as an ease-in (bounce
 * as an ease-out), and the other forms are derived from it by mirroring, so a change to one base
 * curve changes its whole family. Evaluate bounds the progress and picks the curve; EaseFromCode
 * turns a stored integer into a value it can take. Nothing here keeps state.
 */
#include "engine/tween/TweenEase.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace hr {
namespace {

constexpr float kPi = 3.14159265358979f;

float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    // Four parabolic hops, each lower than the last; (offset, floor) of each hop after the first.
    if (t < 1.0f / d) return n * t * t;
    const float offset = t < 2.0f / d ? 1.5f : t < 2.5f / d ? 2.25f : 2.625f;
    const float floor = t < 2.0f / d ? 0.75f : t < 2.5f / d ? 0.9375f : 0.984375f;
    // At t = 0.5 the second hop applies: u = 0.5 - 1.5 / 2.75 = -0.045, so the result is 0.016 +
    // 0.75 = 0.766. Neighbouring hops meet at 1, which keeps the curve unbroken.
    const float u = t - offset / d;
    return n * u * u + floor;
}

float InOut(float (*in)(float), float t) {
    return t < 0.5f ? 0.5f * in(2.0f * t) : 1.0f - 0.5f * in(2.0f - 2.0f * t);
}

float Pow(float t, int n) {
    float r = 1.0f;
    for (int i = 0; i < n; ++i)
        r *= t;
    return r;
}

float InQuad(float t) {
    return Pow(t, 2);
}
float InCubic(float t) {
    return Pow(t, 3);
}
float InQuart(float t) {
    return Pow(t, 4);
}
float InQuint(float t) {
    return Pow(t, 5);
}
float InSine(float t) {
    return 1.0f - std::cos(t * kPi * 0.5f);
}
float InExpo(float t) {
    // The power is still 2^-10, about 0.001, at t = 0, so the start is pinned to an exact 0.
    return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f);
}
float InCirc(float t) {
    return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t));
}
float InBounce(float t) {
    return 1.0f - OutBounce(1.0f - t);
}
float InBack(float t) {
    constexpr float s = 1.70158f;
    // Negative until t = s / (s + 1), about 0.63, which is the pull back before the run: t = 0.5
    // gives about -0.088.
    return t * t * ((s + 1.0f) * t - s);
}
float InElastic(float t) {
    // Both ends are pinned, as the formula alone leaves about -0.0005 at t = 0.
    if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
    return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * (2.0f * kPi / 3.0f));
}

// Mirror of an ease-in: the same curve run backwards.
float Out(float (*in)(float), float t) {
    return 1.0f - in(1.0f - t);
}

}  // namespace

Ease EaseFromCode(int code) {
    // The cast needs codes that run from 0 without gaps, so a new curve must also raise
    // kEaseCodeCount.
    if (code < 0 || code >= kEaseCodeCount) {
        Log::Errorf("ease code {} is unknown (0..{}); linear is used", code, kEaseCodeCount - 1);
        return Ease::Linear;
    }
    return static_cast<Ease>(code);
}

float Evaluate(Ease ease, float t) {
    // Infinity counts as 0 here, not as 1, and NaN would pass straight through std::clamp. Spring
    // relies on the bound too: its fractional power of 1 - t is NaN once t exceeds 1.
    t = std::isfinite(t) ? std::clamp(t, 0.0f, 1.0f) : 0.0f;
    switch (ease) {
        case Ease::OutQuad:
            return Out(InQuad, t);
        case Ease::InQuad:
            return InQuad(t);
        case Ease::InOutQuad:
            return InOut(InQuad, t);
        case Ease::InCubic:
            return InCubic(t);
        case Ease::OutCubic:
            return Out(InCubic, t);
        case Ease::InOutCubic:
            return InOut(InCubic, t);
        case Ease::InQuart:
            return InQuart(t);
        case Ease::OutQuart:
            return Out(InQuart, t);
        case Ease::InOutQuart:
            return InOut(InQuart, t);
        case Ease::InQuint:
            return InQuint(t);
        case Ease::OutQuint:
            return Out(InQuint, t);
        case Ease::InOutQuint:
            return InOut(InQuint, t);
        case Ease::InSine:
            return InSine(t);
        case Ease::OutSine:
            return Out(InSine, t);
        case Ease::InOutSine:
            return InOut(InSine, t);
        case Ease::InExpo:
            return InExpo(t);
        case Ease::OutExpo:
            return Out(InExpo, t);
        case Ease::InOutExpo:
            return InOut(InExpo, t);
        case Ease::InCirc:
            return InCirc(t);
        case Ease::OutCirc:
            return Out(InCirc, t);
        case Ease::InOutCirc:
            return InOut(InCirc, t);
        case Ease::InBounce:
            return InBounce(t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return InOut(InBounce, t);
        case Ease::InBack:
            return InBack(t);
        case Ease::OutBack:
            return Out(InBack, t);
        case Ease::InOutBack:
            return InOut(InBack, t);
        case Ease::InElastic:
            return InElastic(t);
        case Ease::OutElastic:
            return Out(InElastic, t);
        case Ease::InOutElastic:
            return InOut(InElastic, t);
        case Ease::Spring:
            // Overshoots, rings a little and settles on 1.
            return (std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(1.0f - t, 2.2f) + t) *
                   (1.0f + 1.2f * (1.0f - t));
        case Ease::Shake:
            // Five full swings under a linear fade; the first peak, at t = 0.05, is 0.95.
            return std::sin(t * kPi * 10.0f) * (1.0f - t);
        case Ease::Punch:
            return std::sin(t * kPi * 4.0f) * (1.0f - t) * (1.0f - t);
        case Ease::None:
        case Ease::Linear:
        case Ease::Once:
        case Ease::Clamp:
        case Ease::PingPong:
        case Ease::AnimationCurve:
            return t;
    }
    return t;
}

}  // namespace hr
