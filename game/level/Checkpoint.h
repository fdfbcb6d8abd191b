// Checkpoint: the plain link of a level's chain, a trigger volume the player walks (or drives) into.
// Reaching it removes it, activates the next link and switches a few objects.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace game {

class Checkpoint : public hr::Component {
public:
    hr::Ref<hr::GameObject> nextCheckpoint;              // activated when reached; required unless NoPoint
    bool NoPoint = false;                                // leave nextCheckpoint alone
    bool carCheckpoint = false;                          // a checkpoint on the road: plays the pick sound
    std::vector<hr::Ref<hr::GameObject>> EnableObjects;  // activated when reached
    std::vector<hr::Ref<hr::GameObject>> DisableObject;  // deactivated when reached, after them

    void Enable();   // activates EnableObjects
    void Disable();  // deactivates DisableObject

    // Only the object tagged "Player" (the character, or the car while driven) reaches it.
    void OnTriggerEnter(hr::Collider& other) override;
};

}  // namespace game
