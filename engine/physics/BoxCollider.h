// A box collider: an oriented box around `center`, turned and scaled with its object. Static boxes are
// also what the navigation mesh is built from (their top faces are walkable ground).
#pragma once

#include "engine/physics/Collider.h"

namespace hr {

class BoxCollider : public Collider {
public:
    glm::vec3 size{1.0f};  // full extents along the local axes (metres, before scaling)

    ColliderShape Shape() const override;
};

}  // namespace hr
