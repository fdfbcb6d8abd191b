// FadeControl: a level link that hides a jump behind the fader. When it starts it fades (in and out,
// or only out), switches its level objects, optionally moves the main camera and hides the player's
// body, waits, then activates the next link, hands the controls back and removes itself.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"

namespace game {

class FadeControl : public hr::Component {
public:
    hr::Ref<hr::GameObject> nextCheckpoint;  // activated at the end
    bool joyStickoff = false;                // leave the joystick controls off at the end
    float waitTime = 0.0f;                   // seconds between the switch and the end
    bool fadeOut = false;                    // a plain fade-out instead of the fade in and out
    hr::Ref<hr::GameObject> cameraPosition;  // optional: the main camera takes its pose
    bool playerHide = false;                 // hide the player's body meshes (all children but the last)
    bool playerShow = false;                 // show them again at the end
    std::vector<hr::Ref<hr::GameObject>> itemsToEnable;
    std::vector<hr::Ref<hr::GameObject>> itemsToDisable;

    // Activates itemsToEnable, then deactivates itemsToDisable.
    void EnableDisable();

    void Start() override;

private:
    hr::Task Run();
    // Enables or disables the skinned mesh of every child of the player but the last.
    void SetPlayerBody(bool shown);
};

}  // namespace game
