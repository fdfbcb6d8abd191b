/*
 * Runs one timed sequence from Start to its own removal, with the StandUp coroutine doing all the
 * work.
 */
#include "game/activities/Stand.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/serial/Registry.h"
#include "game/player/PlayerMove.h"

namespace game {
namespace {

const hr::TypeRegistration<Stand> kStand("Stand", [](hr::TypeBuilder<Stand>& t) {
    t.Field("Player", &Stand::Player);
    t.Field("delay", &Stand::delay);
});

}  // namespace

void Stand::Start() {
    StartCoroutine(StandUp(), "Stand");
}

hr::Task Stand::StandUp() {
    co_await hr::WaitSeconds(delay);
    Player->Play("Stand");
    co_await hr::WaitSeconds(1.0);
    // Player refers to the Animator, so PlayerMove is looked up on the object that carries it.
    if (auto* move = Player->GetGameObject().GetComponent<PlayerMove>())
        move->SetEnabled(true);
    else
        hr::Log::Errorf("{}: '{}' has no PlayerMove to give back", GetGameObject().Path(),
                        Player->GetGameObject().Path());
    // Reached from both branches, so a missing PlayerMove is reported and the object still goes.
    GetEngine().Destroy(&GetGameObject());
}

}  // namespace game
