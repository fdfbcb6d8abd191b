// ObjectOff: a timed exit for its own object: `timer` seconds after it is enabled the object is
// destroyed (DestroyObj) or switched off (Off, ready to time out again at its next activation).
#pragma once

#include "engine/core/Component.h"

namespace game {

class ObjectOff : public hr::Component {
public:
    bool DestroyObj = false;
    bool Off = false;
    bool Stop = false;   // the exit is scheduled
    float timer = 0.0f;  // seconds

    void OffDestroyOrOff();

    void Update() override;
};

}  // namespace game
