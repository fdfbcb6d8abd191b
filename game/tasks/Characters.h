// How scene pieces find and place the characters they act on: by the family flags of the level flow
// controller, and by a jump onto a marker.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

namespace game {

// The level flow controller's character for the flags in the order teacher, dad, son, daughter (a
// later flag wins); `fallback` when no flag is set or there is no controller.
hr::GameObject* FamilyCharacter(bool teacher, bool dad, bool son, bool daughter,
                                hr::GameObject* fallback = nullptr);

// Puts `character` at `place`'s position and rotation behind a deactivation, so its agent and
// controller take the pose as a jump rather than a walk. With `takeJoystick` its PlayerMove is
// switched off as well.
void PlaceCharacter(hr::GameObject& character, const hr::Transform& place, bool takeJoystick);

// The animation controller of a character's model: on its object or a child; null when it has none.
hr::Animator* AnimatorOf(const hr::GameObject* character);

}  // namespace game
