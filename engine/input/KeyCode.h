// Key codes of the virtual keyboard: letters are their lower-case ASCII codes (W = 119), digits their
// ASCII codes, special keys the codes the touch-controls and desktop drivers agree on (left Shift = 304).
// FromName and NameOf translate for scripts ("key W down") and dumps.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hr {
namespace KeyCode {

inline constexpr int None = 0;
inline constexpr int Backspace = 8;
inline constexpr int Tab = 9;
inline constexpr int Return = 13;
inline constexpr int Escape = 27;
inline constexpr int Space = 32;
inline constexpr int Alpha0 = 48, Alpha1 = 49, Alpha2 = 50, Alpha3 = 51, Alpha4 = 52;
inline constexpr int Alpha5 = 53, Alpha6 = 54, Alpha7 = 55, Alpha8 = 56, Alpha9 = 57;
inline constexpr int A = 97, B = 98, C = 99, D = 100, E = 101, F = 102, G = 103, H = 104, I = 105;
inline constexpr int J = 106, K = 107, L = 108, M = 109, N = 110, O = 111, P = 112, Q = 113, R = 114;
inline constexpr int S = 115, T = 116, U = 117, V = 118, W = 119, X = 120, Y = 121, Z = 122;
inline constexpr int Delete = 127;
inline constexpr int UpArrow = 273, DownArrow = 274, RightArrow = 275, LeftArrow = 276;
inline constexpr int RightShift = 303, LeftShift = 304;
inline constexpr int RightControl = 305, LeftControl = 306;
inline constexpr int RightAlt = 307, LeftAlt = 308;

// "W" or "w", "7" or "Alpha7", "Space", "LeftShift" (any case); nothing for an unknown name.
std::optional<int> FromName(std::string_view name);
// "W", "Alpha7", "LeftShift"; the decimal code for a key without a name.
std::string NameOf(int code);

}  // namespace KeyCode
}  // namespace hr
