// DemoTimer: after `delay` seconds of game time, shows `target` and logs `message` — the demo scene's
// timed routine. Game time stands still while a popup freezes the game, so the wait does too.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"

namespace demo {

class DemoTimer : public hr::Component {
public:
    float delay = 2.0f;  // game seconds
    hr::Ref<hr::GameObject> target;
    std::string message = "demo: the timer fired";

    void Start() override;

private:
    hr::Task ShowLater();
};

}  // namespace demo
