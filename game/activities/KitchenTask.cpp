/*
 * Runs a timed task on two clocks that both start when the player enters. OnTriggerEnter takes the
 * controls, turns the player and plays the animation; the WaitforTask coroutine swings the camera,
 * waits and then applies the brake, the sound and the first lists, while two delayed calls apply
 * the late steps. player_ carries the walker from the entry to LateDisables, which switches its
 * root motion off.
 */
#include "game/activities/KitchenTask.h"

#include "engine/core/Log.h"
#include "engine/serial/Registry.h"
#include "game/activities/ActivitySteps.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSteps.h"
#include "game/presentation/CameraSwing.h"
#include "game/presentation/SoundManager.h"
#include "game/tasks/Characters.h"

namespace game {
namespace {

constexpr float kBrakeDrag = 6.0f;  // brakes the car hard
constexpr double kBrakeTime = 2.0;  // seconds the car is braked

const hr::TypeRegistration<KitchenTask> kKitchenTask("KitchenTask", [](hr::TypeBuilder<KitchenTask>& t) {
    t.Field("EnableObjects", &KitchenTask::EnableObjects);
    t.Field("DisableObject", &KitchenTask::DisableObject);
    t.Field("LateEnableObjects", &KitchenTask::LateEnableObjects);
    t.Field("LateDisableObject", &KitchenTask::LateDisableObject);
    t.Field("Dialogue", &KitchenTask::Dialogue);
    t.Field("TaskAnim", &KitchenTask::TaskAnim);
    t.Field("OnCar", &KitchenTask::OnCar);
    t.Field("waitTime", &KitchenTask::waitTime);
    t.Field("LateWaitTime", &KitchenTask::LateWaitTime);
    t.Field("CamMoveLeft", &KitchenTask::CamMoveLeft);
    t.Field("CamMoveRight", &KitchenTask::CamMoveRight);
    t.Field("chatPosition", &KitchenTask::chatPosition);
    t.Field("tempPlayer", &KitchenTask::tempPlayer);
    t.Field("ActionSound", &KitchenTask::ActionSound);
    t.Field("rotation", &KitchenTask::rotation);
    t.Field("rot_object", &KitchenTask::rot_object);
    t.Operation("Enable", &KitchenTask::Enable);
    t.Operation("Disable", &KitchenTask::Disable);
    t.Operation("LateEnables", &KitchenTask::LateEnables);
    t.Operation("LateDisables", &KitchenTask::LateDisables);
    t.Operation("RideAgain", &KitchenTask::RideAgain);
});

}  // namespace

void KitchenTask::OnTriggerEnter(hr::Collider& other) {
    if (!IsPlayer(other)) return;
    GameManager* gm = LevelController(GetGameObject());
    // Without a level controller the task does not start at all, so the player keeps the controls.
    if (!gm) return;
    hr::GameObject& player = other.GetGameObject();
    player_ = &player;
    gm->CharacterControlsOff();
    if (rotation)
        if (hr::GameObject* face = rot_object.Get())
            player.GetTransform().SetRotation(face->GetTransform().Rotation());
    // This must stay after the rot_object turn: both write the same rotation and the last write
    // wins.
    if (hr::GameObject* face = chatPosition.Get())
        player.GetTransform().SetRotation(face->GetTransform().Rotation());

    StartCoroutine(WaitforTask(), "WaitforTask");
    // LateWaitTime counts from the entry, not from the end of waitTime: with waitTime 3 and
    // LateWaitTime 5 the lists apply at 3 s and 5 s, not at 8 s. A LateWaitTime below waitTime
    // makes the late lists apply first.
    Invoke([this] { LateEnables(); }, LateWaitTime);
    Invoke([this] { LateDisables(); }, LateWaitTime);
    if (Dialogue) gm->Chatting();
    if (!TaskAnim.empty()) {
        if (hr::Animator* animator = AnimatorOf(&player)) {
            animator->Play(TaskAnim);
            // Root motion lets the animation move the character; LateDisables takes it off again.
            animator->applyRootMotion = true;
        } else {
            hr::Log::Errorf("{}: the player '{}' has no Animator for '{}'", GetGameObject().Path(),
                            player.Path(), TaskAnim);
        }
    }
}

hr::Task KitchenTask::WaitforTask() {
    // Dereferenced without a check, so start this coroutine only after a level controller has been
    // found, as OnTriggerEnter does.
    GameManager& gm = *GameManager::Instance();
    // The swing comes before the wait, so the camera moves at the start of the task. Only a task
    // with Dialogue marks the swing as a chat.
    if (CamMoveLeft)
        if (CameraSwing* swing = SwingCamera(gm, false, GetGameObject()); swing && Dialogue)
            swing->chat = true;
    if (CamMoveRight)
        if (CameraSwing* swing = SwingCamera(gm, true, GetGameObject()); swing && Dialogue)
            swing->chat = true;
    co_await hr::WaitSeconds(waitTime);
    if (OnCar) {
        // The same message covers a missing car and a car whose drag could not be set; the task
        // goes on in both cases.
        if (hr::GameObject* car = gm.car.Get(); !car || !SetDrag(*car, kBrakeDrag))
            hr::Log::Errorf("{}: the level flow controller has no car with a rigid body to brake",
                            GetGameObject().Path());
        DisableDrivingControls(gm);
        // The brake starts at waitTime: with waitTime 1 the high drag lasts from 1 s to 3 s after
        // the entry.
        Invoke([this] { RideAgain(); }, kBrakeTime);
    }
    if (ActionSound) PlayClip(ActionSound);
    Enable();
    Disable();
}

void KitchenTask::RideAgain() {
    // The controller and the car are looked up again because this runs later; if either is gone
    // there is nothing to restore.
    if (GameManager* gm = GameManager::Instance().Get())
        if (hr::GameObject* car = gm->car.Get()) SetDrag(*car, kDrivingDrag);
}

void KitchenTask::Enable() {
    hr::SetActiveAll(EnableObjects, true);
}

void KitchenTask::Disable() {
    hr::SetActiveAll(DisableObject, false);
}

void KitchenTask::LateEnables() {
    if (!Dialogue)
        if (GameManager* gm = GameManager::Instance().Get()) gm->CharacterControlsOn();
    hr::SetActiveAll(LateEnableObjects, true);
}

void KitchenTask::LateDisables() {
    // Uses the player remembered at the entry, since a delayed call has no collider to ask.
    if (hr::Animator* animator = AnimatorOf(player_.Get())) animator->applyRootMotion = false;
    hr::SetActiveAll(LateDisableObject, false);
}

}  // namespace game
