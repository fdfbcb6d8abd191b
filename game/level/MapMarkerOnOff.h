// MapMarkerOnOff: switches minimap markers when it starts — the markers of Enables on, then those of
// Disables off — so a level shows only the places that matter now.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace game {

class MapMarkerOnOff : public hr::Component {
public:
    std::vector<hr::Ref<hr::GameObject>> Enables;   // objects whose marker component is enabled
    std::vector<hr::Ref<hr::GameObject>> Disables;  // objects whose marker component is disabled

    void EnableObjects();
    void DisableObjects();

    void Start() override;
};

}  // namespace game
