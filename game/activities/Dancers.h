// Dancers: a background dancer. 4 s after it starts, and every 4 s after that, it changes to a dance
// drawn at random, with equal chances, from Anims.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace game {

class Dancers : public hr::Component {
public:
    static constexpr double kInterval = 4.0;  // seconds between changes

    std::vector<std::string> Anims;  // the dances' states

    // Plays one dance drawn at random on the dancer's animation controller.
    void ChangeDacne();

    void Start() override;

private:
    // A delayed call, like the repeat itself: it runs on while the dancer is hidden.
    void ScheduleChange();
};

}  // namespace game
