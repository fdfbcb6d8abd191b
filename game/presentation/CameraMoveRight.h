// CameraMoveRight: the camera swing that orbits to the right (80 degrees a second); see CameraSwing.
#pragma once

#include "game/presentation/CameraSwing.h"

namespace game {

class CameraMoveRight : public CameraSwing {
public:
    CameraMoveRight() : CameraSwing(-80.0f) {}
};

}  // namespace game
