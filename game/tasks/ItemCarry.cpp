/*
 * Holds no state of its own: CarryStep starts from the item's current pose, so with a still target
 * and t = 0.25, 75% of the way remains after one call and about 56% after two.
 */
#include "game/tasks/ItemCarry.h"

#include "engine/core/Math.h"

namespace game {

void CarryStep(hr::Transform& item, const hr::Transform& place, float t) {
    item.SetPosition(hr::SlerpVector(item.Position(), place.Position(), t));
    item.SetRotation(hr::SlerpRotation(item.Rotation(), place.Rotation(), t));
}

const char* HandTrigger(bool twoHands, bool rightHand, bool leftHand, bool putDown) {
    if (twoHands) return putDown ? "trayDrop" : "trayPick";
    if (rightHand) return putDown ? "rightHandDrop" : "rightHandPick";
    if (leftHand) return putDown ? "leftHandDrop" : "leftHandPick";
    return nullptr;
}

}  // namespace game
