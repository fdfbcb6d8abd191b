// OneByOne: shows objects in turn when it starts: after StartDelay each one appears for `delay`
// seconds and goes again before the next (or stays, with KeepObjOn).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"

namespace game {

class OneByOne : public hr::Component {
public:
    std::vector<hr::Ref<hr::GameObject>> obj;
    float StartDelay = 0.0f;  // seconds
    float delay = 0.0f;       // seconds each one shows
    bool KeepObjOn = false;

    void Start() override;

private:
    hr::Task ShowInTurn();
};

}  // namespace game
