// ObectOnByOne: reveals objects one after another when it starts, one every delayBetweenObjects
// seconds of game time; the first appears after one delay, not at once.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"

namespace game {

class ObectOnByOne : public hr::Component {
public:
    std::vector<hr::Ref<hr::GameObject>> objectsToAppear;
    float delayBetweenObjects = 2.0f;  // seconds

    void Start() override;

private:
    hr::Task ShowObjects();
};

}  // namespace game
