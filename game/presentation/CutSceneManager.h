// CutSceneManager: a level's opening drift. `SceneOn` (bound in the scene) hides the gameplay camera
// and shows the level's intro camera, which turns to its target and drifts along the directions its
// flags name, each speed falling linearly to rest over the view's `SceneTime`; after that the screen
// fades, the gameplay camera comes back and the level flow controller shows the instruction. The
// manager then disables itself and moves on to the level's next intro camera for a later call.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace game {

// One intro camera of a level.
struct CameraClass {
    hr::Ref<hr::GameObject> Camera_;
    hr::Ref<hr::GameObject> Target_;  // looked at every frame
    std::string Status = "Off";       // "On" once shown
    bool StartingScene = false;       // hands over to the instruction after SceneTime
    float SceneTime = 0.0f;           // seconds of game time the drift lasts
    // Drift directions (the camera's own axes) and their speeds in m/s, falling to 0 over SceneTime.
    bool right = false;
    float rightSpeed = 0.0f;
    bool left = false;
    float leftSpeed = 0.0f;
    bool up = false;
    float upSpeed = 0.0f;
    bool down = false;
    float downSpeed = 0.0f;
    bool Forward = false;
    float forwardSpeed = 0.0f;
    bool Back = false;
    float backSpeed = 0.0f;
};

// The intro cameras of one level.
struct CameraNumber {
    std::vector<CameraClass> Cam;
};

class CutSceneManager : public hr::Component {
public:
    std::vector<CameraNumber> CamNo;  // indexed by level index
    int SceneNumber = 0;              // the intro camera of the level in use
    hr::Ref<hr::GameObject> TempCam;  // the gameplay camera hidden during the intro
    // The starting speeds of the camera in use, copied when the component starts.
    float downSpeed = 0.0f;
    float upSpeed = 0.0f;
    float BackSpeed = 0.0f;
    float ForwardSpeed = 0.0f;
    float RightSpeed = 0.0f;
    float LeftSpeed = 0.0f;

    // Shows the level's first intro camera in place of the gameplay camera.
    void SceneOn();
    // The fade out of the intro; StartingSceneFader follows 1 s later, under the fade.
    void StartingCutScene();
    // Back to the gameplay camera, and on to the instruction.
    void StartingSceneFader();
    void MiddleCutScenes() {}

    void Start() override;
    void Update() override;

private:
    // The intro cameras of the level being played; null when the list has no entry for it.
    std::vector<CameraClass>* LevelCameras();
    // The intro camera in use for the level being played; null when the lists have none (reported).
    CameraClass* Current();

    bool reported_ = false;
};

}  // namespace game
