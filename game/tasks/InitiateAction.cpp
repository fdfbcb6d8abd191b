/*
 * Registers the component's fields and OnAction under fixed names, then runs in two steps. Start
 * tags the player and schedules OnAction, and OnAction fires the event.
 */
#include "game/tasks/InitiateAction.h"

#include "engine/serial/Registry.h"

namespace game {
namespace {

const hr::TypeRegistration<InitiateAction> kInitiateAction("InitiateAction",
                                                           [](hr::TypeBuilder<InitiateAction>& t) {
                                                               t.Field("player", &InitiateAction::player);
                                                               t.Field("tag", &InitiateAction::tag);
                                                               t.Field("waitTime", &InitiateAction::waitTime);
                                                               t.Field("Action", &InitiateAction::Action);
                                                               t.Operation("OnAction",
                                                                           &InitiateAction::OnAction);
                                                           });

}  // namespace

void InitiateAction::Start() {
    if (player) player->SetTag(tag);
    // The tag is set before the delay begins, so the listeners of Action find the player already
    // tagged, even with a waitTime of 0. Without a player the event is still scheduled.
    Invoke([this] { OnAction(); }, waitTime);
}

void InitiateAction::OnAction() {
    Action.Invoke();
}

}  // namespace game
