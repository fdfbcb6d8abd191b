/*
 * Moves a camera through a list of clips, one frame at a time, and then closes the scene down.
 * Start calls Play, which prepares the clip list and enters the first clip; from there Update
 * either travels or holds, and asks AssignNextClip for the next clip when a hold runs out. After
 * the last clip Update calls End; Stop can cut in earlier, and both run the Ending coroutine,
 * which destroys the object. The clip index, the two timers and the camera's starting pose are the
 * state these methods share, and AssignNextClip resets them together.
 */
#include "game/presentation/Cutscene.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/platform/Screen.h"
#include "engine/serial/Registry.h"
#include "game/level/GameManager.h"

namespace game {
namespace {

constexpr float kReturnHold = 0.5f;  // seconds the return clip holds
constexpr float kFadeWait = 1.0f;    // seconds from the fade to the instructions (the screen is dark)
constexpr float kChatPause = 0.5f;   // seconds a chat lingers before its panel goes

const hr::TypeRegistration<Cutscene> kCutscene("Cutscene", [](hr::TypeBuilder<Cutscene>& t) {
    t.Field("cameraTransform", &Cutscene::cameraTransform);
    t.Field("cutscene", &Cutscene::cutscene);
    t.Field("chat", &Cutscene::chat);
    t.Field("returnToInitialPosition", &Cutscene::returnToInitialPosition);
    t.Field("clips", &Cutscene::clips);
    t.Field("OnCutsceneStarted", &Cutscene::OnCutsceneStarted);
    t.Field("OnCutsceneStopped", &Cutscene::OnCutsceneStopped);
    t.Field("OnCutsceneEnded", &Cutscene::OnCutsceneEnded);
    t.Field("ObjectsToTurnOnOnStart", &Cutscene::ObjectsToTurnOnOnStart);
    t.Field("ObjectsToTurnOffOnStart", &Cutscene::ObjectsToTurnOffOnStart);
    t.Field("ObjectsToTurnOnOnEnd", &Cutscene::ObjectsToTurnOnOnEnd);
    t.Field("ObjectsToTurnOffOnEnd", &Cutscene::ObjectsToTurnOffOnEnd);
    // Play is overloaded, so the cast is needed to pick the version without a parameter.
    t.Operation("Play", static_cast<void (Cutscene::*)()>(&Cutscene::Play));
    t.Operation("Stop", &Cutscene::Stop);
    t.Operation("End", &Cutscene::End);
    t.Operation("Initialize", &Cutscene::Initialize);
    t.Operation("AssignNextClip", &Cutscene::AssignNextClip);
    t.Operation("HandleCutsceneStartObjects", &Cutscene::HandleCutsceneStartObjects);
    t.Operation("HandleCutsceneEndObjects", &Cutscene::HandleCutsceneEndObjects);
});

// Does nothing when there is no GameManager or it has no cutscene panel.
void SetCutscenePanel(bool active) {
    GameManager* gm = GameManager::Instance().Get();
    if (hr::GameObject* panel = gm ? gm->cutscenePanel.Get() : nullptr) panel->SetActive(active);
}

}  // namespace

void Cutscene::Start() {
    hr::Screen::Of(GetEngine()).SetKeepAwake(true);
    Play();
    if (cutscene || chat) SetCutscenePanel(true);
}

void Cutscene::Play(hr::GameObject& camera) {
    cameraTransform = &camera;
    Play();
}

void Cutscene::Play() {
    if (clips.empty()) {
        hr::Log::Error("Cutscene have 0 clips, Play call ignored");
        return;
    }
    hr::GameObject* camera = cameraTransform.Get();
    if (!camera) {
        hr::Log::Error("Cutscene have no camera, Play call ignored");
        return;
    }
    // The flag keeps the return clip from being appended again on a later Play; Initialize does
    // not test it itself.
    if (!cutsceneInitialized) Initialize();
    // The last clip is now the return clip. Its pose is taken afresh on each Play, so the camera
    // goes back to where it stands now, not to where it stood when Initialize ran.
    if (returnToInitialPosition) {
        clips.back().CameraPosition = camera->GetTransform().Position();
        clips.back().CameraRotation = camera->GetTransform().Rotation();
    }
    isPlaying = true;
    // From -1, AssignNextClip has no clip to end and steps to index 0.
    currentClipIndex = -1;
    AssignNextClip();
    // Runs after the first clip's own start lists, so the cutscene's lists win for an object named
    // in both.
    HandleCutsceneStartObjects();
    OnCutsceneStarted.Invoke();
}

void Cutscene::Initialize() {
    if (returnToInitialPosition && !clips.empty()) {
        CutsceneClip back;
        if (hr::GameObject* camera = cameraTransform.Get()) {
            back.CameraPosition = camera->GetTransform().Position();
            back.CameraRotation = camera->GetTransform().Rotation();
        }
        back.StayTime = kReturnHold;
        // Read before the push, while back() is still the last authored clip. If that clip travels
        // for 2 s, the return also takes 2 s and then holds for 0.5 s.
        back.ReachTime = clips.back().ReachTime;
        clips.push_back(std::move(back));
    }
    cutsceneInitialized = true;
}

void Cutscene::AssignNextClip() {
    const int last = static_cast<int>(clips.size()) - 1;
    if (last < 0) return;
    // The last clip is left out because Ending calls its OnClipEnd. With three clips, indices 0
    // and 1 are ended here and index 2 is not.
    if (currentClipIndex >= 0 && currentClipIndex < last) clips[currentClipIndex].OnClipEnd();
    currentClipIndex = (currentClipIndex + 1) % static_cast<int>(clips.size());
    clips[currentClipIndex].OnClipStart();
    currentTimeInPath = 0.0f;
    currentStayTime = clips[currentClipIndex].StayTime;
    // The pose is read after OnClipStart, so a start event that moves the camera also moves the
    // point the travel begins from.
    const hr::Transform& camera = cameraTransform->GetTransform();
    cameraStartPosition = camera.Position();
    cameraStartRotation = camera.Rotation();
}

void Cutscene::HandleCutsceneStartObjects() {
    hr::SetActiveAll(ObjectsToTurnOnOnStart, true);
    hr::SetActiveAll(ObjectsToTurnOffOnStart, false);
}

void Cutscene::HandleCutsceneEndObjects() {
    hr::SetActiveAll(ObjectsToTurnOnOnEnd, true);
    hr::SetActiveAll(ObjectsToTurnOffOnEnd, false);
}

void Cutscene::Update() {
    if (!isPlaying || currentClipIndex < 0 || currentClipIndex >= static_cast<int>(clips.size())) return;
    const int index = currentClipIndex;
    const CutsceneClip& clip = clips[index];
    const float dt = GetEngine().time.deltaTime;

    // A ReachTime of 0 skips this branch, which avoids dividing by zero; the camera then holds at
    // the pose it already has.
    if (currentTimeInPath < clip.ReachTime) {
        currentTimeInPath += dt;
        float p = currentTimeInPath / clip.ReachTime;
        if (clip.EaseType == Easings::EaseType::CubicEaseInOut) p = Easings::CubicEaseInOut(p);
        // The last travel frame usually overshoots: 3.02 s into a 3 s travel gives p just above 1.
        // Clamping puts the camera exactly on the clip's pose.
        p = std::clamp(p, 0.0f, 1.0f);
        hr::Transform& camera = cameraTransform->GetTransform();
        const hr::GameObject* look = clip.LookAtTransform.Get();
        // Worked out again on every travel frame from the camera's current position, so a moving
        // target is followed. The hold below does not turn the camera.
        const glm::quat target = look ? hr::LookRotation(look->GetTransform().Position() - camera.Position())
                                      : clip.CameraRotation;
        camera.SetPosition(glm::mix(cameraStartPosition, clip.CameraPosition, p));
        camera.SetRotation(hr::LerpRotation(cameraStartRotation, target, p));
        return;
    }
    // Tested before the hold's work, so a StayTime of 0 fires no OnReach and shows no dialogue.
    // With 0.1 s and frames of 0.04 s, the hold runs at 0.1, 0.06 and 0.02, and the frame after
    // that moves on.
    if (currentStayTime <= 0.0f) {
        if (index == static_cast<int>(clips.size()) - 1)
            End();
        else
            AssignNextClip();
        return;
    }
    clip.OnReach.Invoke();
    // The event may have changed the cutscene; the clip is looked up again.
    if (index < static_cast<int>(clips.size())) clips[index].OnClipDialogue();
    currentStayTime -= dt;
}

void Cutscene::Stop() {
    if (!ending_) StartCoroutine(Ending(true), "Stop");
}

void Cutscene::End() {
    if (!ending_) StartCoroutine(Ending(false), "End");
}

// The shared ending of Stop and End; `stopped` only chooses which event fires. `cutscene` takes
// precedence over `chat`, and with neither set there is no wait at all.
hr::Task Cutscene::Ending(bool stopped) {
    ending_ = true;
    isPlaying = false;
    if (cutscene) {
        if (GameManager* gm = GameManager::Instance().Get()) gm->FadeInOut();
        co_await hr::WaitSeconds(kFadeWait);
        SetCutscenePanel(false);
        // Looked up again after the wait instead of keeping a pointer across the suspension.
        if (GameManager* gm = GameManager::Instance().Get()) {
            gm->LevelPositions();
            gm->LevelInstructions();
        }
    } else if (chat) {
        co_await hr::WaitSeconds(kChatPause);
        SetCutscenePanel(false);
    }
    HandleCutsceneEndObjects();
    // Ends the clip that was current, which is the last one after a full run or the interrupted
    // one after Stop. It follows the cutscene's end lists, so the clip's lists win for a shared
    // object.
    if (currentClipIndex >= 0 && currentClipIndex < static_cast<int>(clips.size()))
        clips[currentClipIndex].OnClipEnd();
    (stopped ? OnCutsceneStopped : OnCutsceneEnded).Invoke();
    currentClipIndex = 0;
    hr::Screen::Of(GetEngine()).SetKeepAwake(false);
    // Comes last because the steps above still use this component's lists, clips and events.
    GetEngine().Destroy(&GetGameObject());
}

void Cutscene::DumpRuntime(nlohmann::json& out) const {
    out["currentTimeInPath"] = currentTimeInPath;
    out["currentStayTime"] = currentStayTime;
    out["cameraStartPosition"] = {cameraStartPosition.x, cameraStartPosition.y, cameraStartPosition.z};
    out["currentClipIndex"] = currentClipIndex;
    out["isPlaying"] = isPlaying;
    out["cutsceneInitialized"] = cutsceneInitialized;
}

}  // namespace game
