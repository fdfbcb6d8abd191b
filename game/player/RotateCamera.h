// RotateCamera: the level-end turntable shot. It circles the target at 12 degrees per second for
// CutsceneTime seconds (game time), switching object lists at its start and end, then completes the
// level and deactivates its own object.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace game {

class RotateCamera : public hr::Component {
public:
    hr::Ref<hr::GameObject> target;  // what the camera circles
    float CutsceneTime = 0.0f;       // seconds of game time before the shot ends
    std::vector<hr::Ref<hr::GameObject>> OnStartEnable, OnStartDisable;
    std::vector<hr::Ref<hr::GameObject>> OnEndEnable, OnEndDisable;

    // Activates OnStartEnable, deactivates OnStartDisable.
    void EnableStart();
    // Activates OnEndEnable, deactivates OnEndDisable.
    void EnableLast();
    // Ends the shot: EnableLast, the level flow controller's LevelComplete, own object off.
    void DesableCutscene();

    // The target's position when the shot started.
    glm::vec3 Point() const { return point_; }

    void Start() override;
    void Update() override;

private:
    glm::vec3 point_{0.0f};
};

}  // namespace game
