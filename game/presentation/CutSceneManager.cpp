/*
 * Runs a level's intro view: finds the camera by level index and SceneNumber, moves it each frame
 * and times the return to gameplay. Start copies the view's speeds, and Update uses those copies
 * to slow the live ones. SceneOn swaps the cameras and, for a view with StartingScene, schedules
 * StartingCutScene, which starts the fade and schedules StartingSceneFader. That last step swaps
 * the cameras back. Each of them except StartingCutScene gets the view through Current, where null
 * means there is no view to work on.
 */
#include "game/presentation/CutSceneManager.h"

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/serial/Registry.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSteps.h"

namespace game {
namespace {

const hr::TypeRegistration<CameraClass> kCameraClass("CameraClass", [](hr::TypeBuilder<CameraClass>& t) {
    t.Field("Camera_", &CameraClass::Camera_);
    t.Field("Target_", &CameraClass::Target_);
    t.Field("Status", &CameraClass::Status);
    t.Field("StartingScene", &CameraClass::StartingScene);
    t.Field("SceneTime", &CameraClass::SceneTime);
    t.Field("right", &CameraClass::right);
    t.Field("rightSpeed", &CameraClass::rightSpeed);
    t.Field("left", &CameraClass::left);
    t.Field("leftSpeed", &CameraClass::leftSpeed);
    t.Field("up", &CameraClass::up);
    t.Field("upSpeed", &CameraClass::upSpeed);
    t.Field("down", &CameraClass::down);
    t.Field("downSpeed", &CameraClass::downSpeed);
    t.Field("Forward", &CameraClass::Forward);
    t.Field("forwardSpeed", &CameraClass::forwardSpeed);
    t.Field("Back", &CameraClass::Back);
    t.Field("backSpeed", &CameraClass::backSpeed);
});

const hr::TypeRegistration<CameraNumber> kCameraNumber("CameraNumber", [](hr::TypeBuilder<CameraNumber>& t) {
    t.Field("Cam", &CameraNumber::Cam);
});

const hr::TypeRegistration<CutSceneManager> kCutSceneManager(
    "CutSceneManager", [](hr::TypeBuilder<CutSceneManager>& t) {
        t.Field("CamNo", &CutSceneManager::CamNo);
        t.Field("SceneNumber", &CutSceneManager::SceneNumber);
        t.Field("TempCam", &CutSceneManager::TempCam);
        t.Field("downSpeed", &CutSceneManager::downSpeed);
        t.Field("upSpeed", &CutSceneManager::upSpeed);
        t.Field("BackSpeed", &CutSceneManager::BackSpeed);
        t.Field("ForwardSpeed", &CutSceneManager::ForwardSpeed);
        t.Field("RightSpeed", &CutSceneManager::RightSpeed);
        t.Field("LeftSpeed", &CutSceneManager::LeftSpeed);
        t.Operation("SceneOn", &CutSceneManager::SceneOn);
        t.Operation("StartingCutScene", &CutSceneManager::StartingCutScene);
        t.Operation("StartingSceneFader", &CutSceneManager::StartingSceneFader);
        t.Operation("MiddleCutScenes", &CutSceneManager::MiddleCutScenes);
    });

constexpr double kFadeCover = 1.0;  // seconds from the fade's start until the screen is covered

// One drift direction: its flag and speed in the camera, the manager's starting speed, the step in
// the camera's own axes, and whether it moves before its speed falls.
struct Drift {
    // Member pointers let one loop serve all six directions, taking the flag and live speed from
    // the camera and the starting speed from the manager.
    bool CameraClass::*flag;
    float CameraClass::*speed;
    float CutSceneManager::*start;
    glm::vec3 axis;
    // Decides which speed a frame's step uses. With a starting speed of 2, a SceneTime of 4 and a
    // 0.1 s first frame, the fall is 0.05: moving first steps 0.2 m, falling first 0.195 m.
    bool moveFirst;
};

// In the order the drift applies them.
constexpr Drift kDrifts[] = {
    {&CameraClass::down, &CameraClass::downSpeed, &CutSceneManager::downSpeed, {0, -1, 0}, false},
    {&CameraClass::up, &CameraClass::upSpeed, &CutSceneManager::upSpeed, {0, 1, 0}, false},
    {&CameraClass::right, &CameraClass::rightSpeed, &CutSceneManager::RightSpeed, {1, 0, 0}, true},
    {&CameraClass::left, &CameraClass::leftSpeed, &CutSceneManager::LeftSpeed, {-1, 0, 0}, false},
    {&CameraClass::Back, &CameraClass::backSpeed, &CutSceneManager::BackSpeed, {0, 0, -1}, true},
    {&CameraClass::Forward, &CameraClass::forwardSpeed, &CutSceneManager::ForwardSpeed, {0, 0, 1}, false},
};

}  // namespace

std::vector<CameraClass>* CutSceneManager::LevelCameras() {
    GameManager* gm = GameManager::Instance().Get();
    // Without a manager the level is -1, which fails the range check below and gives null.
    const int level = gm ? gm->currentLevelIndex : -1;
    if (level < 0 || level >= static_cast<int>(CamNo.size())) return nullptr;
    return &CamNo[static_cast<std::size_t>(level)].Cam;
}

CameraClass* CutSceneManager::Current() {
    std::vector<CameraClass>* cams = LevelCameras();
    if (cams && SceneNumber >= 0 && SceneNumber < static_cast<int>(cams->size()))
        return &(*cams)[static_cast<std::size_t>(SceneNumber)];
    // Update calls this every frame, so the flag limits the error to one line for the component's
    // life.
    if (!reported_) {
        GameManager* gm = GameManager::Instance().Get();
        hr::Log::Errorf("{}: CutSceneManager has no intro camera {} for level {}", GetGameObject().Path(),
                        SceneNumber, gm ? gm->currentLevelIndex : -1);
        reported_ = true;
    }
    return nullptr;
}

void CutSceneManager::Start() {
    const CameraClass* c = Current();
    if (!c) return;
    // Update lowers the live speeds in place, so the starting values are kept apart. A fall worked
    // out from the live speed would shrink with it, and the drift would no longer slow linearly.
    for (const Drift& d : kDrifts)
        this->*d.start = c->*d.speed;
}

void CutSceneManager::Update() {
    CameraClass* c = Current();
    hr::GameObject* camera = c ? c->Camera_.Get() : nullptr;
    if (!camera) return;
    hr::Transform& pose = camera->GetTransform();
    // Turning comes before the drift, because the steps below run along the camera's own axes and
    // should use this frame's heading.
    if (hr::GameObject* target = c->Target_.Get()) pose.LookAt(target->GetTransform().Position());
    // A view of no length has no time to drift (and its speeds no rate to fall at).
    if (c->SceneTime <= 0.0f) return;
    const float dt = GetEngine().time.deltaTime;
    for (const Drift& d : kDrifts) {
        if (!(c->*d.flag)) continue;
        // A reference, so the lowered speed stays in the camera's entry and the next frame carries
        // on from it.
        float& speed = c->*d.speed;
        // The frame's share of a linear fall: a starting speed of 2 over 4 s loses 0.5 m/s each
        // second.
        const float fall = dt * (this->*d.start / c->SceneTime);
        if (!d.moveFirst) speed -= fall;
        pose.Translate(d.axis * (dt * speed));
        if (d.moveFirst) speed -= fall;
    }
}

void CutSceneManager::SceneOn() {
    // Set before Current reads it, so the level's first view is the one shown.
    SceneNumber = 0;
    CameraClass* c = Current();
    if (!c) return;
    // The intro camera goes on before the gameplay camera goes off below, which avoids a gap with
    // neither active.
    SetObjectActive(c->Camera_, true);
    c->Status = "On";
    // Without StartingScene no timer is set, and the view stays up until the hand-over is called
    // from elsewhere.
    if (c->StartingScene) Invoke([this] { StartingCutScene(); }, c->SceneTime);
    GameManager* gm = GameManager::Instance().Get();
    if (!gm) return;
    // The gameplay camera on screen; with neither on, the last one stays remembered and nothing hides.
    hr::GameObject* gameplay = nullptr;
    // The main camera takes precedence; the car camera counts only when the main one is missing or
    // inactive.
    if (hr::GameObject* main = gm->mainCamera.Get(); main && main->ActiveSelf())
        gameplay = main;
    else if (hr::GameObject* car = gm->carCamera.Get(); car && car->ActiveSelf())
        gameplay = car;
    if (!gameplay) return;
    TempCam = gameplay;
    gameplay->SetActive(false);
}

void CutSceneManager::StartingCutScene() {
    if (GameManager* gm = GameManager::Instance().Get()) gm->FadeInOut();
    // Scheduled even when there is no manager to fade, so the cameras still swap back.
    Invoke([this] { StartingSceneFader(); }, kFadeCover);
}

void CutSceneManager::StartingSceneFader() {
    CameraClass* c = Current();
    if (c) SetObjectActive(c->Camera_, false);
    SetObjectActive(TempCam, true);
    if (GameManager* gm = GameManager::Instance().Get()) {
        // Only the first view of level 0 opens the popup canvas; any other level or view goes to
        // LevelInstructions.
        if (gm->currentLevelIndex != 0 || SceneNumber != 0)
            gm->LevelInstructions();
        else
            SetObjectActive(gm->PopupCanvas, true);
    }
    SetEnabled(false);
    const std::vector<CameraClass>* cams = LevelCameras();
    // Comes last because the steps above still need the current index. It stops at the final
    // entry: with three cameras, 0 becomes 1, 1 becomes 2, and 2 stays.
    if (cams && SceneNumber < static_cast<int>(cams->size()) - 1) ++SceneNumber;
}

}  // namespace game
