// RacerJump: an opponent of the jump race. Once the race starts it runs straight ahead along its own
// forward axis at 5 m/s, playing "run_fwd" (at 0.8 speed); the hurdles make it jump.
#pragma once

#include "engine/core/Component.h"

namespace game {

class RacerJump : public hr::Component {
public:
    bool run = false;  // the race is on

    void RaceStarted();

    void Start() override;
    void Update() override;
};

}  // namespace game
