// setposition: places a group of walkers when it starts, each at the pose of its matching entry in
// Positions, and sets them walking.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace game {

class setposition : public hr::Component {
public:
    std::vector<hr::Ref<hr::GameObject>> Objects;
    std::vector<hr::Ref<hr::GameObject>> Positions;  // one per object, in the same order

    void Start() override;
};

}  // namespace game
