// PositionInitializer: puts an object at this spot when it starts, then removes its own object.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace game {

class PositionInitializer : public hr::Component {
public:
    hr::Ref<hr::GameObject> TheObject;

    void Start() override;
};

}  // namespace game
