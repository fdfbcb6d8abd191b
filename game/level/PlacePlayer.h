// PlacePlayer: a jump of the player inside a level (covered by a fade). When its object starts, the
// level flow controller's player takes this object's position and then its rotation, the follow
// camera (when it follows her) turns to look the way she now faces, and the component removes itself.
#pragma once

#include "engine/core/Component.h"

namespace game {

class PlacePlayer : public hr::Component {
public:
    void Start() override;
};

}  // namespace game
