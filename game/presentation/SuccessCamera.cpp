/*
 * Moves the camera through the list of views that belongs to the game manager's current mode and
 * level. Start resets the saved view counter and sets the opening pose. From then on Update looks
 * up the current view, moves the camera, turns it to the target and lowers the speed, and raises
 * the counter once the speed is used up. The counter is kept in SavedData, so SetDirection and
 * Update agree on the current view through Tour and CurrentView; when either lookup fails, both
 * leave the camera alone.
 */
#include "game/presentation/SuccessCamera.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/serial/Registry.h"
#include "game/data/SavedData.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSteps.h"

namespace game {
namespace {

const hr::TypeRegistration<CameraObject> kCameraObject("CameraObject", [](hr::TypeBuilder<CameraObject>& t) {
    t.Field("Target_", &CameraObject::Target_);
    t.Field("currentCameraDirection", &CameraObject::currentCameraDirection);
    t.Field("value", &CameraObject::value);
});

const hr::TypeRegistration<LevelCamera> kLevelCamera("LevelCamera", [](hr::TypeBuilder<LevelCamera>& t) {
    t.Field("mainCamera", &LevelCamera::mainCamera);
    t.Field("carCamera", &LevelCamera::carCamera);
    t.Field("position", &LevelCamera::position);
    t.Field("rotation", &LevelCamera::rotation);
    t.Field("cameraWait", &LevelCamera::cameraWait);
    t.Field("cameraObjects", &LevelCamera::cameraObjects);
});

const hr::TypeRegistration<ModeCamera> kModeCamera("ModeCamera", [](hr::TypeBuilder<ModeCamera>& t) {
    t.Field("modeName", &ModeCamera::modeName);
    t.Field("levelCameras", &ModeCamera::levelCameras);
});

const hr::TypeRegistration<SuccessCamera> kSuccessCamera(
    "SuccessCamera", [](hr::TypeBuilder<SuccessCamera>& t) {
        t.Field("modeCameras", &SuccessCamera::modeCameras);
        t.Field("userSelectedPosition", &SuccessCamera::userSelectedPosition);
        t.Operation("SetDirection", &SuccessCamera::SetDirection);
    });

constexpr float kSlowing = 0.5f;  // m/s lost per second by every view

// The unit step of a direction in the camera's own axes.
glm::vec3 Along(CameraDirection direction) {
    switch (direction) {
        case CameraDirection::right:
            return {1, 0, 0};
        case CameraDirection::left:
            return {-1, 0, 0};
        case CameraDirection::up:
            return {0, 1, 0};
        case CameraDirection::down:
            return {0, -1, 0};
        case CameraDirection::forward:
            return {0, 0, 1};
        case CameraDirection::back:
            return {0, 0, -1};
        // Leaves the switch for the zero vector: the view holds its place but still turns to its
        // target and runs down its speed.
        case CameraDirection::none:
            break;
    }
    return {0, 0, 0};
}

}  // namespace

LevelCamera* SuccessCamera::Tour() {
    GameManager* gm = GameManager::Instance().Get();
    // Without a game manager both indexes are -1, which fails the range checks below and ends in
    // the report.
    const int mode = gm ? gm->currentModeIndex : -1;
    const int level = gm ? gm->currentLevelIndex : -1;
    if (mode >= 0 && mode < static_cast<int>(modeCameras.size())) {
        std::vector<LevelCamera>& levels = modeCameras[static_cast<std::size_t>(mode)].levelCameras;
        if (level >= 0 && level < static_cast<int>(levels.size()))
            return &levels[static_cast<std::size_t>(level)];
    }
    // Update asks for the tour on each frame, so the flag keeps one missing entry from filling the
    // log.
    if (!reported_) {
        hr::Log::Errorf("{}: SuccessCamera has no tour for level {} of mode {}; the camera stays still",
                        GetGameObject().Path(), level, mode);
        reported_ = true;
    }
    return nullptr;
}

int SuccessCamera::CurrentView(const LevelCamera& tour) const {
    const int view = SavedData::SuccessCameraCount();
    // With 3 views the counts 0 to 2 are valid; finishing the last view makes the count 3, which
    // gives -1 and leaves the camera at rest.
    return view >= 0 && view < static_cast<int>(tour.cameraObjects.size()) ? view : -1;
}

void SuccessCamera::Start() {
    // Must come before SetDirection below, which picks its view by this count: one left over from
    // an earlier tour would select a later view or none.
    SavedData::SetSuccessCameraCount(0);
    LevelCamera* tour = Tour();
    if (!tour) return;
    GameManager* gm = GameManager::Instance().Get();
    // The main camera wins when both flags are set; the tour's own pose is used only when neither
    // is.
    if (tour->mainCamera || tour->carCamera) {
        hr::GameObject* from = !gm ? nullptr : tour->mainCamera ? gm->mainCamera.Get() : gm->car.Get();
        if (from) TakePose(GetGameObject(), *from);
        // The default of 0 is outside 1..6, so the first view then keeps the direction from its
        // own data.
        SetDirection(userSelectedPosition);
    } else {
        GetTransform().SetPosition(tour->position);
        GetTransform().SetRotation(tour->rotation);
    }
}

void SuccessCamera::SetDirection(int value) {
    // The table does the mapping, not a cast to the enum: 5 reads entry 4, forward, and 4 gives
    // back although the enum's 4 is down.
    static constexpr CameraDirection kByValue[] = {CameraDirection::right,   CameraDirection::left,
                                                   CameraDirection::up,      CameraDirection::back,
                                                   CameraDirection::forward, CameraDirection::back};
    if (value < 1 || value > 6) return;
    LevelCamera* tour = Tour();
    const int view = tour ? CurrentView(*tour) : -1;
    if (view < 0) return;
    tour->cameraObjects[static_cast<std::size_t>(view)].currentCameraDirection = kByValue[value - 1];
}

void SuccessCamera::Update() {
    LevelCamera* tour = Tour();
    const int index = tour ? CurrentView(*tour) : -1;
    if (index < 0) return;
    // A reference, because the lowered speed has to stay in the list for the next frame.
    CameraObject& view = tour->cameraObjects[static_cast<std::size_t>(index)];
    const float dt = GetEngine().time.deltaTime;
    GetTransform().Translate(Along(view.currentCameraDirection) * (dt * view.value));
    // Turning after the step aims from the new position.
    if (hr::GameObject* target = view.Target_.Get()) GetTransform().LookAt(target->GetTransform().Position());
    // A view with value 2 loses 0.5 a second, so it lasts about 4 seconds and drifts about 4 m.
    // The frame that uses up the speed still belongs to this view; the next one raises the count.
    // While deltaTime is 0, a view with speed left neither moves nor ends.
    if (view.value <= 0.0f)
        SavedData::SetSuccessCameraCount(index + 1);
    else
        view.value -= dt * kSlowing;
}

}  // namespace game
