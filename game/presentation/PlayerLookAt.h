// PlayerLookAt: marks, on the player character, the point the camera swings aim at (a head-height
// child, usually). It has no behaviour of its own.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace game {

class PlayerLookAt : public hr::Component {
public:
    hr::Ref<hr::GameObject> cameraTarget;
};

}  // namespace game
