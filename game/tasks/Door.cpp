/*
 * Moves a door leaf with coroutines that advance its pose a little each frame. Awake records the
 * starting pose from which later targets are computed, so it has to run before Open or Close.
 * Those two check isOpen_, choose a swing or a slide, and hand it to Run, which keeps one move
 * alive at a time.
 */
#include "game/tasks/Door.h"

#include <algorithm>

#include <glm/gtx/norm.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/serial/Registry.h"

namespace game {
namespace {

const hr::TypeRegistration<Door> kDoor("Door", [](hr::TypeBuilder<Door>& t) {
    t.Field("IsRotatingDoor", &Door::IsRotatingDoor);
    t.Field("Speed", &Door::Speed);
    t.Field("x_axis", &Door::x_axis);
    t.Field("z_axis", &Door::z_axis);
    t.Field("RotationAmount", &Door::RotationAmount);
    t.Field("ForwardDirection", &Door::ForwardDirection);
    t.Field("SlideDirection", &Door::SlideDirection);
    t.Field("ReverseSlideDirection", &Door::ReverseSlideDirection);
    t.Field("SlideAmount", &Door::SlideAmount);
    t.Operation("Close", &Door::Close);
});

}  // namespace

void Door::Awake() {
    glm::vec3 euler = hr::EulerFromQuat(GetTransform().Rotation());
    startRotation_ = {hr::NormalizeDegrees(euler.x), hr::NormalizeDegrees(euler.y),
                      hr::NormalizeDegrees(euler.z)};
    startPosition_ = GetTransform().Position();
    // Cached because this direction turns with the leaf; read from a half-open door, it would
    // misjudge the opener's side.
    forward_ = GetTransform().Right();
}

void Door::Open(glm::vec3 position) {
    if (isOpen_) return;
    if (!IsRotatingDoor) return Run(DoSlidingOpen(), "DoSlidingOpen");
    glm::vec3 offset = position - GetTransform().Position();
    // An opener standing at the hinge gives no direction to normalize; the zero vector makes the
    // side value 0, which picks the positive swing when ForwardDirection is 0.
    glm::vec3 direction = glm::length2(offset) > 1e-10f ? glm::normalize(offset) : glm::vec3(0.0f);
    Run(DoRotationOpen(glm::dot(forward_, direction)), "DoRotationOpen");
}

void Door::Close() {
    if (!isOpen_) return;
    if (IsRotatingDoor)
        Run(DoRotationClose(), "DoRotationClose");
    else
        Run(DoSlidingClose(), "DoSlidingClose");
}

void Door::Run(hr::Task move, const char* name) {
    // Two moves running together would both write the transform, so the old one stops first.
    if (routine_) StopCoroutine(routine_);
    routine_ = StartCoroutine(std::move(move), name);
}

hr::Task Door::DoRotationOpen(float side) {
    // With a start angle of 90, RotationAmount 90 and ForwardDirection 0, a side of 0.7 targets
    // 180 and -0.7 targets 0. Counting from the start angle keeps a door reopened mid-close from
    // turning too far.
    float angle = side >= ForwardDirection ? RotationAmount : -RotationAmount;
    glm::vec3 euler(0.0f, startRotation_.y + angle, 0.0f);
    if (x_axis)
        euler = {startRotation_.x + angle, 0.0f, 0.0f};
    else if (z_axis)
        euler = {0.0f, 0.0f, startRotation_.z + angle};
    // Set before the first wait, so Close is already accepted while the leaf is still opening.
    isOpen_ = true;
    co_await Swing(hr::QuatFromEuler(euler), 1.0f);
}

hr::Task Door::DoRotationClose() {
    isOpen_ = false;
    co_await Swing(hr::QuatFromEuler(startRotation_), 1.2f);
}

hr::Task Door::DoSlidingOpen() {
    isOpen_ = true;
    co_await Slide(startPosition_ + SlideDirection * SlideAmount, 1.0f);
}

hr::Task Door::DoSlidingClose() {
    isOpen_ = false;
    // Measured from the starting position, not the open one: a zero ReverseSlideDirection returns
    // the leaf to where it woke.
    co_await Slide(startPosition_ + ReverseSlideDirection * SlideAmount, 1.2f);
}

hr::Task Door::Swing(glm::quat target, float end) {
    glm::quat start = GetTransform().Rotation();
    // Speed must be positive, or t never reaches end. At Speed 2 an end of 1.2 takes about 0.6 s,
    // whatever distance is left.
    for (float t = 0.0f; t < end; t += GetEngine().time.deltaTime * Speed) {
        GetTransform().SetRotation(hr::SlerpRotation(start, target, std::min(t, 1.0f)));
        co_await hr::NextFrame();
    }
    // A close ends exactly at its target even when one frame's step jumps past the clamped stretch.
    if (end > 1.0f) GetTransform().SetRotation(target);
}

hr::Task Door::Slide(glm::vec3 target, float end) {
    glm::vec3 start = GetTransform().Position();
    for (float t = 0.0f; t < end; t += GetEngine().time.deltaTime * Speed) {
        GetTransform().SetPosition(glm::mix(start, target, std::clamp(t, 0.0f, 1.0f)));
        co_await hr::NextFrame();
    }
    if (end > 1.0f) GetTransform().SetPosition(target);
}

void Door::DumpRuntime(nlohmann::json& out) const {
    out["IsOpen"] = isOpen_;
    out["StartRotation"] = {startRotation_.x, startRotation_.y, startRotation_.z};
    out["StartPosition"] = {startPosition_.x, startPosition_.y, startPosition_.z};
}

}  // namespace game
