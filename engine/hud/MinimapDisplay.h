// MinimapDisplay: the map in the corner of the screen. It is centred on the object it follows
// (`target`: the player character, the car while driving) and, with `rotateWithTarget`, turned so that
// the target's heading points up. Map points are metres from the centre times `zoom`: x right, y up;
// the map's rectangle shows `range` of them from its centre to its edge.
#pragma once

#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace hr {

class MinimapMarker;

class MinimapDisplay : public Component {
public:
    Ref<GameObject> target;        // the object followed; without one the map stays at the world origin
    float zoom = 1.0f;             // map units per metre
    bool rotateWithTarget = true;  // turn the map with the target's heading
    float range = 25.0f;           // map units from the centre to the edge of the map's rectangle

    void SetTarget(GameObject* object) { target = object; }
    // The world point at the map's centre.
    glm::vec3 Center() const;
    glm::vec2 ToMap(glm::vec3 world) const;
    // Markers that are shown, in hierarchy order.
    std::vector<MinimapMarker*> Markers() const;

    // {"center": [x, y, z], "markers": [paths of shown markers]}.
    void DumpRuntime(nlohmann::json& out) const override;
};

}  // namespace hr
