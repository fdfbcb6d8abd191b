// CharacterControls: the in-level popup that picks a control layout. Its buttons open it (hiding the
// HUD), switch on a layout by number (saved under "C_Num") and close it again; each plays the click
// first.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace game {

class GameManager;

// One control layout: the objects that make it up; the first is what ControlsChange switches on.
struct PlayerControls {
    std::vector<hr::Ref<hr::GameObject>> PControl;
};

class CharacterControls : public hr::Component {
public:
    hr::Ref<hr::GameObject> Setting;                   // the popup
    std::vector<hr::Ref<hr::GameObject>> AllControls;  // every control object of the scene
    std::vector<PlayerControls> Controls;              // the layouts, by layout number

    // Opens the popup: activates the controller's popup canvas and hides the HUD.
    void SettingPopUp();
    // Saves the layout number under "C_Num" and activates its first object; a number with no
    // layout (or a layout with no objects) is reported and changes nothing.
    void ControlsChange(int ControlValue);
    // Closes the popup: deactivates the popup canvas and shows the HUD again.
    void ControlsOk();

    void Start() override;

private:
    hr::Ref<GameManager> GM;  // the level flow controller, found when this starts
};

}  // namespace game
