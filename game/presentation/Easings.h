// Easings: the travel curves of the cutscene player. Each maps progress p (0..1) to 0..1; p outside
// 0..1 follows the same formula, the callers clamp.
#pragma once

namespace game {

class Easings {
public:
    enum class EaseType : int { Linear = 0, CubicEaseInOut = 1 };

    static constexpr float PI = 3.1415927f;
    static constexpr float HALFPI = 1.5707964f;

    Easings() = delete;

    static float Interpolate(float p, EaseType function);
    static float Linear(float p);
    // 4p³ in the first half, ½(2p − 2)³ + 1 in the second: slow at both ends.
    static float CubicEaseInOut(float p);
};

}  // namespace game

namespace hr {
template <class E>
struct EnumNames;
template <>
struct EnumNames<game::Easings::EaseType> {
    static constexpr const char* kind = "ease type";
    static constexpr const char* names[] = {"Linear", "CubicEaseInOut"};
};
}  // namespace hr
