// SplashManager: the launch screen. Fills its bar over `waitTime` seconds of game time, then loads the
// main menu on the frame the bar is full.
//
// On start it also resets the time scale to 1, marks onboarding as finished (every launch does) and
// switches the engine's log output off for the rest of the run.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"

namespace game {

class SplashManager : public hr::Component {
public:
    hr::Ref<hr::Image> fillbar;  // filled horizontally, 0..1
    float waitTime = 3.0f;       // seconds for a full bar; 0 or less fills it at once

    void Start() override;
    void Update() override;

private:
    bool loadRequested_ = false;  // the main menu is asked for once, even if it cannot be loaded
};

}  // namespace game
