// PlayerRotate: the turning slider of the on-screen slider controls. Held left of centre it turns
// CurrentPlayer left at 50 degrees per second, right of centre to the right; released (abc) it snaps
// back to the centre, 0.5, and turning stops.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace game {

class PlayerRotate : public hr::Component {
public:
    hr::Ref<hr::GameObject> CurrentPlayer;  // the character it turns

    // Release handler of the slider on this object: puts its value back to 0.5.
    void abc();

    void Start() override;
    void Update() override;
};

}  // namespace game
