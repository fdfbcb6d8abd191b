// LevelCountdown: a level that must be done in time. When its object starts it shows the countdown
// display `timer`, counts `seconds` down on it and fails the level when it runs out. The level's last
// link stops it by deactivating the display (the countdown's routine stops with its object); a level
// that is already won ignores a late failure anyway.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/level/TimeManager.h"

namespace game {

class LevelCountdown : public hr::Component {
public:
    hr::Ref<TimeManager> timer;  // the countdown display
    int seconds = 30;            // the time allowed

    void Start() override;
};

}  // namespace game
