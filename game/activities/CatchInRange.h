// CatchInRange: the seeker's sight in hide and seek: the player walking into it was seen, and the level
// is lost.
#pragma once

#include "engine/core/Component.h"

namespace game {

class CatchInRange : public hr::Component {
public:
    void OnTriggerEnter(hr::Collider& other) override;
};

}  // namespace game
