// CutSceneCamera: a dolly shot. While `forward` is set the object moves along its forward axis at
// `valueup` m/s of game time; `scenetime` seconds after it starts, it deactivates itself. The other
// direction settings are kept for the scene but not read.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"

namespace game {

class CutSceneCamera : public hr::Component {
public:
    float scenetime = 0.0f;  // seconds until the object deactivates
    bool up = false;
    bool down = false;
    bool back = false;
    bool forward = false;
    float valueup = 0.0f;  // m/s of the forward dolly
    float valuedown = 0.0f;
    float valueback = 0.0f;
    float valueforward = 0.0f;
    hr::Ref<hr::GameObject> MainCamera_;

    void Start() override;
    void Update() override;

private:
    hr::Task EndShot();
};

}  // namespace game
