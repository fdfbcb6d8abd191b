// Small steps that the level's links (level script, checkpoints, finishers, fades) share: switching one
// optional object, taking another object's pose, resuming an action point, and turning the driving
// controls off.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace game {

class GameManager;

// Activates or deactivates `object` when it is set and alive.
void SetObjectActive(const hr::Ref<hr::GameObject>& object, bool active);
// Gives `mover` the world position and then the rotation of `pose`.
void TakePose(hr::GameObject& mover, const hr::GameObject& pose);
// Runs AfterTask on the action point carried by `point`; a warning names an object that has none.
void ResumeActionPoint(hr::GameObject& point);
// Disables the level flow controller's driving controls (TorqCanvas), when it has them.
void DisableDrivingControls(GameManager& gm);

}  // namespace game
