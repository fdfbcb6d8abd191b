// GameManager: the level flow controller of the gameplay scene, reached through its static Instance.
//
// The scene holds every level of every mode as an inactive level root; `gameModes` lists them in the
// same order as the configuration's modes. On start the controller plays the level the saved selection
// names: fades in, activates its root, dresses the teacher and shows the level's instruction frozen at
// time scale 0 until OK (or hands over to the level's opening cutscene). Level objects call it to switch
// the HUD, the joystick, the car controls and the cameras, and to end the level: the success routine
// pays the reward, opens the next level or mode and shows the result panel; the failure routine shows
// the failure panel. It also owns the pause, settings, information and rewarded-video popups.
//
// Components of later work plug in by name, without a change here: the teacher's avatar ("Player",
// operation "ApplyTexturesAndImpleteMent") and the in-level dress purchase on `selectionDress`
// ("DressSelection", "DressVideoBought") are called through the type registry when present.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Singleton.h"
#include "engine/core/Task.h"
#include "engine/serial/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/DrivingControls.h"
#include "game/level/LevelEnbalesDisables.h"

namespace game {

// One level of the gameplay scene: where the player stands at the instruction, the level root (with
// its level script), an optional opening cutscene and the coins paid on success.
struct GameLevel {
    hr::Ref<hr::GameObject> spawnPoint;
    hr::Ref<hr::GameObject> levelObject;
    hr::Ref<hr::GameObject> cutscene;
    int reward = 0;
};

// One mode of the gameplay scene: its levels in level-index order.
struct GameMode {
    std::string modeName;
    std::vector<GameLevel> levels;
};

class GameManager : public hr::Component {
public:
    // The controller of the running scene; set when it wakes, missing once it is destroyed.
    static hr::Ref<GameManager> Instance() { return instance_.Get(); }

    // --- settings, in declared order ---------------------------------------------------------------
    std::vector<GameMode> gameModes;  // parallel to the configuration's modes

    // Characters and vehicles.
    hr::Ref<hr::GameObject> player;  // the character currently controlled; reassigned at run time
    hr::Ref<hr::GameObject> teacher;
    hr::Ref<hr::GameObject> Otherplayer;
    hr::Ref<hr::GameObject> daughter;
    hr::Ref<hr::GameObject> dad;
    hr::Ref<hr::GameObject> son;
    hr::Ref<hr::GameObject> car;  // the player's car; tagged "Player" while it is driven

    // Cameras.
    hr::Ref<hr::GameObject> mainCamera;  // carries the follow camera MainCamera
    hr::Ref<hr::GameObject> carCamera;
    hr::Ref<hr::GameObject> successCamera;  // its tour runs while it is active

    // HUD groups.
    std::vector<hr::Ref<hr::GameObject>> PlayModeGUI;   // the in-level HUD buttons
    std::vector<hr::Ref<hr::GameObject>> CharacterGUI;  // the joystick and character buttons
    std::vector<hr::Ref<hr::GameObject>> CarGUI;        // the driving controls
    hr::Ref<hr::DrivingControls> TorqCanvas;            // the car's controls, enabled while driving
    hr::Ref<hr::GameObject> Map;                        // the minimap, shown with the HUD while driving
    hr::Ref<hr::GameObject> CarInButton;                // shown near the car

    // Popup canvas and panels.
    hr::Ref<hr::GameObject> PopupCanvas;  // holds every popup and the fader
    hr::Ref<hr::GameObject> Instruction;
    hr::Ref<hr::GameObject> OkButton;
    hr::Ref<hr::Text> StatementText;
    hr::Ref<hr::GameObject> Info;
    hr::Ref<hr::Text> InfoText;
    hr::Ref<hr::GameObject> Pause;
    hr::Ref<hr::Text> PauseText;
    hr::Ref<hr::GameObject> Setting;
    hr::Ref<hr::GameObject> Win;
    hr::Ref<hr::GameObject> WinEnd;
    hr::Ref<hr::GameObject> Loose;
    hr::Ref<hr::Button> nextLevel;  // on the result panel; its first child is the onboarding hint
    hr::Ref<hr::Button> skipLevelButton;
    hr::Ref<hr::Button> doubleReward;
    hr::Ref<hr::Text> LevelRewardText;

    // Dialogue widgets of the level script, and the cutscene player's panels.
    hr::Ref<hr::GameObject> DialogBox;
    hr::Ref<hr::Text> Dialogtext;
    hr::Ref<hr::GameObject> NextBtn;
    hr::Ref<hr::GameObject> D_OffBtn;
    hr::Ref<hr::GameObject> cutscenePanel;
    hr::Ref<hr::GameObject> dialoguePanel;

    // Coin display: every Text under coinsBar and scoreText show the balance each frame.
    hr::Ref<hr::Image> coinsBar;
    hr::Ref<hr::Text> scoreText;

    // The rewarded-video message popup; the image on its first child shows the outcome sprite.
    hr::Ref<hr::GameObject> videoWatchedPopup;
    hr::Ref<hr::Text> videoWatchedText;
    hr::Ref<hr::Button> videoWatchedButton;
    const hr::Sprite* videoWatched = nullptr;
    const hr::Sprite* videoNotAvailble = nullptr;
    const hr::Sprite* notEnoughCoins = nullptr;
    const hr::Sprite* rewardObtained = nullptr;
    hr::Ref<hr::GameObject> selectionDress;  // the object with the level's in-level dress purchase

