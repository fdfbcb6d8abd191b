/*
 * Start launches one coroutine that walks obj in list order and sleeps between steps, so no
 * per-frame Update is needed.
 */
#include "game/activities/OneByOne.h"

#include "engine/serial/Registry.h"
#include "game/level/LevelSteps.h"

namespace game {
namespace {

const hr::TypeRegistration<OneByOne> kOneByOne("OneByOne", [](hr::TypeBuilder<OneByOne>& t) {
    t.Field("obj", &OneByOne::obj);
    t.Field("StartDelay", &OneByOne::StartDelay);
    t.Field("delay", &OneByOne::delay);
    t.Field("KeepObjOn", &OneByOne::KeepObjOn);
});

}  // namespace

void OneByOne::Start() {
    StartCoroutine(ShowInTurn(), "OneByOne");
}

hr::Task OneByOne::ShowInTurn() {
    co_await hr::WaitSeconds(StartDelay);
    for (const auto& entry : obj) {
        SetObjectActive(entry, true);
        co_await hr::WaitSeconds(delay);
        // The last entry is hidden as well: with 3 entries, StartDelay 1 and delay 2, the run ends
        // at 7 s.
        if (!KeepObjOn) SetObjectActive(entry, false);
    }
}

}  // namespace game
