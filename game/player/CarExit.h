// CarExit: a trigger volume at a driving destination. When the driven car (tagged "Player") enters
// it, it tells the car where to go on (Next), where to park (position) and whether the joystick stays
// hidden, starts getting out, places the main camera if asked, and removes itself. The teacher walking
// into it on foot does nothing: only a car can get out.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace game {

class CarExit : public hr::Component {
public:
    hr::Ref<hr::GameObject> Next;            // copied to the car when set
    hr::Ref<hr::GameObject> position;        // copied to the car when set: where it is parked
    bool joystickOff = false;                // copied to the car when set
    hr::Ref<hr::GameObject> cameraPosition;  // optional: the main camera is put there, follow off
    bool MainCamera = false;                 // switch the main camera's follow back on

    void OnTriggerEnter(hr::Collider& other) override;
};

}  // namespace game
