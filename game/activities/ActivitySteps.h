// Steps the carry, classroom and small level scripts share: recognising the player, swinging the main
// camera out for a task, gliding a carried item onto its place, braking the car, and ending the level
// through the level flow controller's own routines.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"

namespace game {

inline constexpr float kDrivingDrag = 0.05f;  // the car's normal driving drag, restored after a brake

class CameraSwing;
class GameManager;
class NavMeshTest;

// The collider's object is tagged "Player" (the teacher on foot, or the car while it is driven).
bool IsPlayer(const hr::Collider& other);
// The running level flow controller, or null (reported, naming the caller) when the scene has none.
GameManager* LevelController(const hr::GameObject& caller);
// Hands the main camera to its swing to the right or to the left: the follow component off, the swing
// on. Returns the swing, or null (reported) when the camera has none.
CameraSwing* SwingCamera(GameManager& gm, bool right, const hr::GameObject& caller);
// The camera moves a task opens with: with `right` a swing to the right and 1 s, then with `left` a
// swing to the left and 1 s.
hr::Task CameraMovesFirst(hr::Ref<GameManager> gm, bool right, bool left, hr::Ref<hr::GameObject> caller);
// Moves `item` the fraction `t` (clamped to 0..1) of the way to `place`'s position, and turns it the
// same fraction towards its rotation.
void GlideStep(hr::Transform& item, const hr::Transform& place, float t);
// Sets the drag of the rigid body that carries `vehicle` (on it or a parent); false when it has none.
bool SetDrag(hr::GameObject& vehicle, float drag);
// Enables or disables the box collider of `object` (the trigger of a one-shot level script).
void SetBoxCollider(hr::GameObject& object, bool enabled);
// Switches a character's destination walker on or off: its navigation agent and its NavMeshTest.
// Returns the walker, or null (reported, naming the caller) when the character has none.
NavMeshTest* SetWalker(hr::GameObject& character, bool enabled, const hr::GameObject& caller);
// Wires a spot's own press handler to its pick button and puts the spot's sprite on the button's
// image; returns the handler's id (0, reported, when there is no button).
std::uint64_t WirePickButton(const hr::Ref<hr::Button>& button, const hr::Sprite* sprite,
                             std::function<void()> press, const hr::GameObject& caller);
// Takes that handler off the button again, when both are still there.
void UnwirePickButton(const hr::Ref<hr::Button>& button, std::uint64_t handler);
// The click every button handler opens with, when the scene has a sound manager.
void ClickSound();
// Starts the success or the failure routine on the level flow controller itself, so it outlives the
// caller (which usually removes itself straight after).
void StartLevelSuccessful(GameManager& gm);
void StartLevelFailed(GameManager& gm);

}  // namespace game
