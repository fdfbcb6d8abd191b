// IndicatorTarget: marks its object for an off-screen arrow. The arrow is shown while the component
// is enabled on an active object; the game switches it off by disabling the component (a reached
// action point, an answered quiz, a car the player got into). IndicatorSystem computes the arrows.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"

namespace hr {

class IndicatorTarget : public Component {
public:
    // Whether an arrow points to it now.
    bool On() const { return IsActiveAndEnabled() && !IsDestroyed(); }

    // {"on": bool}.
    void DumpRuntime(nlohmann::json& out) const override;
};

}  // namespace hr
