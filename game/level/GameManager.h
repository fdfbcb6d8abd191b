// The level flow controller of the gameplay scene, reached through its static Instance. It switches
// the HUD and the joystick controls on behalf of level objects, holds the player's run toggle and
// receives the end of a level. The level start, instruction, result popups and camera switching grow
// on this same component; a level scene has exactly one.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/platform/VehicleDrivingControls.h"
#include "engine/serial/Event.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/level/LevelEnbalesDisables.h"

namespace game {

class GameManager : public hr::Component {
public:
    // The controller of the running scene; set when it wakes, missing once it is destroyed.
    static inline hr::Ref<GameManager> Instance;

    // --- settings (scene references), in declared order -------------------------------------------
    hr::Ref<hr::GameObject> player;      // the character currently controlled; reassigned at run time
    hr::Ref<hr::GameObject> car;         // the player's car; tagged "Player" while it is driven
    hr::Ref<hr::GameObject> mainCamera;  // carries the follow camera component MainCamera
    std::vector<hr::Ref<hr::GameObject>> PlayModeGUI;   // the in-level HUD buttons
    std::vector<hr::Ref<hr::GameObject>> CharacterGUI;  // the joystick and character buttons
    hr::Ref<hr::DrivingControls> TorqCanvas;            // the car's on-screen driving controls
    hr::Ref<hr::GameObject> Map;                        // the minimap, shown with the HUD while driving
    hr::Ref<hr::GameObject> PopupCanvas;                // the canvas holding every popup
    // The dialogue box of the level scripts: the box, its text, the next-line and close buttons.
    hr::Ref<hr::GameObject> DialogBox;
    hr::Ref<hr::Text> Dialogtext;
    hr::Ref<hr::GameObject> NextBtn;
    hr::Ref<hr::GameObject> D_OffBtn;
    hr::Ref<hr::Image> coinsBar;  // the coin display; its child text shows the balance

    // --- run-time state other components read ----------------------------------------------------
    // The level being played: the level flow sets it from the saved selection when the level starts;
    // until then it stays 0.
    int currentLevelIndex = 0;
    // The level script of the level being played (on its level root object).
    hr::Ref<LevelEnbalesDisables> levelManager;
    // The run toggle of the player character (PlayerControl.RunFast flips it); false at start.
    bool Run = false;
    // Raised by LevelComplete; the level's success routine (reward, result panel, next level) is
    // started from here by the level flow work.
    hr::Listeners<> levelCompleted;

    // --- operations -----------------------------------------------------------------------------
    // Show / hide the HUD buttons; the minimap too while the car is the one tagged "Player".
    void GuiOn();
    void GuiOff();
    // Show / hide the joystick and character buttons.
    void CharacterControlsOn();
    void CharacterControlsOff();
    // Shows the next line of the level script's dialogue (action points start their talks here).
    void Chatting();
    // Show / hide the coin display.
    void ShowCoins();
    void HideCoins();
    // Enable / disable the follow camera component; the camera object stays active, so callers may
    // place it themselves while the component is off.
    void MainCameraOn();
    void MainCameraOff();
    // Shows the popup canvas and covers a jump with the fader: up, 1 s hold, down.
    void FadeInOut();
    // The level's last link calls this: logs "LevelComplete" and raises levelCompleted, where the
    // success routine of the level flow work hooks in.
    void LevelComplete();

    // The initial heading (degrees) the follow camera takes when it wakes: the level script's
    // CamAngle. Reads 0 until level scripts exist.
    float CurrentCamAngle() const;

    void Awake() override;
    void DumpRuntime(nlohmann::json& out) const override;

private:
    void SetGui(bool active);
    void SetFollowCamera(bool enabled);
};

}  // namespace game
