// UpdatedCutScene: a camera that glides toward a point while it looks at a target, then hands over.
// When it starts it takes the place of the gameplay cameras (or, as a middle scene, swaps them out
// itself), switches its start objects and waits the scene's time; then, in the first way that
// applies, it fades into a merged follow-up scene, fades into the level's instruction, or returns to
// the gameplay camera. With none of those set it stays where it ended. `Skip` ends it at once.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"

namespace game {

class UpdatedCutScene : public hr::Component {
public:
    hr::Ref<hr::GameObject> Camera_;
    hr::Ref<hr::GameObject> InitialPoint;   // not read
    hr::Ref<hr::GameObject> FinalPoint;     // the camera glides toward it
    hr::Ref<hr::GameObject> CameraLookAt_;  // optional: looked at every frame
    float SceneTime = 0.0f;                 // seconds: the glide's pace, and the scene's length
    float delayTime = 0.0f;                 // seconds more before it hands over
    bool MergeScene = false;
    hr::Ref<hr::GameObject> MergedScene;  // optional: the object holding the next UpdatedCutScene
    bool StartSceneInstruction = false;
    bool MiddleScene = false;  // a scene in the middle of play: it swaps the cameras itself
    bool CarCam = false;       // the car camera comes back at the end
    bool PersonCam = false;    // the gameplay camera comes back at the end
    std::vector<hr::Ref<hr::GameObject>> EnableSt;
    std::vector<hr::Ref<hr::GameObject>> DisableSt;
    std::vector<hr::Ref<hr::GameObject>> EnableEnd;
    std::vector<hr::Ref<hr::GameObject>> DisableEnd;
    bool Succcess = false;     // completes the level when the scene's time is up
    bool SkipCutscene = true;  // schedules OnSkipButton 2 s after it starts

    // A skip button: the scene's end at once, and that of the scene merged into it.
    void Skip();
    void OnSkipButton() {}

    void Start() override;
    void Update() override;

private:
    hr::Task Scene();
    // Activates EnableEnd, then deactivates DisableEnd.
    void SwitchEndObjects();

    bool skipping_ = false;
};

}  // namespace game
