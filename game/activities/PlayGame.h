// PlayGame: the trigger zone around the penalty spot. While both the ball and the player are inside
// it shows the kick controls and tells the player whom to pass to; entering it takes the player
// from the follow camera and the HUD to the game's own view.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace game {

class FootBall;

class PlayGame : public hr::Component {
public:
    hr::Ref<hr::GameObject> Controls;  // shown while kicking is possible
    hr::Ref<FootBall> ft;
    bool playerIn = false;
    bool ballIn = false;

    // The instruction for `goals` still needed: the daughter at 5, 3 and 0, the son otherwise.
    static std::string PassTo(int goals);

    void Start() override;
    void Update() override;
    void OnTriggerStay(hr::Collider& other) override;
    void OnTriggerExit(hr::Collider& other) override;
};

}  // namespace game
