// LevelPlaceholder: marks a level root of the gameplay scene that stands in for a level not built yet
// (a short chain of checkpoints to a finisher). It does nothing in play; `homeroom validate` lists every
// marked level as a warning, so no level is a silent gap.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace game {

class LevelPlaceholder : public hr::Component {
public:
    std::string plan;   // what the finished level is to be, from the level plan
    std::string owner;  // who builds it
};

}  // namespace game
