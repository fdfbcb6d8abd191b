/*
 * Runs a timed orbit shot around a target and then ends the level. Start applies the opening
 * object lists and schedules DesableCutscene, while Update keeps circling until that call switches
 * this object off. The target must be set, as both Start and Update dereference it.
 */
#include "game/player/RotateCamera.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/serial/Registry.h"
#include "game/level/GameManager.h"

namespace game {
namespace {

// A full circle takes 30 s, so a cutscene of 5 s covers 60 degrees.
constexpr float kTurnRate = 12.0f;  // degrees per second about the vertical

const hr::TypeRegistration<RotateCamera> kRotateCamera("RotateCamera", [](hr::TypeBuilder<RotateCamera>& t) {
    t.Field("target", &RotateCamera::target);
    t.Field("CutsceneTime", &RotateCamera::CutsceneTime);
    t.Field("OnStartEnable", &RotateCamera::OnStartEnable);
    t.Field("OnStartDisable", &RotateCamera::OnStartDisable);
    t.Field("OnEndEnable", &RotateCamera::OnEndEnable);
    t.Field("OnEndDisable", &RotateCamera::OnEndDisable);
    t.Operation("EnableStart", &RotateCamera::EnableStart);
    t.Operation("EnableLast", &RotateCamera::EnableLast);
    t.Operation("DesableCutscene", &RotateCamera::DesableCutscene);
});

}  // namespace

void RotateCamera::Start() {
    point_ = target->GetTransform().Position();
    EnableStart();
    Invoke([this] { DesableCutscene(); }, CutsceneTime);
}

void RotateCamera::Update() {
    // The centre is read anew each frame, so the orbit follows a target that moves.
    GetTransform().RotateAround(target->GetTransform().Position(), {0, 1, 0},
                                kTurnRate * GetEngine().time.deltaTime);
}

void RotateCamera::EnableStart() {
    // Enabling comes first, so an object in both lists ends up inactive.
    hr::SetActiveAll(OnStartEnable, true);
    hr::SetActiveAll(OnStartDisable, false);
}

void RotateCamera::EnableLast() {
    hr::SetActiveAll(OnEndEnable, true);
    hr::SetActiveAll(OnEndDisable, false);
}

void RotateCamera::DesableCutscene() {
    EnableLast();
    GameManager::Instance()->LevelComplete();
    GetGameObject().SetActive(false);
}

}  // namespace game
