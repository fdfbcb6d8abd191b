// A capsule collider around `center`: a cylinder with hemispherical caps along one local axis.
// `height` is measured end to end, caps included; a height below twice the radius makes a sphere.
#pragma once

#include "engine/physics/Collider.h"

namespace hr {

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;  // metres, before scaling
    float height = 2.0f;  // metres end to end, before scaling
    int direction = 1;    // axis: 0 x, 1 y, 2 z (anything else is reported and read as y)

    ColliderShape Shape() const override;
};

}  // namespace hr
