// KitchenTask: a timed task at a spot (cooking, serving, a stop on the road). The player walking in
// loses the joystick, may be turned to face the work, plays the task animation (root motion on) and
// may start the level's dialogue; after waitTime the camera-swing, sound and lists of the task apply
// (a car is braked for 2 s first when OnCar), and after LateWaitTime the late lists apply and the
// joystick comes back, unless the dialogue gives it back itself. The trigger stays: each entry runs the
// task again unless its lists switch the spot off.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"

namespace game {

class KitchenTask : public hr::Component {
public:
    std::vector<hr::Ref<hr::GameObject>> EnableObjects;      // after waitTime
    std::vector<hr::Ref<hr::GameObject>> DisableObject;      // after waitTime
    std::vector<hr::Ref<hr::GameObject>> LateEnableObjects;  // after LateWaitTime
    std::vector<hr::Ref<hr::GameObject>> LateDisableObject;  // after LateWaitTime
    bool Dialogue = false;      // start the level's dialogue, which gives the controls back
    std::string TaskAnim;       // optional: the player's state during the task
    bool OnCar = false;         // the player is the car: brake it and take its controls
    float waitTime = 0.0f;      // seconds
    float LateWaitTime = 0.0f;  // seconds
    bool CamMoveLeft = false;
    bool CamMoveRight = false;
    hr::Ref<hr::GameObject> chatPosition;  // optional: the player faces its rotation (wins over rot_object)
    hr::Ref<hr::GameObject> tempPlayer;    // not used
    const hr::AudioClip* ActionSound = nullptr;
    bool rotation = false;  // face rot_object's rotation
    hr::Ref<hr::GameObject> rot_object;

    void Enable();
    void Disable();
    // The late step: the joystick back (unless Dialogue) and LateEnableObjects on.
    void LateEnables();
    // Root motion off and LateDisableObject off.
    void LateDisables();
    // The car's normal driving drag again after the brake.
    void RideAgain();

    void OnTriggerEnter(hr::Collider& other) override;

private:
    hr::Task WaitforTask();

    hr::Ref<hr::GameObject> player_;  // who walked in last
};

}  // namespace game
