// Text: a line or block of text shown by the UI (labels, coin counters, dialogue).
//
// It is drawn inside its object's rectangle, wrapped at the rectangle's width and placed by
// `alignment`. Texts let taps through to what lies behind them unless `raycastTarget` is set, so a
// label over a button never swallows its taps. The script runner's `expect text PATH == "..."`
// reads `text`.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/serial/Codec.h"

namespace hr {

// Where the text sits in its rectangle; scene files give the number.
enum class TextAnchor : int {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

class Text : public Component {
public:
    std::string text;
    glm::vec4 color{0.0f, 0.0f, 0.0f, 1.0f};  // RGBA 0..1
    int fontSize = 14;                        // in canvas units
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool raycastTarget = false;  // whether taps on it are caught

    void SetText(std::string value) { text = std::move(value); }
    void SetFontSize(int size) { fontSize = size; }

    // 0 left, 0.5 centre, 1 right; and 0 bottom, 0.5 middle, 1 top.
    glm::vec2 AlignmentFraction() const;
};

template <>
struct EnumNames<TextAnchor> {
    static constexpr const char* kind = "text alignment";
    static constexpr const char* names[] = {"upper left",  "upper center",  "upper right",
                                            "middle left", "middle center", "middle right",
                                            "lower left",  "lower center",  "lower right"};
};

}  // namespace hr
