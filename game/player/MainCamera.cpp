/*
 * Orbits a camera around a character from two shared angles, x_ for yaw and y_ for pitch. Update
 * turns swipes into angles; LateUpdate turns the angles into a pose behind the target, heads the
 * character the same way and pulls the camera in front of walls. MoveCamera writes the pose itself
 * during a glide and hands over to LateUpdate by setting PositionSet. The target must be set
 * before PositionSet is, because LateUpdate uses it unchecked.
 */
#include "game/player/MainCamera.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serial/Registry.h"
#include "game/level/GameManager.h"

namespace game {
namespace {

constexpr float kSwipeScale = 0.02f;  // swipe axis units to degrees, before xSpeed / ySpeed

const hr::TypeRegistration<MainCamera> kMainCamera("MainCamera", [](hr::TypeBuilder<MainCamera>& t) {
    t.Field("target", &MainCamera::target);
    t.Field("targetHeight", &MainCamera::targetHeight);
    t.Field("targetSide", &MainCamera::targetSide);
    t.Field("distance", &MainCamera::distance);
    t.Field("maxDistance", &MainCamera::maxDistance);
    t.Field("minDistance", &MainCamera::minDistance);
    t.Field("zoomRate", &MainCamera::zoomRate);
    t.Field("rotationDampening", &MainCamera::rotationDampening);
    t.Field("xSpeed", &MainCamera::xSpeed);
    t.Field("ySpeed", &MainCamera::ySpeed);
    t.Field("yMinLimit", &MainCamera::yMinLimit);
    t.Field("yMaxLimit", &MainCamera::yMaxLimit);
    t.Field("walldistance", &MainCamera::walldistance);
    t.Field("PositionSet", &MainCamera::PositionSet);
    t.Field("Pos", &MainCamera::Pos);
    t.Field("lerpDuration", &MainCamera::lerpDuration);
    t.Operation("RemoveJerk", &MainCamera::RemoveJerk);
    t.Operation("LookAlongTarget", &MainCamera::LookAlongTarget);
    t.Operation("SetCameraPosition", &MainCamera::SetCameraPosition);
});

}  // namespace

void MainCamera::Awake() {
    RemoveJerk();
    GameManager* gm = GameManager::Instance().Get();
    x_ = gm ? gm->CurrentCamAngle() : 0.0f;
    y_ = 0.0f;
    // Keeps physics from turning a camera that carries a body; the rotation comes from the orbit
    // angles and the glide alone.
    if (auto* body = GetComponent<hr::Rigidbody>()) body->freezeRotation = true;
}

glm::quat MainCamera::OrbitRotation() const {
    return hr::QuatFromEuler({y_, x_, 0.0f});
}

// targetSide is scaled by distance together with the depth, and that offset turns with the orbit
// while targetHeight stays vertical. With the default fields and both angles 0, the camera stands
// 0.6 towards +x, 1.2 up and 4 back along z from the target.
glm::vec3 MainCamera::BehindTarget(glm::quat rotation) const {
    return target->GetTransform().Position() - rotation * glm::vec3(targetSide, 0.0f, 1.0f) * distance +
           glm::vec3(0.0f, targetHeight, 0.0f);
}

void MainCamera::RemoveJerk() {
    glm::quat rotation = OrbitRotation();
    GetTransform().SetRotation(rotation);
    // The level flow controller may give the target only after the camera wakes.
    if (target) GetTransform().SetPosition(BehindTarget(rotation));
}

void MainCamera::LookAlongTarget() {
    if (!target) return;
    x_ = target->GetTransform().EulerAngles().y;
    y_ = 0.0f;
    RemoveJerk();
}

// A turn is added or taken once at most: with limits -10 and 70, 365 becomes 5 and passes, while
// 725 becomes 365 and is clamped to 70.
float MainCamera::ClampAngle(float angle, float min, float max) {
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return std::clamp(angle, min, max);
}

void MainCamera::Update() {
    // At the default speeds one axis unit is 250 * 0.02 = 5 degrees of yaw and 120 * 0.02 = 2.4 of
    // pitch. Yaw may grow without limit; only pitch is clamped.
    x_ += hr::Input::GetAxis("Mouse X") * xSpeed * kSwipeScale;
    y_ -= hr::Input::GetAxis("Mouse Y") * ySpeed * kSwipeScale;
    y_ = ClampAngle(y_, yMinLimit, yMaxLimit);
}

void MainCamera::LateUpdate() {
    if (!PositionSet) return;
    glm::quat rotation = OrbitRotation();
    GetTransform().SetRotation(rotation);
    hr::Transform& followed = target->GetTransform();
    // Only the yaw is passed on, so looking up or down does not tilt the character.
    if (hr::Input::GetAxis("Horizontal") != 0.0f || hr::Input::GetAxis("Vertical") != 0.0f)
        followed.SetRotation(hr::QuatFromEuler({0.0f, x_, 0.0f}));
    glm::vec3 position = BehindTarget(rotation);
    GetTransform().SetPosition(position);

    glm::vec3 at = followed.Position();
    glm::vec3 eye(at.x - targetSide, at.y + targetHeight, at.z);
    hr::RaycastHit hit;
    // The line starts targetHeight above the target and ends at the wanted camera position. A hit
    // on a collider without the Wall tag leaves the camera where BehindTarget put it.
    if (hr::PhysicsWorld::Of(GetEngine()).Linecast(eye, position, hit)) {
        hr::Collider* wall = hit.collider.Get();
        if (wall && wall->GetGameObject().CompareTag("Wall"))
            GetTransform().SetPosition(hit.point + hit.normal * walldistance);
    }
}

hr::Task MainCamera::MoveCamera() {
    // 1. Remember where the glide starts; the orbit takes the character's heading, level.
    startPosition_ = GetTransform().Position();
    startrotation_ = GetTransform().Rotation();
    x_ = target->GetTransform().EulerAngles().y;
    y_ = 0.0f;
    // 2. Glide to Pos; elapsed time counts double, so this takes lerpDuration / 2.
    float elapsed = 0.0f;
    while (elapsed < lerpDuration) {
        float t = std::clamp(elapsed / lerpDuration, 0.0f, 1.0f);
        // The start pose is fixed but Pos is read anew each frame, so the glide still heads for
        // the right place if Pos moves meanwhile.
        GetTransform().SetPosition(glm::mix(startPosition_, Pos->GetTransform().Position(), t));
        GetTransform().SetRotation(hr::LerpRotation(startrotation_, Pos->GetTransform().Rotation(), t));
        // With lerpDuration 0.5 and frames of 0.02 s, elapsed grows by 0.04, so the loop runs 13
        // frames, about 0.26 s, and its last t is 0.96.
        elapsed += 2.0f * GetEngine().time.deltaTime;
        co_await hr::NextFrame();
    }
    // 3. Follow again; the joystick comes back half a second later.
    PositionSet = true;
    co_await hr::WaitSeconds(0.5);
    SetCameraPosition();
    GetTransform().SetPosition(Pos->GetTransform().Position());
}

void MainCamera::SetCameraPosition() {
    GameManager::Instance()->CharacterControlsOn();
}

void MainCamera::DumpRuntime(nlohmann::json& out) const {
    out["x"] = x_;
    out["y"] = y_;
}

}  // namespace game
