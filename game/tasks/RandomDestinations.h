// RandomDestinations: sends its character's AI to randomly chosen places, forever — a new one each time
// it arrives, never the one it stands at. The last entry of Destination is never chosen. With fewer
// than three entries there is only one place to choose, and the character stays there. It reacts only
// to arrivals at its own places: while a level's chain has given the AI other waypoints, it keeps out.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace game {

class AI;

class RandomDestinations : public hr::Component {
public:
    std::vector<hr::Ref<hr::GameObject>> Destination;
    int valueSaved = 0;         // the current pick
    int randomNumber = 0;       // the next pick
    int destinationCount = -1;  // picks are drawn from [0, destinationCount); set when it wakes

    // Sends the character on to another destination.
    void ChangeDestination();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    int Draw();
    // True while the AI walks to one of Destination's entries (and not a chain's waypoint).
    bool WalksToMine(const AI& ai) const;
    // Makes entry `index` the AI's one waypoint; an index outside Destination is reported.
    void SendTo(int index);
};

}  // namespace game
