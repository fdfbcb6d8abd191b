/*
 * Keeps an AI walking between places by rewriting its waypoint list. Awake works out the range to
 * draw from, Start makes the first pick, and Update waits for an arrival before calling
 * ChangeDestination. SendTo hands the pick to the AI, and WalksToMine recognises it again later.
 */
#include "game/tasks/RandomDestinations.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/serial/Registry.h"
#include "game/tasks/AI.h"

namespace game {
namespace {

const hr::TypeRegistration<RandomDestinations> kRandomDestinations(
    "RandomDestinations", [](hr::TypeBuilder<RandomDestinations>& t) {
        t.Field("Destination", &RandomDestinations::Destination);
        t.Field("valueSaved", &RandomDestinations::valueSaved);
        t.Field("randomNumber", &RandomDestinations::randomNumber);
        t.Field("destinationCount", &RandomDestinations::destinationCount);
        t.Operation("ChangeDestination", &RandomDestinations::ChangeDestination);
    });

}  // namespace

void RandomDestinations::Awake() {
    // One less than the size: four entries give 3, so Draw picks 0, 1 or 2. An empty list gives
    // -1, and SendTo then reports the index instead of using it.
    destinationCount = static_cast<int>(Destination.size()) - 1;
}

void RandomDestinations::Start() {
    valueSaved = Draw();
    SendTo(valueSaved);
}

void RandomDestinations::Update() {
    AI* ai = GetComponent<AI>();
    if (ai && ai->reachDestination && WalksToMine(*ai)) ChangeDestination();
}

bool RandomDestinations::WalksToMine(const AI& ai) const {
    // SendTo assigns exactly one waypoint, so a list of another length came from elsewhere.
    if (ai.waypoints.size() != 1 || !ai.waypoints.front()) return false;
    const hr::GameObject* goal = ai.waypoints.front().Get();
    return std::any_of(Destination.begin(), Destination.end(),
                       [goal](const hr::Ref<hr::GameObject>& place) { return place.Get() == goal; });
}

int RandomDestinations::Draw() {
    return hr::Random::Of(GetEngine()).Range(0, destinationCount);
}

void RandomDestinations::ChangeDestination() {
    // Cleared first, so the next Update does not take the same arrival for a new one.
    if (AI* ai = GetComponent<AI>()) ai->reachDestination = false;
    // With a single index to draw from, no draw can differ: the character keeps its destination.
    if (randomNumber == valueSaved && destinationCount > 1) {
        // Start leaves randomNumber untouched, so if it picked 2 while randomNumber is 0, the
        // first change goes to 0 without a draw. From then on the two are equal on entry and a new
        // number is drawn until it differs.
        while (randomNumber == valueSaved)
            randomNumber = Draw();
    }
    valueSaved = randomNumber;
    SendTo(randomNumber);
}

void RandomDestinations::SendTo(int index) {
    AI* ai = GetComponent<AI>();
    if (!ai) return;
    if (index < 0 || index >= static_cast<int>(Destination.size())) {
        hr::Log::Errorf("RandomDestinations on '{}': destination {} of {} is missing", GetGameObject().Path(),
                        index, Destination.size());
        return;
    }
    ai->waypoints = {Destination[index]};
    ai->wp_no = 0;
}

}  // namespace game
