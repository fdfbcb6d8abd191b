/*
 * Computes a rectangle from a parent rectangle, anchors, pivot and size. LayOut first finds the
 * pivot's place through PivotPoint, then spreads the size around it.
 */
#include "engine/ui/RectTransform.h"

#include <glm/common.hpp>

#include "engine/serial/Registry.h"

namespace hr {
namespace {

const TypeRegistration<RectTransform> kRectTransform("RectTransform", [](auto& t) {
    t.Field("anchorMin", &RectTransform::anchorMin);
    t.Field("anchorMax", &RectTransform::anchorMax);
    t.Field("pivot", &RectTransform::pivot);
    t.Field("sizeDelta", &RectTransform::sizeDelta);
    t.Field("anchoredPosition", &RectTransform::anchoredPosition);
    t.Operation("SetWidth", &RectTransform::SetWidth);
    t.Operation("SetHeight", &RectTransform::SetHeight);
});

}  // namespace

glm::vec2 RectTransform::PivotPoint(const UiRect& parent, glm::vec2 min, glm::vec2 max) const {
    glm::vec2 size = parent.Size();
    glm::vec2 lo = parent.min + size * min;
    glm::vec2 hi = parent.min + size * max;
    // Per axis, the pivot also picks the point between the two anchors that the position is
    // measured from.
    return glm::mix(lo, hi, pivot) + anchoredPosition;
}

UiRect RectTransform::LayOut(const UiRect& parent, glm::vec2 min, glm::vec2 max) const {
    glm::vec2 span = parent.Size() * (max - min);
    glm::vec2 size = span + sizeDelta;
    // Parent 1920 x 1080 from (0, 0), both anchors and pivot (1, 0), position (-40, 40), size
    // (240, 120): the pivot lands at (1880, 40), so low is (1640, 40) and high (1880, 160).
    glm::vec2 low = PivotPoint(parent, min, max) - size * pivot;
    glm::vec2 high = low + size;
    return {glm::min(low, high), glm::max(low, high)};
}

}  // namespace hr
