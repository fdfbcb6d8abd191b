#include "game/level/LevelSteps.h"

#include "engine/core/Log.h"
#include "engine/serial/Registry.h"
#include "game/level/GameManager.h"

namespace game {

void SetObjectActive(const hr::Ref<hr::GameObject>& object, bool active) {
    if (hr::GameObject* o = object.Get()) o->SetActive(active);
}

void TakePose(hr::GameObject& mover, const hr::GameObject& pose) {
    mover.GetTransform().SetPosition(pose.GetTransform().Position());
    mover.GetTransform().SetRotation(pose.GetTransform().Rotation());
}

void ResumeActionPoint(hr::GameObject& point) {
    // Through the registry, like a scene event: the action points are their own component family.
    if (!hr::InvokeOperation(point, "DoAction", "AfterTask"))
        hr::Log::Warningf("{}: no DoAction to resume after the talk", point.Path());
}

void DisableDrivingControls(GameManager& gm) {
    if (auto* controls = gm.TorqCanvas.Get()) controls->SetEnabled(false);
}

}  // namespace game
