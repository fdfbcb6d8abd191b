// The carry of pick-and-drop tasks: an item eases onto the place that has become its parent.
#pragma once

#include "engine/core/GameObject.h"

namespace game {

// Moves `item` the fraction `t` of the way to `place`'s world position and rotation, both by spherical
// interpolation (the position as a vector about the world origin). Called once a frame with t = frame
// duration × 4, it approaches exponentially and never quite arrives.
void CarryStep(hr::Transform& item, const hr::Transform& place, float t);

}  // namespace game
