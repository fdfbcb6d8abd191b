// EyeBlinkSceneScript: a trigger volume that stops the player for a waking-up moment. When the player
// walks in, the joystick goes; 3 s later the next link and the scene's objects switch, and after
// `ExtraDelay` more the late objects switch and the volume removes itself.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"

namespace game {

class EyeBlinkSceneScript : public hr::Component {
public:
    hr::Ref<hr::GameObject> IfNext;  // optional next link
    std::string Statement;           // not read
    float time_ = 0.0f;              // not read
    std::vector<hr::Ref<hr::GameObject>> EnableObjects;
    std::vector<hr::Ref<hr::GameObject>> DisableObject;
    float ExtraDelay = 0.0f;  // seconds between the two switches
    std::vector<hr::Ref<hr::GameObject>> LateEnableObjects;
    std::vector<hr::Ref<hr::GameObject>> LateDisableObjects;

    void OnTriggerEnter(hr::Collider& other) override;

private:
    hr::Task Blink();
};

}  // namespace game
