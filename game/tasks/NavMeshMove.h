// NavMeshMove: sends its object's navigation agent to Destination at `speed` and keeps `distance`, the
// straight-line distance left, for whoever waits on the walk (the footprint trail).
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/nav/NavMeshAgent.h"

namespace game {

class NavMeshMove : public hr::Component {
public:
    hr::Ref<hr::GameObject> Destination;
    float speed = 3.5f;             // m/s given to the agent
    float StoppingDistance = 0.0f;  // metres: the walk counts as done within it

    // --- run-time --------------------------------------------------------------------------------
    float distance = 0.0f;  // metres to Destination, updated every frame
    hr::Ref<hr::NavMeshAgent> agent;

    void Start() override;
    void Update() override;
    void DumpRuntime(nlohmann::json& out) const override;
};

}  // namespace game
