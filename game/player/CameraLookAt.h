// CameraLookAt: sways its object from side to side along x around targetPoint, moveDistance metres
// each way (a full cycle every 2π / moveSpeed seconds of game time); y and z stay.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace game {

class CameraLookAt : public hr::Component {
public:
    hr::Ref<hr::GameObject> targetPoint;  // the centre of the sway (its x)
    float moveSpeed = 2.0f;               // radians of phase per second
    float moveDistance = 5.0f;            // metres each way

    // Game time when the sway started.
    double StartTime() const { return startTime_; }

    void Start() override;
    void Update() override;

private:
    double startTime_ = 0.0;
};

}  // namespace game
