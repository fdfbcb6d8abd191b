// Button: a tap target that raises onClick.
//
// onClick carries two kinds of listener: calls bound in the scene, which run first in scene order, and
// listeners added at run time (onClick.AddListener). onClick.RemoveAllListeners() removes only the
// run-time ones. A refused tap (see Selectable) raises nothing. A listener may deactivate or destroy the
// button: the click's remaining listeners still run, and the object goes at the end of the frame.
#pragma once

#include "engine/ui/Selectable.h"

namespace hr {

class Button : public Selectable {
public:
    Signal<> onClick;

    // Raises onClick, unless the tap is refused.
    void Click() override;
};

}  // namespace hr
