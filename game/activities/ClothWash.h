// ClothWash: the washing machine chore in one go. The player walking in loses the joystick; the machine
// opens, she loads it (her animation), its lists switch, it closes, and the level is won.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"

namespace game {

class GameManager;

class ClothWash : public hr::Component {
public:
    hr::Ref<GameManager> GM;
    hr::Ref<hr::GameObject> WashingMachine;  // with an animation controller ("Open")
    std::vector<hr::Ref<hr::GameObject>> Enables;
    std::vector<hr::Ref<hr::GameObject>> Disables;
    std::string anim;                // the player's loading state
    hr::Ref<hr::GameObject> Player;  // who walked in

    void OnTriggerEnter(hr::Collider& other) override;

private:
    hr::Task Washing();

    bool washing_ = false;
};

}  // namespace game
