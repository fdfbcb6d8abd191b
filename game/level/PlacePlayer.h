// PlacePlayer: a jump of the player inside a level (covered by a fade). When its object starts, the
// level flow controller's player takes this object's position and then its rotation; the component
// then removes itself.
#pragma once

#include "engine/core/Component.h"

namespace game {

class PlacePlayer : public hr::Component {
public:
    void Start() override;
};

}  // namespace game
