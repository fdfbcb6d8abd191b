// CarEnter: the trigger volume beside the car's door. While the player stands in it the level flow
// controller's car-in button is shown and gets into this car; stepping out hides the button and takes
// its run-time handlers away, so a tap where it was does nothing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

class CarPlayer;

class CarEnter : public hr::Component {
public:
    void Start() override;
    void OnTriggerEnter(hr::Collider& other) override;
    void OnTriggerExit(hr::Collider& other) override;

private:
    hr::Ref<CarPlayer> car_;  // found among the parents
};

}  // namespace game
