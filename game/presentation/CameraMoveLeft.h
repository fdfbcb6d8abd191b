// CameraMoveLeft: the camera swing that orbits to the left (80 degrees a second); see CameraSwing.
#pragma once

#include "game/presentation/CameraSwing.h"

namespace game {

class CameraMoveLeft : public CameraSwing {
public:
    CameraMoveLeft() : CameraSwing(80.0f) {}

protected:
    void OnSwingBack() override { chat = false; }
};

}  // namespace game
