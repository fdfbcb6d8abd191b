/*
 * Registers the text component and turns its alignment number into fractions of the rectangle.
 */
#include "engine/ui/Text.h"

#include "engine/serial/Registry.h"

namespace hr {
namespace {

const TypeRegistration<Text> kText("Text", [](auto& t) {
    t.Field("text", &Text::text);
    t.Field("color", &Text::color);
    t.Field("fontSize", &Text::fontSize);
    t.Field("alignment", &Text::alignment);
    t.Field("raycastTarget", &Text::raycastTarget);
    t.Operation("SetText", &Text::SetText);
    t.Operation("SetFontSize", &Text::SetFontSize);
});

}  // namespace

glm::vec2 Text::AlignmentFraction() const {
    int index = static_cast<int>(alignment);
    // A number outside the enum falls back to the centre.
    if (index < 0 || index > 8) index = static_cast<int>(TextAnchor::MiddleCenter);
    // Rows of three run from the top: 5 gives column 2 and row 1, so (1, 0.5).
    return {0.5f * static_cast<float>(index % 3), 1.0f - 0.5f * static_cast<float>(index / 3)};
}

}  // namespace hr
