/*
 * Runs a timed camera scene on two tracks: Update glides and turns the camera each frame, while
 * the Scene coroutine switches objects, waits and then takes one of three ways out. Both use
 * SceneTime, one as the pace and the other as the length. Cameras, fades and level steps are
 * reached through the GameManager instance, and those steps are left out when there is none. Skip
 * goes to the end objects without the waits and passes the skip on to the merged scene.
 */
#include "game/presentation/UpdatedCutScene.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/serial/Registry.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSteps.h"

namespace game {
namespace {

const hr::TypeRegistration<UpdatedCutScene> kUpdatedCutScene(
    "UpdatedCutScene", [](hr::TypeBuilder<UpdatedCutScene>& t) {
        t.Field("Camera_", &UpdatedCutScene::Camera_);
        t.Field("InitialPoint", &UpdatedCutScene::InitialPoint);
        t.Field("FinalPoint", &UpdatedCutScene::FinalPoint);
        t.Field("CameraLookAt_", &UpdatedCutScene::CameraLookAt_);
        t.Field("SceneTime", &UpdatedCutScene::SceneTime);
        t.Field("delayTime", &UpdatedCutScene::delayTime);
        t.Field("MergeScene", &UpdatedCutScene::MergeScene);
        t.Field("MergedScene", &UpdatedCutScene::MergedScene);
        t.Field("StartSceneInstruction", &UpdatedCutScene::StartSceneInstruction);
        t.Field("MiddleScene", &UpdatedCutScene::MiddleScene);
        t.Field("CarCam", &UpdatedCutScene::CarCam);
        t.Field("PersonCam", &UpdatedCutScene::PersonCam);
        t.Field("EnableSt", &UpdatedCutScene::EnableSt);
        t.Field("DisableSt", &UpdatedCutScene::DisableSt);
        t.Field("EnableEnd", &UpdatedCutScene::EnableEnd);
        t.Field("DisableEnd", &UpdatedCutScene::DisableEnd);
        t.Field("Succcess", &UpdatedCutScene::Succcess);
        t.Field("SkipCutscene", &UpdatedCutScene::SkipCutscene);
        t.Operation("Skip", &UpdatedCutScene::Skip);
        t.Operation("OnSkipButton", &UpdatedCutScene::OnSkipButton);
    });

constexpr double kSkipButtonDelay = 2.0;
constexpr double kFadeCover = 1.0;  // seconds from a fade's start until the screen is covered

void GameplayCameras(GameManager& gm, bool shown) {
    SetObjectActive(gm.mainCamera, shown);
    SetObjectActive(gm.carCamera, shown);
}

}  // namespace

void UpdatedCutScene::Start() {
    // A middle scene leaves this to Scene, which turns its own camera on in the same step.
    if (!MiddleScene)
        if (GameManager* gm = GameManager::Instance().Get()) GameplayCameras(*gm, false);
    if (SkipCutscene) Invoke([this] { OnSkipButton(); }, kSkipButtonDelay);
    StartCoroutine(Scene(), "UpdatedCutScene");
}

void UpdatedCutScene::Update() {
    hr::GameObject* camera = Camera_.Get();
    if (!camera) return;
    hr::Transform& pose = camera->GetTransform();
    if (hr::GameObject* look = CameraLookAt_.Get()) pose.LookAt(look->GetTransform().Position());
    if (hr::GameObject* end = FinalPoint.Get()) {
        // A fraction of what is left each frame: an ease-out that never quite arrives. A scene of no
        // length jumps there.
        const float dt = GetEngine().time.deltaTime;
        // With SceneTime 4 and a frame of 0.02 s the step is 0.005 of the remaining distance, so
        // after 4 seconds the camera has covered about 63% of the way. The clamp keeps a frame
        // longer than SceneTime from overshooting, and the test for zero avoids the division.
        const float step = SceneTime > 0.0f ? std::clamp(dt / SceneTime, 0.0f, 1.0f) : 1.0f;
        pose.SetPosition(pose.Position() + (end->GetTransform().Position() - pose.Position()) * step);
    }
}

void UpdatedCutScene::SwitchEndObjects() {
    // An object in both lists ends up off, because the disabling comes second.
    hr::SetActiveAll(EnableEnd, true);
    hr::SetActiveAll(DisableEnd, false);
}

hr::Task UpdatedCutScene::Scene() {
    // 1. The scene's start.
    if (MiddleScene) {
        if (GameManager* gm = GameManager::Instance().Get()) GameplayCameras(*gm, false);
        SetObjectActive(Camera_, true);
    }
    hr::SetActiveAll(EnableSt, true);
    hr::SetActiveAll(DisableSt, false);
    // SceneTime 6 and delayTime 1.5 give a wait of 7.5 seconds. The glide goes on through the
    // delay, as Update does not look at delayTime.
    co_await hr::WaitSeconds(static_cast<double>(SceneTime) + delayTime);

    // 2. The level may be won here; then the first way out that applies.
    GameManager* gm = GameManager::Instance().Get();
    // Completing the level does not end the scene: the way out chosen below is still taken.
    if (Succcess && gm) gm->LevelComplete();
    // The order of the tests is the priority. A middle scene that also merges never reaches the
    // last branch, so it does not bring the gameplay cameras back itself.
    if (MergeScene) {
        if (gm) gm->FadeInOut();
        // The objects are switched only once the screen is covered, which hides the change.
        co_await hr::WaitSeconds(kFadeCover);
        // 3. Into the merged scene.
        SetObjectActive(MergedScene, true);
        SwitchEndObjects();
        GetEngine().Destroy(&GetGameObject());
    } else if (StartSceneInstruction) {
        if (gm) gm->FadeInOut();
        co_await hr::WaitSeconds(kFadeCover);
        // 4. Into the level's instruction.
        gm = GameManager::Instance().Get();
        SwitchEndObjects();
        SetObjectActive(Camera_, false);
        // The manager was looked up again after the wait, since the earlier pointer may have gone
        // stale meanwhile. With neither camera flag set, this object stays, with its camera off.
        if (PersonCam && gm) {
            SetObjectActive(gm->mainCamera, true);
            // Only the PersonCam paths, here and in Skip, call LevelPositions, and they do so
            // before the instructions; the CarCam paths go straight to the instructions.
            gm->LevelPositions();
            gm->LevelInstructions();
            SwitchEndObjects();
            GetEngine().Destroy(&GetGameObject());
        }
        if (CarCam && gm) {
            SetObjectActive(gm->carCamera, true);
            SwitchEndObjects();
            gm->LevelInstructions();
            GetEngine().Destroy(&GetGameObject());
        }
    } else if (MiddleScene) {
        co_await hr::WaitSeconds(1);
        // 5. Back to play.
        gm = GameManager::Instance().Get();
        if (PersonCam && gm) SetObjectActive(gm->mainCamera, true);
        if (CarCam && gm) SetObjectActive(gm->carCamera, true);
        SwitchEndObjects();
        GetEngine().Destroy(&GetGameObject());
    }
}

void UpdatedCutScene::Skip() {
    // Merged scenes that lead back to this one end with it, once.
    if (skipping_) return;
    // Set before the call into the merged scene: if A merges into B and B back into A, A's second
    // Skip returns at the test above instead of recursing without end.
    skipping_ = true;
    if (GameManager* gm = GameManager::Instance().Get()) {
        if (PersonCam) {
            gm->LevelPositions();
            SetObjectActive(gm->mainCamera, true);
            gm->LevelInstructions();
        }
        if (CarCam) {
            SetObjectActive(gm->carCamera, true);
            gm->LevelInstructions();
        }
    }
    // The merged scene applies its lists first, so this scene's lists decide for an object that
    // both name.
    if (hr::GameObject* merged = MergedScene.Get())
        if (auto* next = merged->GetComponent<UpdatedCutScene>()) next->Skip();
    // A scene skipped through the chain may never have started, so its start lists are applied
    // here as well. The end lists follow and win for shared objects.
    hr::SetActiveAll(EnableSt, true);
    hr::SetActiveAll(DisableSt, false);
    hr::SetActiveAll(DisableEnd, false);
    hr::SetActiveAll(EnableEnd, true);
    GetEngine().Destroy(&GetGameObject());
}

}  // namespace game
