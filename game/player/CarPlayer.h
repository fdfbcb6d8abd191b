// CarPlayer: the player's car in the driving levels (the level flow controller's `car`).
//
// Getting in (EnterCar, from the car-in button): HUD and joystick off, a fade, and at its darkest the
// car takes over (CarEntering): car camera and car controls on, the first drive after install starts
// the driving walkthrough, and the current level's driving destination appears. Getting out (ExitCar,
// from an exit zone that first sets Next, position and joystickOff): the car brakes, a fade, the car is
// parked (CarExiting) with the teacher beside it, and half a second later she walks again (ControlsOn)
// and the level goes on at Next. The car stays tagged "Player" after getting out; its kinematic body
// holds it where it was parked.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace game {

class CarPlayer : public hr::Component {
public:
    // What a level does with the car: where it drives to and what it switches.
    struct Level {
        hr::Ref<hr::GameObject> checkpoint;             // the driving destination, activated on getting in
        std::vector<hr::Ref<hr::GameObject>> onItems;   // activated after getting out
        std::vector<hr::Ref<hr::GameObject>> offItems;  // deactivated on getting in
    };
    struct Mode {
        std::string modeName;
        std::vector<Level> levels;  // by level index
    };

    hr::Ref<hr::GameObject> SitPlayer;    // the driver shown in the seat; its indicator leads to the car
    hr::Ref<hr::GameObject> OutPosition;  // where the teacher stands after getting out
    hr::Ref<hr::GameObject> temp;         // optional: activated after getting in
    std::vector<Mode> modes;              // by mode index
    // Set by the exit zone before getting out.
    hr::Ref<hr::GameObject> Next;      // activated once she walks again
    hr::Ref<hr::GameObject> position;  // where the car is parked; unset: where it stopped
    bool joystickOff = false;          // keep the walking controls hidden after getting out

    // The car-in button: HUD and joystick off, the map on, a fade; the car takes over 1 s later.
    void EnterCar();
    void CarEntering();
    // Deactivates the current level's offItems.
    void Disable();
    // From an exit zone: the car brakes, a fade; it is parked 1 s later.
    void ExitCar();
    void CarExiting();
    // She walks again: main camera back, the level's onItems, car controls off, Next.
    void ControlsOn();
    // Activates the current level's onItems.
    void Enable();

    // {"entering"}.
    void DumpRuntime(nlohmann::json& out) const override;

private:
    // The record of the level being played, or null (reported) when `modes` has none for it.
    const Level* CurrentLevel() const;

    bool entering_ = false;  // between EnterCar and CarEntering: a second tap during the fade is ignored
};

}  // namespace game
