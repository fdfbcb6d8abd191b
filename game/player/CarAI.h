// CarAI: a traffic car that drives its route over and over, one destination at a time, and stops
// for the player. After initialDelay it heads for destination destPoint; on arriving it takes the next
// (after the last, the first again). While the player's trigger, or anything tagged "Hurdle", is in its
// volume it stands; stopTime seconds after the way is clear it drives on.
#pragma once

#include <cstdint>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"
#include "engine/physics/Collider.h"
#include "engine/vehicle/AiCarController.h"

namespace game {

class CarAI : public hr::Component {
public:
    std::vector<hr::Ref<hr::GameObject>> destinations;  // the route, driven in order and round again
    hr::Ref<hr::Collider> playerTrigger;                // the collider it stops for
    float initialDelay = 0.0f;                          // seconds before it sets off
    float stopTime = 4.0f;                              // seconds it waits after the way is clear
    hr::Ref<hr::AiCarController> agent;                 // what drives it; unset: the one on its object
    int destPoint = 0;                                  // the destination it drives to
    bool isPatrolling = false;                          // send it to destPoint at the next frame

    // Sends it to destPoint.
    void GotoNextPoint();
    // Lets it drive again.
    void resume();

    void Start() override;
    void Update() override;
    void OnTriggerEnter(hr::Collider& other) override;
    void OnTriggerExit(hr::Collider& other) override;
    // {"sent", "blockers", "stopped"}.
    void DumpRuntime(nlohmann::json& out) const override;

private:
    bool Blocks(hr::Collider& other) const;
    hr::Task SetOff();

    bool sent_ = false;                // it has been given a destination: arrivals count from then
    int blockers_ = 0;                 // what it stops for that is in its volume now
    std::uint64_t pendingResume_ = 0;  // the delayed resume after the way cleared
};

}  // namespace game
