// CanvasGroup: fades and locks a whole subtree of UI at once (popups, fades).
//
// Its effect reaches every widget on its object and below: alphas multiply, and one group that is not
// interactable (or does not block raycasts) is enough to switch that off for everything under it. A
// disabled CanvasGroup component has no effect.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/UnitFloat.h"

namespace hr {

class GameObject;

class CanvasGroup : public Component {
public:
    UnitFloat alpha = 1.0f;      // opacity of the subtree, 0..1
    bool interactable = true;    // false: no widget below takes taps
    bool blocksRaycasts = true;  // false: taps pass through the subtree to what lies behind

    void SetAlpha(float value) { alpha = value; }
    void SetInteractable(bool value) { interactable = value; }
    void SetBlocksRaycasts(bool value) { blocksRaycasts = value; }

    // What the enabled groups on `object` and its parents add up to.
    static float AlphaAt(const GameObject& object);
    static bool InteractableAt(const GameObject& object);
    static bool BlocksRaycastsAt(const GameObject& object);
};

}  // namespace hr
