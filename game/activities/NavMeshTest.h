// NavMeshTest: the destination walker. Every frame while enabled it sends its navigation agent to
// the current position of Destination (which other scripts may move or replace at any time), plays
// "walk" while farther than StoppingDistance, and on arrival stops: the agent and the walker switch
// themselves off, unless KeepGoing. Setposition snaps the walker onto `pos` on arrival. A `dog` only
// follows: no animation, no arrival.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/nav/NavMeshAgent.h"

namespace game {

class GameManager;

class NavMeshTest : public hr::Component {
public:
    hr::Ref<hr::GameObject> Destination;  // the target, followed wherever it goes
    float StoppingDistance = 0.0f;        // metres, straight line: the arrival radius
    hr::Ref<hr::GameObject> temp;         // not used
    hr::Ref<GameManager> GM;              // not used
    bool dog = false;                     // follow only
    bool KeepGoing = false;               // on arrival keep the agent and the walker enabled
    bool Setposition = false;             // on arrival take the pose of `pos` and stop
    hr::Ref<hr::GameObject> pos;          // the snap target

    // The walker's agent, looked up when the component starts.
    hr::NavMeshAgent* Agent() const { return agent_.Get(); }
    // The straight-line distance to Destination measured in the last update.
    float Distance() const { return distance_; }

    void Start() override;
    void Update() override;
    void DumpRuntime(nlohmann::json& out) const override;

private:
    void SetWalk(bool walking);
    void Stop();

    hr::Ref<hr::NavMeshAgent> agent_;
    float distance_ = 0.0f;
};

// Switches `walker` on or off the way level scripts do: its navigation agent and its NavMeshTest
// together. A walker without a NavMeshTest is reported.
void SwitchWalker(hr::GameObject& walker, bool on);

}  // namespace game
