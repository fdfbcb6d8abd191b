// MinimapMarker: an icon on the minimap at its object's position. It shows while its `active` flag
// is set and it is enabled on an active object; the game clears the flag once a place is done with.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"

namespace hr {

class MinimapMarker : public Component {
public:
    const Sprite* icon = nullptr;  // none: the display's default dot
    bool active = true;            // the game's switch for the marker

    bool Shown() const { return active && IsActiveAndEnabled() && !IsDestroyed(); }
    void SetActiveFlag(bool value) { active = value; }

    // {"shown": bool}.
    void DumpRuntime(nlohmann::json& out) const override;
};

}  // namespace hr
