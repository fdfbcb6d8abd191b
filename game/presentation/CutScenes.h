// CutScenes: the fixed six-second intro of a level. `StartCutScene` (bound in the scene) hides the
// gameplay camera and the player for 6 s while the level's own cameras play, fades, brings both back
// and then shows the popup canvas.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Task.h"

namespace game {

class CutScenes : public hr::Component {
public:
    void StartCutScene();

private:
    hr::Task Play();
};

}  // namespace game
