// Canvas: the root of a group of UI widgets, laid out over the 3D view like a phone screen.
//
// A screen-space canvas covers the whole screen. Its children are placed by their RectTransforms in
// canvas units, and canvas units become screen pixels by the scale factor: with `scaleWithScreenSize`,
// the layout is authored for `referenceResolution` and scaled to the real screen (by default so that the
// whole reference area stays on screen: `Expand`). Canvases with a higher `sortingOrder` are drawn on
// top and take taps first. A canvas inside another canvas lays out and draws as part of its parent; a
// disabled Canvas component hides its subtree. World-space canvases sit in the 3D scene and are not part
// of the screen's layout or taps.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/serial/Codec.h"
#include "engine/ui/UnitFloat.h"

namespace hr {

enum class RenderMode : int {
    ScreenSpaceOverlay = 0,  // over the 3D view, covering the screen
    WorldSpace = 1,          // a flat panel placed in the scene by its transform
};

// How the scale factor follows a screen whose shape differs from the reference resolution.
enum class ScreenMatchMode : int {
    MatchWidthOrHeight = 0,  // blend of fitting the width (0) and the height (1) by `matchWidthOrHeight`
    Expand = 1,              // the whole reference area fits; the canvas grows along the longer side
    Shrink = 2,              // the reference area covers the screen; the canvas shrinks along one side
};

class Canvas : public Component {
public:
    int sortingOrder = 0;  // draw order among canvases; higher is on top
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    bool scaleWithScreenSize = true;            // false: one canvas unit is one screen pixel
    glm::vec2 referenceResolution{1920, 1080};  // the screen the layout is authored for, in pixels
    ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
    UnitFloat matchWidthOrHeight = 0.0f;  // MatchWidthOrHeight only: 0 fits the width, 1 the height

    void SetSortingOrder(int order) { sortingOrder = order; }
    // Screen pixels per canvas unit on a screen of `screenSize` pixels; always above 0.
    float ScaleFactor(glm::vec2 screenSize) const;
};

template <>
struct EnumNames<RenderMode> {
    static constexpr const char* kind = "render mode";
    static constexpr const char* names[] = {"screen space overlay", "world space"};
};

template <>
struct EnumNames<ScreenMatchMode> {
    static constexpr const char* kind = "screen match mode";
    static constexpr const char* names[] = {"match width or height", "expand", "shrink"};
};

}  // namespace hr
