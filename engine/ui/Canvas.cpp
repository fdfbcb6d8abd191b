#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/serial/Registry.h"

namespace hr {
namespace {

const TypeRegistration<Canvas> kCanvas("Canvas", [](auto& t) {
    t.Field("sortingOrder", &Canvas::sortingOrder);
    t.Field("renderMode", &Canvas::renderMode);
    t.Field("scaleWithScreenSize", &Canvas::scaleWithScreenSize);
    t.Field("referenceResolution", &Canvas::referenceResolution);
    t.Field("screenMatchMode", &Canvas::screenMatchMode);
    t.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    t.Operation("SetSortingOrder", &Canvas::SetSortingOrder);
});

// Below this a scale is taken as broken (a zero reference or screen) and 1 is used instead.
constexpr float kMinScale = 1e-4f;

}  // namespace

float Canvas::ScaleFactor(glm::vec2 screenSize) const {
    if (!scaleWithScreenSize) return 1.0f;
    glm::vec2 ratio = screenSize / referenceResolution;
    if (!(ratio.x > kMinScale && ratio.y > kMinScale) || !std::isfinite(ratio.x) || !std::isfinite(ratio.y))
        return 1.0f;
    float scale = 1.0f;
    switch (screenMatchMode) {
        case ScreenMatchMode::MatchWidthOrHeight:
            // Blended in log space, so that halfway between a 2x and a 0.5x fit is 1x.
            scale = std::exp2(std::lerp(std::log2(ratio.x), std::log2(ratio.y), float(matchWidthOrHeight)));
            break;
        case ScreenMatchMode::Expand:
            scale = std::min(ratio.x, ratio.y);
            break;
        case ScreenMatchMode::Shrink:
            scale = std::max(ratio.x, ratio.y);
            break;
    }
    return scale;
}

}  // namespace hr
