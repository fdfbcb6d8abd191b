// GetChair: a seat of musical chairs, a trigger volume. The first walker of the game (the player's
// character, tagged "Player", or a pupil, "OtherPlayers") to enter takes it: the seat stops noticing
// anyone, and 0.1 s later the walker halts, is put on the seat and sits.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"

namespace game {

class GetChair : public hr::Component {
public:
    bool filled = false;
    hr::Ref<hr::GameObject> temp;  // the walker that took the seat

    void OnTriggerEnter(hr::Collider& other) override;

private:
    hr::Task SitDown();
};

}  // namespace game
