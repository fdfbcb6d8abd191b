// PerformAnimStart: a character that starts in a given animation state (a pupil reading, a cook
// stirring): its own animation controller plays UseAnim when the component starts.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace game {

class PerformAnimStart : public hr::Component {
public:
    std::string UseAnim;

    void Start() override;
};

}  // namespace game
