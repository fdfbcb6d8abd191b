// RaceStarter: the start of the jump race: LetsRun lifts the start line and sends every opponent off.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace game {

class RaceStarter : public hr::Component {
public:
    std::vector<hr::Ref<hr::GameObject>> Opponents;  // each carries a RacerJump
    hr::Ref<hr::GameObject> StartLine;

    void LetsRun();
};

}  // namespace game
