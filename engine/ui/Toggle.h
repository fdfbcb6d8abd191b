// Toggle: an on/off switch (music and sound settings, options).
//
// onValueChanged is raised with the new state only when the state really changes, whether by a tap
// (Click flips it, if the tap is taken) or by SetIsOn; SetIsOnWithoutNotify changes it silently.
// Writing `isOn` directly is silent too. The optional `graphic` (the check mark, below the toggle) shows
// only while the toggle is on; a toggle without one is drawn with a plain box.
#pragma once

#include "engine/core/Handle.h"
#include "engine/ui/Selectable.h"

namespace hr {

class Toggle : public Selectable {
public:
    bool isOn = false;
    Signal<bool> onValueChanged;
    Ref<GameObject> graphic;  // optional: shown while on

    bool IsOn() const { return isOn; }
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value) { isOn = value; }
    // Flips the state, unless the tap is refused.
    void Click() override;
};

}  // namespace hr
