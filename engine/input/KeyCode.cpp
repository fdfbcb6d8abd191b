/*
 * Translates between key names and codes in both directions. Letters and digits are computed from
 * their ASCII codes, and the remaining names come from one table that both functions search, so a
 * new special key needs only a constant and a table row.
 */
#include "engine/input/KeyCode.h"

#include <array>
#include <utility>

namespace hr::KeyCode {
namespace {

constexpr std::array<std::pair<std::string_view, int>, 17> kNamed = {{
    {"None", None},
    {"Backspace", Backspace},
    {"Tab", Tab},
    {"Return", Return},
    {"Escape", Escape},
    {"Space", Space},
    {"Delete", Delete},
    {"UpArrow", UpArrow},
    {"DownArrow", DownArrow},
    {"RightArrow", RightArrow},
    {"LeftArrow", LeftArrow},
    {"RightShift", RightShift},
    {"LeftShift", LeftShift},
    {"RightControl", RightControl},
    {"LeftControl", LeftControl},
    {"RightAlt", RightAlt},
    {"LeftAlt", LeftAlt},
}};

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

}  // namespace

std::optional<int> FromName(std::string_view name) {
    if (name.size() == 1) {
        // The character is its own code once lowered: "W" gives 119 and "7" gives 55.
        char c = Lower(name[0]);
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return c;
    }
    // Exactly one digit may follow, so "Alpha7" gives 48 + 7 = 55 while "Alpha12" falls through
    // and is unknown.
    if (name.size() == 6 && SameIgnoringCase(name.substr(0, 5), "alpha") && name[5] >= '0' && name[5] <= '9')
        return Alpha0 + (name[5] - '0');
    for (const auto& [n, code] : kNamed)
        if (SameIgnoringCase(n, name)) return code;
    return std::nullopt;
}

std::string NameOf(int code) {
    // Letters are shown in upper case: 119 - 97 + 65 = 87, which is 'W'.
    if (code >= A && code <= Z) return std::string(1, static_cast<char>(code - A + 'A'));
    if (code >= Alpha0 && code <= Alpha9) return "Alpha" + std::string(1, static_cast<char>(code));
    for (const auto& [n, c] : kNamed)
        if (c == code) return std::string(n);
    return std::to_string(code);
}

}  // namespace hr::KeyCode
