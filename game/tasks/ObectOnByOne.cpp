/*
 * Start launches a coroutine that walks the list once and ends after the last entry.
 */
#include "game/tasks/ObectOnByOne.h"

#include "engine/serial/Registry.h"

namespace game {
namespace {

const hr::TypeRegistration<ObectOnByOne> kObectOnByOne("ObectOnByOne", [](hr::TypeBuilder<ObectOnByOne>& t) {
    t.Field("objectsToAppear", &ObectOnByOne::objectsToAppear);
    t.Field("delayBetweenObjects", &ObectOnByOne::delayBetweenObjects);
});

}  // namespace

void ObectOnByOne::Start() {
    StartCoroutine(ShowObjects(), "ShowObjects");
}

hr::Task ObectOnByOne::ShowObjects() {
    for (const auto& object : objectsToAppear) {
        // The wait precedes the check, so an empty entry still uses up its turn: with a 2 second
        // delay and the second entry empty, the third object appears at 6 seconds.
        co_await hr::WaitSeconds(delayBetweenObjects);
        if (object) object->SetActive(true);
    }
}

}  // namespace game
