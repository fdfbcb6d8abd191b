// InitiateAction: fires its Action event waitTime seconds after it starts, and tags `player` first
// when one is set.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/serial/Event.h"

namespace game {

class InitiateAction : public hr::Component {
public:
    hr::Ref<hr::GameObject> player;  // may be empty
    std::string tag;                 // given to `player`
    float waitTime = 0.0f;           // seconds of game time
    hr::Signal<> Action;

    void OnAction();

    void Start() override;
};

}  // namespace game
