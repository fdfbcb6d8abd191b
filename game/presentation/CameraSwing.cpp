/*
 * Moves the camera and its target out and back by running one per-frame step with a positive or a
 * negative sign. Update launches MoveOut on its first frame; that coroutine ends the outward leg
 * by setting stop and hold. FunStopChat releases hold, so Update runs the step backwards until a
 * timer ends the swing.
 */
#include "game/presentation/CameraSwing.h"

#include "engine/core/Engine.h"
#include "engine/serial/Registry.h"
#include "game/level/GameManager.h"
#include "game/player/MainCamera.h"
#include "game/presentation/PlayerLookAt.h"

namespace game {
namespace {

constexpr float kSwingTime = 0.5f;     // seconds out, and seconds back
constexpr float kTargetSpeed = 2.0f;   // m/s the target moves along its forward axis
constexpr float kRiseSpeed = 1.0f;     // m/s the camera rises along its up axis
constexpr float kForwardSpeed = 2.0f;  // m/s the camera moves along its forward axis

// Both swings share these settings and operations; the swing itself is not placed alone.
const hr::TypeRegistration<CameraSwing> kCameraSwing("CameraSwing", [](hr::TypeBuilder<CameraSwing>& t) {
    t.Field("Target_", &CameraSwing::Target_);
    t.Field("stop", &CameraSwing::stop);
    t.Field("once", &CameraSwing::once);
    t.Field("hold", &CameraSwing::hold);
    t.Field("chat", &CameraSwing::chat);
    t.Operation("FunStopChat", &CameraSwing::FunStopChat);
    t.Operation("CameraMove", &CameraSwing::CameraMove);
});

}  // namespace

// Looks the target up afresh on each enable. If the manager, player or PlayerLookAt is missing,
// Swing does nothing, though the timers still run.
void CameraSwing::OnEnable() {
    GameManager* gm = GameManager::Instance().Get();
    hr::GameObject* player = gm ? gm->player.Get() : nullptr;
    PlayerLookAt* look = player ? player->GetComponentInChildren<PlayerLookAt>(true) : nullptr;
    Target_ = look ? look->cameraTarget : hr::Ref<hr::GameObject>();
}

void CameraSwing::OnDisable() {
    Target_.Reset();
    stop = false;
    once = false;
    hold = false;
}

void CameraSwing::Update() {
    // Launches MoveOut once per enabling; OnDisable clears the flag for the next one.
    if (!once) {
        once = true;
        CameraMove();
    }
    if (hold) return;
    Swing(stop ? -1.0f : 1.0f);
}

void CameraSwing::Swing(float direction) {
    hr::GameObject* target = Target_.Get();
    if (!target) return;
    // Negating the time step reverses the slide, orbit, rise and advance together. At an orbit
    // rate of 80, half a second turns the camera about 40 degrees.
    const float dt = GetEngine().time.deltaTime * direction;
    target->GetTransform().Translate({0.0f, 0.0f, kTargetSpeed * dt});
    hr::Transform& camera = GetTransform();
    camera.RotateAround(target->GetTransform().Position(), {0.0f, 1.0f, 0.0f}, orbitRate_ * dt);
    camera.Translate({0.0f, kRiseSpeed * dt, 0.0f});
    camera.Translate({0.0f, 0.0f, kForwardSpeed * dt});
}

void CameraSwing::CameraMove() {
    StartCoroutine(MoveOut(), "MoveOut");
}

hr::Task CameraSwing::MoveOut() {
    co_await hr::WaitSeconds(kSwingTime);
    stop = true;
    hold = true;
}

void CameraSwing::FunStopChat() {
    hold = false;
    stop = true;
    Invoke(
        [this] {
            stop = false;
            OnSwingBack();
            // Switched off before MainCamera goes on, so the two are not enabled together on this
            // object.
            SetEnabled(false);
            if (auto* follow = GetComponent<MainCamera>()) follow->SetEnabled(true);
        },
        kSwingTime);
}

}  // namespace game
