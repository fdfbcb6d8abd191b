/*
 * Keeps a number within a range whose ends may come in either order, and converts it to and from a
 * fraction. Each path that sets the value through a method ends in Constrain, and Value() applies
 * it again because the fields can be written directly.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/serial/Registry.h"
#include "engine/ui/UnitFloat.h"

namespace hr {
namespace {

const TypeRegistration<Slider> kSlider("Slider", [](TypeBuilder<Slider>& t) {
    t.Base<Selectable>();
    t.Field("minValue", &Slider::minValue);
    t.Field("maxValue", &Slider::maxValue);
    t.Field("wholeNumbers", &Slider::wholeNumbers);
    t.Field("value", &Slider::value);
    t.Field("onValueChanged", &Slider::onValueChanged);
    t.Field("onRelease", &Slider::onRelease);
    t.Field("fillRect", &Slider::fillRect);
    t.Field("handleRect", &Slider::handleRect);
    t.Operation("SetValue", &Slider::SetValue);
    t.Operation("SetValueWithoutNotify", &Slider::SetValueWithoutNotify);
    t.Operation("SetNormalizedValue", &Slider::SetNormalizedValue);
});

}  // namespace

float Slider::Constrain(float v) const {
    // Ordered first: clamping against a reversed range would be undefined.
    float lo = std::min(minValue, maxValue);
    float hi = std::max(minValue, maxValue);
    // NaN would pass through the clamp unchanged, so it becomes the lower bound.
    if (std::isnan(v)) v = lo;
    // Rounding comes before the clamp so that it cannot push the result out of the range.
    if (wholeNumbers) v = std::round(v);
    return std::clamp(v, lo, hi);
}

void Slider::SetValue(float newValue) {
    float before = Value();
    value = Constrain(newValue);
    if (value == before) return;
    Raise(onValueChanged, "onValueChanged", value);
}

float Slider::NormalizedValue() const {
    float range = maxValue - minValue;
    // An empty range would divide by zero.
    if (range == 0.0f) return 0.0f;
    // The signed range makes reversed ends work: from 10 to 0, a value of 2.5 gives -7.5 / -10 =
    // 0.75.
    return UnitFloat::Clamp((Value() - minValue) / range);
}

void Slider::SetNormalizedValue(float fraction) {
    float t = UnitFloat::Clamp(fraction);
    // The inverse on the same reversed range: 0.75 gives 10 - 7.5 = 2.5.
    SetValue(minValue + (maxValue - minValue) * t);
}

}  // namespace hr