    // --- run-time state other components read ----------------------------------------------------
    int currentModeIndex = 0;                    // the mode being played, from the saved selection at start
    int currentLevelIndex = 0;                   // the level being played, likewise
    GameLevel currentLevelData;                  // the level being played (empty until it starts)
    hr::Ref<LevelEnbalesDisables> levelManager;  // the level script on its root
    bool isGameFinished = false;                 // set by the success routine
    bool Run = false;                            // the player's run toggle (PlayerControl.RunFast flips it)
    // Raised by LevelComplete, before the success routine starts.
    hr::Listeners<> levelCompleted;

    // --- HUD, controls and cameras ----------------------------------------------------------------
    // The HUD buttons; the minimap too while the car is the one tagged "Player".
    void GuiOn();
    void GuiOff();
    void CharacterControlsOn();
    void CharacterControlsOff();
    // The driving controls, the car's controls component and the minimap.
    void CarControlsOn();
    void CarControlsOff();
    void ShowCoins();
    void HideCoins();
    // The follow component on mainCamera (the camera object stays active).
    void MainCameraOn();
    void MainCameraOff();
    // A fade to the overlay, a 1 s hold and back.
    void FadeInOut();
    // The player takes the level's spawn point position, then its rotation.
    void LevelPositions();
    // The teacher becomes the player; the camera follows Otherplayer in mode 0 level 17, else her.
    void PlayerAssign();
    void PlayerMultiplesAssign();
    // Control passes to the daughter, with the camera closer and lower.
    void PlayerDaughter();
    // The car becomes the player: car camera on, minimap on the car, vehicle controller on.
    void GetInCar();

    // --- level start and instruction --------------------------------------------------------------
    void StartLevel();
    void LevelInstructions();
    // The instruction: camera on, 2 s, the popup with the level's statement, 1.5 s, OK and time frozen.
    hr::Task Instructions();
    // OK of the instruction: time runs, the player and the HUD come on, the level's OK objects appear.
    void StartOk();
    // The level script's next dialogue line.
    void Chatting();
    void LevelInfo();
    void InfoOk();

    // --- level end ----------------------------------------------------------------------------------
    void LevelComplete();
    void Success();
    // The success routine; a second start once the level is finished is ignored.
    hr::Task LevelSuccessful();
    void Failed();
    // The failure routine; ignored once the level is won or has already failed.
    hr::Task LevelFailed();

    // --- popup buttons ------------------------------------------------------------------------------
    void PauseMenu();
    void Resume();
    void SettingOpen();
    void SettingClose();
    void Restart();
    void Home();
    // Raises the selected level and goes through the loading screen; a second tap does nothing.
    void NextLevel();
    // For a watched rewarded video, opens what winning would and moves on to the next level.
    void SKipLevel();
    void rateUs();
    void MoreGames();

    // --- rewarded videos and their message popup ------------------------------------------------------
    void VideoWatch();
    void DoubleCoins();
    void DressBuy();
    void HideVideoWatch();
    void VideoWatched();
    void DoubledCoins();
    void DressBought();
    void NotEnoughCoins();
    void VideoNotAvailable();
    // The message popup as the outcome handlers show it, for level pieces with outcomes of their own
    // (the ATM, purchases): outcome sprite, text, and the one run-time handler its button then runs.
    void ShowMessagePopup(const hr::Sprite* sprite, const std::string& text, std::function<void()> then);

    // The initial heading (degrees) the follow camera takes when it wakes: the level script's CamAngle.
    float CurrentCamAngle() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void DumpRuntime(nlohmann::json& out) const override;

private:
    static inline hr::Singleton<GameManager> instance_;
    // The levels of the current mode, or null when the mode index has no entry.
    const GameMode* CurrentMode() const;
    // Whether the level is the furthest open one (F), the mode's last (L), and a next mode is available (N).
    struct Progress {
        bool furthest = false, last = false, nextMode = false;
    };
    Progress LevelProgress() const;
    void LevelRequirement();
    // The player's three movement components on or off.
    void SetPlayerControls(hr::GameObject* character, bool enabled);
    void SetGui(bool active);
    void SetMainCamera(bool enabled);
    // The message popup: outcome sprite, text, and the one handler its button then runs.
    void ShowVideoPopup(const hr::Sprite* sprite, const std::string& text, void (GameManager::*then)());
    // The popup for a coin reward the store refused to keep.
    void CoinsNotSaved();
    // The dress button of the message popup: the level's dress purchase gets the dress, then it closes.
    void HandOverDress();
    // Runs `open` once the advert-loading overlay is done (at once when the run has none).
    void AfterAdPanel(void (GameManager::*open)());
    void ShowPausePanel();
    void ShowSettingPanel();
    void LoadScene(const std::string& name);
    // A rewarded video whose watched outcome runs `watched` on this controller, if it still lives.
    void WatchVideoFor(void (GameManager::*watched)());

    bool failed_ = false;
    int shownCoins_ = -1;  // the balance the coin texts show, so they are rewritten only on change
};

}  // namespace game
