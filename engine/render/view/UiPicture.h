// UiPicture: the shapes the screen-space UI is drawn with that are worked out rather than laid out:
// the visible part of a partly filled image, and text broken into lines.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace hr {

// A star-shaped polygon as a triangle fan: every triangle is (centre, points[i], points[i + 1]).
struct FillFan {
    glm::vec2 centre{0.0f};
    std::vector<glm::vec2> points;
};

// The part of `rect` an image filled to `amount` (0..1) by `method` shows. Horizontal grows from the
// left edge, vertical from the bottom, radial 90 sweeps from the top edge round the bottom-left
// corner, radial 180 from the left round the bottom edge's middle, radial 360 clockwise from the
// top round the centre. Nothing (no points) at 0. With `fromEnd` horizontal grows from the right edge
// and vertical from the top (an upper eyelid closing); the radial sweeps do not change.
FillFan FillShape(const UiRect& rect, FillMethod method, float amount, bool fromEnd = false);
// The ellipse inscribed in `rect` (a round stick or knob), as a closed fan of `segments` sides.
FillFan EllipseShape(const UiRect& rect, int segments = 40);
// A triangle `size` pixels long whose tip is at `tip`, pointing `degrees` counter-clockwise from
// screen right (an arrow head).
FillFan ArrowShape(glm::vec2 tip, float degrees, float size);

// `text` in lines no wider than `width` (by `measure`), broken at spaces where it can be and at
// explicit line breaks; a word wider than the line stands alone on its line.
std::vector<std::string> WrapText(std::string_view text, float width,
                                  const std::function<float(std::string_view)>& measure);

}  // namespace hr
