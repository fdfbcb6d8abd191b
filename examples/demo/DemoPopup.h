// DemoPopup: the demo's popup panel. While it is shown with `freezeTime` set, the game's time scale is
// 0 (game time and the routines that wait on it stand still); Close hides it and lets time run again.
#pragma once

#include "engine/core/Component.h"

namespace demo {

class DemoPopup : public hr::Component {
public:
    bool freezeTime = false;

    void Close();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace demo
