// Jumper: a hurdle of the jump race. An opponent (tagged "OtherPlayers") running into it jumps; the
// player gets the jump hint for 2 s.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace game {

class Jumper : public hr::Component {
public:
    hr::Ref<hr::GameObject> JumpText;  // the hint shown to the player

    // Hides the hint again.
    void textOff();

    void OnTriggerEnter(hr::Collider& other) override;
};

}  // namespace game
