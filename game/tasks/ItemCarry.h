// The carry of pick-and-drop tasks: an item eases onto the place that has become its parent.
#pragma once

#include "engine/core/GameObject.h"

namespace game {

// Moves `item` the fraction `t` of the way to `place`'s world position and rotation, both by spherical
// interpolation (the position as a vector about the world origin). Called once a frame with t = frame
// duration × 4, it approaches exponentially and never quite arrives.
void CarryStep(hr::Transform& item, const hr::Transform& place, float t);

// The animation trigger of a hand gesture: both hands (a tray) before the right before the left, picking
// up ("trayPick", "rightHandPick", "leftHandPick") or putting down ("...Drop"); null with no hand set.
const char* HandTrigger(bool twoHands, bool rightHand, bool leftHand, bool putDown);

}  // namespace game
