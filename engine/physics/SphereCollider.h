// A sphere collider around `center`; scaled by the largest axis of its object's scale.
#pragma once

#include "engine/physics/Collider.h"

namespace hr {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;  // metres, before scaling

    ColliderShape Shape() const override;
};

}  // namespace hr
