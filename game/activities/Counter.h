// Counter: a stopwatch on the screen: from 0 it counts game time and shows the whole seconds.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

namespace game {

class Counter : public hr::Component {
public:
    float timer = 0.0f;  // seconds so far
    hr::Ref<hr::Text> abc;

    void Update() override;
};

}  // namespace game
