// PlayerControl: the walking slider of the on-screen slider controls. After all updates it drives
// CurrentPlayer's animation controller from the slider on its own object (below 0.5 walks back,
// above walks or, with the controller's Run toggle, runs) and from the W and S keys.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace game {

class PlayerControl : public hr::Component {
public:
    hr::Ref<hr::GameObject> CurrentPlayer;  // the character whose animation controller it drives

    // While set, PlayerControl and MoveMouse ignore input. One flag for the whole run.
    static inline bool stopControls = false;

    // Run button: flips the level flow controller's Run toggle.
    void RunFast();

    void Start() override;
    void LateUpdate() override;
};

}  // namespace game
