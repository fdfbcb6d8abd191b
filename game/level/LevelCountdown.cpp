/*
 * Shows a countdown display and fails the level when it runs out; `timer` must be set before
 * Start, which dereferences it.
 */
#include "game/level/LevelCountdown.h"

#include "engine/core/GameObject.h"
#include "engine/serial/Registry.h"
#include "game/level/GameManager.h"

namespace game {
namespace {

const hr::TypeRegistration<LevelCountdown> kLevelCountdown("LevelCountdown", [](auto& t) {
    t.Field("timer", &LevelCountdown::timer);
    t.Field("seconds", &LevelCountdown::seconds);
});

}  // namespace

void LevelCountdown::Start() {
    TimeManager& countdown = *timer;
    countdown.GetGameObject().SetActive(true);
    countdown.SetDuration(seconds)
        .OnEnd([] {
            // The controller is looked up when time runs out, as it may be gone by then.
            if (GameManager* gm = GameManager::Instance().Get()) gm->Failed();
        })
        .Begin();
}

}  // namespace game
