// Scrollbar: the handle position of a scrollable list, 0..1 (0 = start), with the handle's size.
//
// With numberOfSteps of 2 or more the value snaps to that many evenly spaced positions. SetValue clamps
// (and snaps) and raises onValueChanged only when Value() changes; SetValueWithoutNotify is silent.
// A ScrollRect that names this scrollbar follows it and drives it.
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UnitFloat.h"

namespace hr {

class Scrollbar : public Selectable {
public:
    UnitFloat value = 0.0f;  // handle position, 0..1
    UnitFloat size = 0.2f;   // handle length as a fraction of the bar, 0..1
    int numberOfSteps = 0;   // 0 or 1: continuous
    Signal<float> onValueChanged;

    float Value() const { return Snap(value); }
    void SetValue(float newValue);
    void SetValueWithoutNotify(float newValue) { value = Snap(newValue); }
    void SetSize(float newSize) { size = newSize; }

private:
    float Snap(float v) const;
};

}  // namespace hr
