// CutSceneSkip: lets the player skip the current level's opening cutscene with skipButton.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"

namespace game {

class CutSceneSkip : public hr::Component {
public:
    hr::Ref<hr::Button> skipButton;

    // Stops the Cutscene on the cutscene object of the level being played, if it has one.
    void skipCut();

    void Start() override;
};

}  // namespace game
