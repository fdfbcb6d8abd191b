/*
 * Sets the race going in one pass over Opponents, handing each racer over to its own RacerJump,
 * which does the moving from then on.
 */
#include "game/activities/RaceStarter.h"

#include "engine/core/Log.h"
#include "engine/serial/Registry.h"
#include "game/activities/RacerJump.h"
#include "game/level/LevelSteps.h"

namespace game {
namespace {

const hr::TypeRegistration<RaceStarter> kRaceStarter("RaceStarter", [](hr::TypeBuilder<RaceStarter>& t) {
    t.Field("Opponents", &RaceStarter::Opponents);
    t.Field("StartLine", &RaceStarter::StartLine);
    t.Operation("LetsRun", &RaceStarter::LetsRun);
});

}  // namespace

void RaceStarter::LetsRun() {
    SetObjectActive(StartLine, false);
    for (const auto& opponent : Opponents) {
        hr::GameObject* racer = opponent.Get();
        // An empty reference gives a null runner just as an object without RacerJump does, so
        // either is reported and the loop goes on to the next opponent.
        if (RacerJump* runner = racer ? racer->GetComponent<RacerJump>() : nullptr)
            runner->RaceStarted();
        else
            hr::Log::Errorf("{}: an opponent is missing or has no RacerJump", GetGameObject().Path());
    }
}

}  // namespace game
