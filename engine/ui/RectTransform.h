// RectTransform: where a UI object sits inside its parent's rectangle, in canvas units (see Canvas).
//
// The anchors are fractions of the parent's rectangle (0,0 its bottom-left, 1,1 its top-right). With
// both anchors at one point the object has the size `sizeDelta` and its `pivot` sits `anchoredPosition`
// away from that point; with anchors spread apart it stretches with the parent and `sizeDelta` is what
// it adds to the anchored span (0,0 fills it exactly). The pivot is a fraction of the object's own
// rectangle: the point it is positioned and scaled about. The object's Transform moves it on top of
// the layout (local x, y in canvas units; tweens move this) and its local scale scales it and
// everything below it about the pivot; rotation is not part of the layout. An object without a
// RectTransform fills its parent's rectangle.
//
// How content authors place things (canvas units of a 1920 x 1080 reference):
//   a full-screen panel:   {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
//                           "sizeDelta": [0, 0]}}        (or no RectTransform at all)
//   a centred popup:       {"type": "RectTransform", "fields": {"sizeDelta": [900, 600]}}
//   a bottom-right button: {"type": "RectTransform", "fields": {"anchorMin": [1, 0], "anchorMax": [1, 0],
//                           "pivot": [1, 0], "anchoredPosition": [-40, 40], "sizeDelta": [240, 120]}}
//   a bar along the top:   {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [1, 1],
//                           "pivot": [0.5, 1], "sizeDelta": [0, 120]}}
// Later siblings draw over earlier ones; the screen rectangle of any object comes from UiLayout.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace hr {

// A rectangle by its corners: `min` bottom-left, `max` top-right.
struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 Size() const { return max - min; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    // Edges included, so that neighbouring rectangles leave no gap between them.
    bool Contains(glm::vec2 point) const {
        return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
    }
    bool operator==(const UiRect&) const = default;
};

class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};      // fractions of the parent's rectangle
    glm::vec2 anchorMax{0.5f, 0.5f};      // fractions of the parent's rectangle
    glm::vec2 pivot{0.5f, 0.5f};          // fraction of the object's own rectangle
    glm::vec2 sizeDelta{100.0f, 100.0f};  // canvas units added to the anchored span
    glm::vec2 anchoredPosition{0.0f};     // canvas units from the anchors to the pivot

    void SetAnchoredPosition(glm::vec2 position) { anchoredPosition = position; }
    void SetSizeDelta(glm::vec2 size) { sizeDelta = size; }
    void SetWidth(float width) { sizeDelta.x = width; }
    void SetHeight(float height) { sizeDelta.y = height; }

    // The object's rectangle inside its parent's `parent` rectangle, before its Transform's offset and
    // scale; the corners come out ordered even for a negative size.
    UiRect LayOut(const UiRect& parent) const { return LayOut(parent, anchorMin, anchorMax); }
    // The same with other anchors: a widget places its parts by its value this way (a slider's fill
    // and handle) without writing over what the content set.
    UiRect LayOut(const UiRect& parent, glm::vec2 min, glm::vec2 max) const;
    // The pivot's place in that rectangle.
    glm::vec2 PivotPoint(const UiRect& parent) const { return PivotPoint(parent, anchorMin, anchorMax); }

private:
    glm::vec2 PivotPoint(const UiRect& parent, glm::vec2 min, glm::vec2 max) const;
};

}  // namespace hr
