/*
 * Sends an AI driver along a looping list of destinations and halts it while blockers are in the
 * trigger volume. isPatrolling is a one-shot request: the initial delay or an arrival raises it,
 * and Update answers it by sending the car to destPoint. Stopping is separate from routing: the
 * trigger callbacks count blockers and stop or resume the driver without touching destPoint.
 */
#include "game/player/CarAI.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/serial/Registry.h"

namespace game {
namespace {

const hr::TypeRegistration<CarAI> kCarAI("CarAI", [](hr::TypeBuilder<CarAI>& t) {
    t.Field("destinations", &CarAI::destinations);
    t.Field("playerTrigger", &CarAI::playerTrigger);
    t.Field("initialDelay", &CarAI::initialDelay);
    t.Field("stopTime", &CarAI::stopTime);
    t.Field("agent", &CarAI::agent);
    t.Field("destPoint", &CarAI::destPoint);
    t.Field("isPatrolling", &CarAI::isPatrolling);
    t.Operation("GotoNextPoint", &CarAI::GotoNextPoint);
    t.Operation("resume", &CarAI::resume);
});

// Metres from the destination at which it counts as reached.
constexpr float kArrival = 0.5f;

}  // namespace

void CarAI::Start() {
    // A driver set in the scene wins over the one on the same object.
    if (!agent) agent = GetComponent<hr::AiCarController>();
    if (!agent) hr::Log::Errorf("{}: CarAI has no AiCarController to drive it", GetGameObject().Path());
    StartCoroutine(SetOff(), "SetOff");
}

// Only raises the request; the next Update does the sending.
hr::Task CarAI::SetOff() {
    co_await hr::WaitSeconds(initialDelay);
    isPatrolling = true;
}

void CarAI::GotoNextPoint() {
    hr::AiCarController* driver = agent.Get();
    if (!driver || destinations.empty()) return;
    // destPoint can come from scene data, so it is checked before it is used as an index.
    if (destPoint < 0 || destPoint >= static_cast<int>(destinations.size())) {
        hr::Log::Errorf("{}: CarAI destPoint {} is outside its {} destinations; it starts from the first",
                        GetGameObject().Path(), destPoint, destinations.size());
        destPoint = 0;
    }
    hr::GameObject* point = destinations[static_cast<std::size_t>(destPoint)].Get();
    // Returns without marking the car as sent and without moving destPoint on, so a missing first
    // destination leaves it waiting.
    if (!point) {
        hr::Log::Errorf("{}: CarAI destination {} is missing", GetGameObject().Path(), destPoint);
        return;
    }
    driver->SetDestination(point->GetTransform().Position());
    sent_ = true;
}

void CarAI::Update() {
    // Sending comes before the arrival test below, so the distance is measured to the new
    // destination, not the one just reached.
    if (isPatrolling) {
        GotoNextPoint();
        isPatrolling = false;
    }
    hr::AiCarController* driver = agent.Get();
    // Before it was first sent there is nothing to arrive at: the delay must hold it.
    if (!driver || !sent_ || destinations.empty()) return;
    if (driver->RemainingDistance() < kArrival) {
        // The remainder closes the loop: with 3 destinations, 2 is followed by (2 + 1) % 3 = 0.
        destPoint = (destPoint + 1) % static_cast<int>(destinations.size());
        isPatrolling = true;
    }
}

// Enter and exit share this test, so that a blocker counted in is counted out by the same rule.
bool CarAI::Blocks(hr::Collider& other) const {
    return &other == playerTrigger.Get() || other.GetGameObject().CompareTag("Hurdle");
}

void CarAI::OnTriggerEnter(hr::Collider& other) {
    if (!Blocks(other)) return;
    // Counting matters when blockers overlap: with two inside, the first to leave brings the count
    // to 1 and the car stays stopped.
    ++blockers_;
    // A blocker that arrives during the wait cancels the pending resume, which would otherwise
    // start the car with something in its way.
    if (pendingResume_) CancelInvoke(pendingResume_);
    pendingResume_ = 0;
    if (hr::AiCarController* driver = agent.Get()) driver->Stop();
}

void CarAI::OnTriggerExit(hr::Collider& other) {
    // The zero test keeps the count from going negative on an exit with no counted entry.
    if (!Blocks(other) || blockers_ == 0) return;
    // It drives on only once nothing it stops for is left in its volume.
    if (--blockers_ > 0) return;
    pendingResume_ = Invoke(
        [this] {
            // Zero means no resume is pending, so it is cleared as soon as the call fires and a
            // later entry does not cancel a finished one.
            pendingResume_ = 0;
            resume();
        },
        stopTime);
}

void CarAI::resume() {
    if (hr::AiCarController* driver = agent.Get()) driver->Resume();
}

void CarAI::DumpRuntime(nlohmann::json& out) const {
    out["sent"] = sent_;
    out["blockers"] = blockers_;
    const hr::AiCarController* driver = agent.Get();
    out["stopped"] = driver && driver->IsStopped();
}

}  // namespace game
