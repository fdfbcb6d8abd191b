// FootPrint_Instan: lays a trail of footprints from the player to a destination. A walker (NavObj, with
// NavMeshMove and an agent) starts at the player and walks there; every 0.3 s a copy of FootPrint is
// left where it stands, until it is within its stopping distance, when the walker goes. The prints stay.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/tasks/NavMeshMove.h"

namespace game {

class FootPrint_Instan : public hr::Component {
public:
    hr::Ref<hr::GameObject> NavObj;     // the walker
    hr::Ref<hr::GameObject> FootPrint;  // the template copied
    float heightAdjustment = 0.0f;      // metres above the walker the prints lie

    // --- run-time --------------------------------------------------------------------------------
    hr::Ref<hr::NavMeshAgent> agent;
    hr::Ref<NavMeshMove> MeshAgent;
    hr::Ref<hr::GameObject> clone;  // the latest print

    void Start() override;

private:
    hr::Task LayTrail();
};

}  // namespace game
