// UiLayout: where the screen-space UI lies on a screen of a given size, and what a tap there hits.
//
// Screen points are pixels from the screen's bottom-left corner, as cameras project them. Live
// screen-space canvases are drawn by `sortingOrder` (hierarchy order on a tie), each depth-first in
// hierarchy order, so later elements lie over earlier ones. Inside a scroll view the content is
// placed by the view's normalized position (when it is larger than the view) and everything below the
// view is cut to the view's rectangle.
//
// A tap goes to the topmost element that catches taps: a live Image or Text with `raycastTarget`, or
// a live Selectable or ScrollRect (a widget catches taps on its own rectangle even without an image),
// outside CanvasGroups that let raycasts through. The nearest widget on that element's object or
// above it takes the tap; an element without one (a popup's backdrop) swallows it, so nothing
// behind a popup can be tapped through it.
#pragma once

#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/RectTransform.h"

namespace hr {

class Canvas;
class Engine;
class GameObject;
class ScrollRect;
class Selectable;

struct UiElement {
    GameObject* object = nullptr;
    const Canvas* canvas = nullptr;  // the screen-space canvas it belongs to
    UiRect rect;                     // screen pixels
    glm::vec2 scale{1.0f};           // screen pixels per canvas unit here (canvas and local scales)
    float alpha = 1.0f;              // what the enclosing CanvasGroups leave visible
    bool blocksRaycasts = true;      // false inside a CanvasGroup that lets taps through
    std::optional<UiRect> clip;      // the scroll views it lies in cut it to this, in screen pixels

    // Whether `point` is on the part of the element that shows.
    bool Shows(glm::vec2 point) const { return rect.Contains(point) && (!clip || clip->Contains(point)); }
};

struct UiHit {
    GameObject* object = nullptr;      // the element that caught the tap; null: it reaches the world
    Selectable* widget = nullptr;      // the widget that takes a tap there (maybe not interactable)
    ScrollRect* scrollRect = nullptr;  // the scroll view a drag from there moves
};

class UiLayout {
public:
    // Every active object under a live screen-space canvas, in draw order.
    static std::vector<UiElement> LayOut(const Engine& engine, glm::vec2 screenSize);
    // The screen rectangle of one object, active or not; none when no screen-space canvas holds it.
    static std::optional<UiRect> ScreenRect(const GameObject& object, glm::vec2 screenSize);
    // What a tap at `point` hits among laid-out elements.
    static UiHit HitTest(const std::vector<UiElement>& elements, glm::vec2 point);
    // The widget a tap at `point` would operate: null when nothing takes it there, or when the widget
    // that takes it refuses taps now (Selectable::CanClick).
    static Selectable* WidgetAt(const Engine& engine, glm::vec2 screenSize, glm::vec2 point);
};

}  // namespace hr
