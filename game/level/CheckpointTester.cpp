#include "game/level/CheckpointTester.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/hud/MinimapMarker.h"
#include "engine/physics/Collider.h"
#include "engine/serial/Registry.h"
#include "game/level/GameManager.h"

namespace game {
namespace {

const hr::TypeRegistration<NextPoint> kNextPoint("NextPoint", [](auto& t) {
    t.Field("product", &NextPoint::product);
    t.Field("nextCheckpoint", &NextPoint::nextCheckpoint);
});

const hr::TypeRegistration<CheckpointTester> kCheckpointTester("CheckpointTester", [](auto& t) {
    t.Field("nextPoint", &CheckpointTester::nextPoint);
    t.Field("dropPoint", &CheckpointTester::dropPoint);
    t.Operation("ActionFun", &CheckpointTester::ActionFun);
});

constexpr double kRemoveAfterSeconds = 1.0;

}  // namespace

void CheckpointTester::Start() {
    for (const NextPoint& entry : nextPoint) {
        hr::GameObject* product = entry.product.Get();
        if (!product) continue;
        if (entry.nextCheckpoint) {
            if (product->ActiveSelf()) checkpointList.push_back(entry.nextCheckpoint);
        } else if (!product->ActiveSelf()) {
            checkpointList.clear();
        }
    }
}

void CheckpointTester::OnTriggerEnter(hr::Collider& other) {
    if (reached_ || !other.GetGameObject().CompareTag("Player")) return;
    // Walking out and back in before the tester is gone must not take a second follow-up.
    reached_ = true;
    ActionFun();
}

void CheckpointTester::ActionFun() {
    const std::vector<hr::GameObject*> children = GetGameObject().Children();
    for (hr::GameObject* child : children)
        child->SetActive(false);
    if (auto* marker = GetComponent<hr::MinimapMarker>()) marker->SetActiveFlag(false);
    if (!checkpointList.empty()) {
        hr::Ref<hr::GameObject> next = checkpointList.front();
        checkpointList.erase(checkpointList.begin());
        if (hr::GameObject* o = next.Get()) o->SetActive(true);
    } else {
        GameManager::Instance()->LevelComplete();
        if (hr::GameObject* drop = dropPoint.Get()) GetEngine().Destroy(drop);
    }
    hr::Ref<hr::GameObject> self(&GetGameObject());
    Invoke(
        [self] {
            if (hr::GameObject* o = self.Get()) o->GetEngine().Destroy(o);
        },
        kRemoveAfterSeconds);
}

void CheckpointTester::DumpRuntime(nlohmann::json& out) const {
    auto& list = out["checkpointList"] = nlohmann::json::array();
    for (const hr::Ref<hr::GameObject>& entry : checkpointList)
        list.push_back(entry ? nlohmann::json(entry->Path()) : nlohmann::json(nullptr));
}

}  // namespace game
