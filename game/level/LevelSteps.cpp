#include "game/level/LevelSteps.h"

#include "engine/core/Log.h"
#include "engine/serial/Event.h"
#include "engine/serial/Registry.h"
#include "game/level/GameManager.h"

namespace game {

void SetObjectActive(const hr::Ref<hr::GameObject>& object, bool active) {
    if (hr::GameObject* o = object.Get()) o->SetActive(active);
}

void TakePose(hr::GameObject& mover, const hr::GameObject& pose) {
    mover.transform().SetPosition(pose.transform().Position());
    mover.transform().SetRotation(pose.transform().Rotation());
}

void ResumeActionPoint(hr::GameObject& point) {
    // Reached through the registry: the action point's operation, bound like a scene event.
    constexpr const char* kActionPoint = "DoAction";
    const hr::TypeInfo* type = hr::Registry::Get().Find(kActionPoint);
    if (!type || !point.GetComponentByType(*type)) {
        hr::Log::Warningf("{}: no {} to resume after the talk", point.Path(), kActionPoint);
        return;
    }
    hr::BoundCalls call;
    call.calls.push_back({&point, kActionPoint, "AfterTask", {}, false});
    call.Invoke();
}

void DisableDrivingControls(GameManager& gm) {
    if (auto* controls = gm.TorqCanvas.Get()) controls->SetEnabled(false);
}

}  // namespace game
