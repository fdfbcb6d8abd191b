// DrivingControls: the on-screen driving controls of a car (throttle, brake and steering on the
// "Vertical" and "Horizontal" axes). The game shows and hides them by enabling and disabling this
// component (or its object); while it is not enabled on an active object it gives no input, so the
// vehicle it drives coasts.
#pragma once

#include "engine/core/Component.h"

namespace hr {

class DrivingControls : public Component {
public:
    // -1 (brake / reverse) .. 1 (throttle); 0 while the controls are off.
    float Vertical() const;
    // -1 (left) .. 1 (right); 0 while the controls are off.
    float Horizontal() const;
};

}  // namespace hr
