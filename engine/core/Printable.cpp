/*
 * Turns arbitrary bytes into one quoted, escaped line. Quoted walks the input and asks
 * SequenceLength at each position whether valid UTF-8 starts there; the answer decides between a
 * byte escape, a control escape and a plain copy. Backslashes are doubled, so an escape in the
 * output cannot be confused with the same characters in the input.
 */
#include "engine/core/Printable.h"

#include <cstddef>

#include <fmt/format.h>

namespace hr {
namespace {

// The length of the valid UTF-8 sequence starting at `at`, or 0 when the byte there does not start
// one (overlong forms, surrogates and values past U+10FFFF count as invalid).
std::size_t SequenceLength(std::string_view bytes, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    // Bounds for the second byte only; some leads narrow them below, while later bytes take the
    // full 0x80 to 0xbf.
    unsigned char low = 0x80;
    unsigned char high = 0xbf;
    if (lead < 0x80) return 1;
    // 0xc0 and 0xc1 are left out because they could only start overlong forms of ASCII.
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        if (lead == 0xe0) low = 0xa0;   // no overlong forms
        if (lead == 0xed) high = 0x9f;  // no surrogates
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        if (lead == 0xf0) low = 0x90;
        if (lead == 0xf4) high = 0x8f;  // nothing past U+10FFFF
    } else {
        return 0;
    }
    // Must come before the reads below, which would run past the end on a truncated sequence.
    if (at + length > bytes.size()) return 0;
    if (byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(at + i) < 0x80 || byte(at + i) > 0xbf) return 0;
    return length;
}

}  // namespace

std::string Quoted(std::string_view bytes) {
    std::string out = "\"";
    out.reserve(bytes.size() + 2);
    for (std::size_t i = 0; i < bytes.size();) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        const std::size_t length = SequenceLength(bytes, i);
        if (length == 0) {
            out += fmt::format("\\x{:02x}", c);
            // Skips one byte only, so the next is judged afresh: a cut-off e2 82 becomes \xe2\x82.
            ++i;
            continue;
        }
        if (length == 2 && c == 0xc2 && static_cast<unsigned char>(bytes[i + 1]) < 0xa0) {
            // C1 controls, which some terminals obey as escapes.
            out += fmt::format("\\u{:04x}", static_cast<unsigned char>(bytes[i + 1]));
            i += 2;
            continue;
        }
        if (length > 1) {
            out.append(bytes.substr(i, length));
            i += length;
            continue;
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20 || c == 0x7f)
                    out += fmt::format("\\u{:04x}", c);
                else
                    out += static_cast<char>(c);
        }
        ++i;
    }
    out += '"';
    return out;
}

}  // namespace hr
