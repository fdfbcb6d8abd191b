// rotator: spins its object about its own z axis at `speed` degrees per second of game time (the
// washing machine drum).
#pragma once

#include "engine/core/Component.h"

namespace game {

class rotator : public hr::Component {
public:
    float speed = 0.0f;  // degrees per second

    void Update() override;
};

}  // namespace game
