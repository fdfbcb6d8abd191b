// CutsceneClip: one shot of a cutscene — the camera pose to travel to and how long the journey and the
// hold take, what to look at on the way, a sound and a line of dialogue, objects switched and events
// fired when the shot starts, on every frame of its hold, and when it ends. A plain record edited in
// the scene; the Cutscene player drives it.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/serial/Event.h"
#include "game/presentation/Easings.h"

namespace game {

struct CutsceneClip {
    glm::vec3 CameraPosition{0.0f};
    glm::quat CameraRotation{1.0f, 0.0f, 0.0f, 0.0f};  // used when there is no look target
    float ReachTime = 3.0f;                            // seconds of travel from the previous pose
    float StayTime = 3.0f;                             // seconds of hold after arrival
    hr::Ref<hr::GameObject> LookAtTransform;           // turned toward during travel, when set
    Easings::EaseType EaseType = Easings::EaseType::CubicEaseInOut;
    const hr::AudioClip* audioClip = nullptr;  // played once at the start
    std::string dialogue_Statement;            // shown in the dialogue panel while holding
    std::vector<hr::Ref<hr::GameObject>> ObjectsToTurnOnOnStart;
    std::vector<hr::Ref<hr::GameObject>> ObjectsToTurnOffOnStart;
    std::vector<hr::Ref<hr::GameObject>> ObjectsToTurnOnOnEnd;
    std::vector<hr::Ref<hr::GameObject>> ObjectsToTurnOffOnEnd;
    hr::Signal<> OnStart;
    hr::Signal<> OnReach;  // every frame of the hold
    hr::Signal<> OnEnd;

    // OnStart, the sound, the start objects.
    void OnClipStart() const;
    // OnEnd, the dialogue cleared, the end objects.
    void OnClipEnd() const;
    // The line shown in the level's dialogue panel (nothing when empty).
    void OnClipDialogue() const;
    void OffClipDialogue() const;
};

}  // namespace game
