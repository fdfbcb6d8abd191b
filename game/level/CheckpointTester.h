// CheckpointTester: a checkpoint with alternatives. When it starts it lists, in order, the follow-up
// checkpoints of the products present in the scene; reaching it activates the first of them, or, with
// none left, completes the level. It is removed 1 s after it is reached.
#pragma once

#include <cstdint>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace game {

// A product whose presence (own active flag) chooses a follow-up checkpoint.
struct NextPoint {
    hr::Ref<hr::GameObject> product;
    hr::Ref<hr::GameObject> nextCheckpoint;  // none: an inactive product cancels the list so far
};

class CheckpointTester : public hr::Component {
public:
    std::vector<NextPoint> nextPoint;
    hr::Ref<hr::GameObject> dropPoint;  // destroyed when the level completes here

    // The follow-ups still to come, built when the component starts (run time).
    std::vector<hr::Ref<hr::GameObject>> checkpointList;

    // Hides the children and the minimap marker, moves on to the next follow-up (or completes the
    // level), and removes the tester 1 s later.
    void ActionFun();

    void Start() override;
    // The first entry of the "Player" runs ActionFun; later entries, before the tester is gone,
    // are ignored.
    void OnTriggerEnter(hr::Collider& other) override;
    void DumpRuntime(nlohmann::json& out) const override;

private:
    bool reached_ = false;
};

}  // namespace game
