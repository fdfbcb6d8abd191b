/*
 * Holds a 0..1 position that can be limited to even steps. Reads and writes both pass through
 * Snap, so a later change of numberOfSteps shows in the next Value().
 */
#include "engine/ui/Scrollbar.h"

#include <cmath>

#include "engine/serial/Registry.h"

namespace hr {
namespace {

const TypeRegistration<Scrollbar> kScrollbar("Scrollbar", [](TypeBuilder<Scrollbar>& t) {
    t.Base<Selectable>();
    t.Field("value", &Scrollbar::value);
    t.Field("size", &Scrollbar::size);
    t.Field("numberOfSteps", &Scrollbar::numberOfSteps);
    t.Field("onValueChanged", &Scrollbar::onValueChanged);
    t.Operation("SetValue", &Scrollbar::SetValue);
    t.Operation("SetValueWithoutNotify", &Scrollbar::SetValueWithoutNotify);
    t.Operation("SetSize", &Scrollbar::SetSize);
});

}  // namespace

float Scrollbar::Snap(float v) const {
    float clamped = UnitFloat::Clamp(v);
    // Also guards the division below: one step would give 0 intervals.
    if (numberOfSteps < 2) return clamped;
    float intervals = static_cast<float>(numberOfSteps - 1);
    // With 3 steps there are 2 intervals: 0.6 gives 1.2, rounds to 1 and returns 0.5.
    return std::round(clamped * intervals) / intervals;
}

void Scrollbar::SetValue(float newValue) {
    float before = Value();
    value = Snap(newValue);
    // Compares snapped positions, so a small move within the same step is silent.
    if (Value() == before) return;
    Raise(onValueChanged, "onValueChanged", Value());
}

}  // namespace hr
