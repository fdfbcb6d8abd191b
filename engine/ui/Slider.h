// Slider: a value picked on a range (the volume setting).
//
// Value() is `value` kept inside minValue..maxValue (either may be the larger) and rounded when
// wholeNumbers is set; that is what the slider shows. SetValue applies the same rule and raises
// onValueChanged with the new value only when Value() changes; SetValueWithoutNotify is silent.
// Changing the range fields afterwards re-applies the rule on the next read, without raising.
// The optional `fillRect` and `handleRect` are the slider's own pictures: the layout stretches the fill
// from the start of its parent to the value and stands the handle at the value, along the slider's
// longer side. A slider without them is drawn with plain parts.
#pragma once

#include "engine/core/Handle.h"
#include "engine/ui/Selectable.h"

namespace hr {

class Slider : public Selectable {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    float value = 0.0f;
    Signal<float> onValueChanged;
    Signal<> onRelease;          // the finger on it let go: a slider that springs back listens here
    Ref<GameObject> fillRect;    // optional: the filled part of the track, below the slider
    Ref<GameObject> handleRect;  // optional: the knob, below the slider

    float Value() const { return Constrain(value); }
    void SetValue(float newValue);
    void SetValueWithoutNotify(float newValue) { value = Constrain(newValue); }
    // The value as a fraction of the range, 0 at minValue and 1 at maxValue (0 for an empty range).
    float NormalizedValue() const;
    void SetNormalizedValue(float fraction);

private:
    float Constrain(float v) const;
};

}  // namespace hr
