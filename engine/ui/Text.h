// Text: a line or block of text shown by the UI (labels, coin counters, dialogue).
//
// The script runner's `expect text PATH == "..."` reads `text`.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace hr {

class Text : public Component {
public:
    std::string text;
    glm::vec4 color{0.0f, 0.0f, 0.0f, 1.0f};  // RGBA 0..1
    int fontSize = 14;                        // in canvas pixels

    void SetText(std::string value) { text = std::move(value); }
    void SetFontSize(int size) { fontSize = size; }
};

}  // namespace hr
