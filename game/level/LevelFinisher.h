// LevelFinisher: the end of a level's chain. Either it completes the level as soon as it starts, or,
// when the player (on foot or by car) reaches its trigger volume, it hides the HUD, stops the car if
// asked, and completes the level WinDelay seconds later.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Task.h"

namespace game {

class LevelFinisher : public hr::Component {
public:
    float WinDelay = 0.0f;   // seconds of game time from arrival to completion
    bool CarFinish = false;  // the player arrives by car: it brakes to a stop, driving controls off
    bool start = false;  // complete the level as soon as the component starts; its trigger then does nothing

    void Start() override;
    // An entry of the "Player" finishes. A second entry starts a second wait, which the first one's
    // removal of the finisher ends before it completes anything.
    void OnTriggerEnter(hr::Collider& other) override;

private:
    hr::Task Finish();
};

}  // namespace game
