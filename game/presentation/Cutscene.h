// Cutscene: plays a level's camera cutscene — its clips one after another, every frame by itself —
// then ends: a full cutscene fades to the level's instructions, a chat pauses briefly; the end objects
// switch, OnCutsceneEnded fires and the object goes. Stop (the skip button) ends it the same way with
// OnCutsceneStopped. It plays once: its end destroys its object.
#pragma once

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"
#include "engine/serial/Event.h"
#include "game/presentation/CutsceneClip.h"

namespace game {

class Cutscene : public hr::Component {
public:
    hr::Ref<hr::GameObject> cameraTransform;  // the camera moved
    bool cutscene = false;  // a full cutscene: ends with a fade and the level's instructions
    bool chat = false;      // a dialogue scene: ends after a short pause
    // Travel back to where the camera was when played: a return clip is appended once.
    bool returnToInitialPosition = false;
    std::vector<CutsceneClip> clips;
    hr::Signal<> OnCutsceneStarted;
    hr::Signal<> OnCutsceneStopped;
    hr::Signal<> OnCutsceneEnded;
    std::vector<hr::Ref<hr::GameObject>> ObjectsToTurnOnOnStart;
    std::vector<hr::Ref<hr::GameObject>> ObjectsToTurnOffOnStart;
    std::vector<hr::Ref<hr::GameObject>> ObjectsToTurnOnOnEnd;
    std::vector<hr::Ref<hr::GameObject>> ObjectsToTurnOffOnEnd;

    // --- run-time --------------------------------------------------------------------------------
    float currentTimeInPath = 0.0f;       // seconds into the current clip's travel
    float currentStayTime = 0.0f;         // seconds of hold left
    glm::vec3 cameraStartPosition{0.0f};  // the camera's pose when the current clip started
    glm::quat cameraStartRotation{1.0f, 0.0f, 0.0f, 0.0f};
    int currentClipIndex = 0;
    bool isPlaying = false;
    bool cutsceneInitialized = false;

    // Plays from the first clip; refused (logged) without clips or camera.
    void Play();
    // Sets the camera, then plays.
    void Play(hr::GameObject& camera);
    // Ends now, as a skip: OnCutsceneStopped.
    void Stop();
    // Ends after the last clip: OnCutsceneEnded.
    void End();
    // Appends the return clip when returnToInitialPosition is set.
    void Initialize();
    // Ends the current clip (unless it is the last) and starts the next from the camera's pose.
    void AssignNextClip();
    void HandleCutsceneStartObjects();
    void HandleCutsceneEndObjects();

    void Start() override;
    void Update() override;
    void DumpRuntime(nlohmann::json& out) const override;

private:
    hr::Task Ending(bool stopped);

    bool ending_ = false;  // an end or stop routine is under way; a second one is ignored
};

}  // namespace game
