// Image: a sprite on the UI, tinted, optionally only partly shown (progress bars, timers, cooldowns).
//
// `fillAmount` is the shown fraction and is always 0..1: SetFillAmount clamps, and so does loading a
// scene value or writing the field (it is a UnitFloat), so a bar that is fed past full reads exactly 1.
#pragma once

#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/ui/UnitFloat.h"

namespace hr {

// Which way a partly filled image grows; scene files give the number.
enum class FillMethod : int {
    Horizontal = 0,  // from the left edge
    Vertical = 1,    // from the bottom edge
    Radial90 = 2,    // a quarter sweep around a corner
    Radial180 = 3,   // a half sweep around an edge's middle
    Radial360 = 4,   // a full sweep around the centre
};

class Image : public Component {
public:
    const Sprite* sprite = nullptr;  // none: a plain rectangle of `color`
    glm::vec4 color{1.0f};           // RGBA tint 0..1
    UnitFloat fillAmount = 1.0f;     // shown fraction, 0..1
    FillMethod fillMethod = FillMethod::Horizontal;
    bool fillFromEnd = false;     // horizontal and vertical fills grow from the right / top edge instead
    bool preserveAspect = false;  // keep the sprite's proportions inside the rectangle
    bool raycastTarget = true;    // whether taps on it are caught (false lets them through)

    float FillAmount() const { return fillAmount; }
    void SetFillAmount(float amount) { fillAmount = amount; }
};

// Fill methods are checked on load: a number outside 0..4 is reported with its place in the file.
template <>
struct EnumNames<FillMethod> {
    static constexpr const char* kind = "fill method";
    static constexpr const char* names[] = {"horizontal", "vertical", "radial 90", "radial 180",
                                            "radial 360"};
};

}  // namespace hr
