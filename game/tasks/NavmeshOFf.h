// NavmeshOFf: parks a group of destination walkers behind a fade. When it starts the screen fades; once
// it is dark (0.7 s) each walker stops walking, is switched off with its agent and takes the pose of
// its entry in AI_Position; then the camera sway starts, when one is set.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"
#include "game/activities/NavMeshTest.h"
#include "game/player/CameraLookAt.h"

namespace game {

class NavmeshOFf : public hr::Component {
public:
    std::vector<hr::Ref<NavMeshTest>> meshTest;
    std::vector<hr::Ref<hr::GameObject>> AI_Position;  // one pose per walker, in the same order
    hr::Ref<CameraLookAt> cameraLookAt;                // enabled at the end, when set

    void Start() override;

private:
    hr::Task Park();
};

}  // namespace game
