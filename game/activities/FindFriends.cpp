/*
 * Handles the search of one hiding place and adds its result to a tally shared by them all.
 * OnTriggerEnter raises the static friendsCount if somebody hides here, reports on the status
 * panel, then either removes the place or schedules FinishLevel. Since Start zeroes the tally, a
 * place that starts after a friend was found wipes the progress.
 */
#include "game/activities/FindFriends.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/serial/Registry.h"
#include "game/activities/ActivitySteps.h"
#include "game/level/GameManager.h"
#include "game/tasks/Characters.h"

namespace game {
namespace {

// The message in OnTriggerEnter spells out its own 3, so the two must change together.
constexpr int kFriends = 3;        // friends hiding in all
constexpr double kWinDelay = 1.0;  // seconds from the last friend found to the win

const hr::TypeRegistration<FindFriends> kFindFriends("FindFriends", [](hr::TypeBuilder<FindFriends>& t) {
    t.Field("Caught", &FindFriends::Caught);
    t.Field("HidingPerson", &FindFriends::HidingPerson);
    t.Field("StatusPanel", &FindFriends::StatusPanel);
    t.Field("Status", &FindFriends::Status);
    t.Field("GM", &FindFriends::GM);
    t.Operation("FinishLevel", &FindFriends::FinishLevel);
});

}  // namespace

void FindFriends::Start() {
    friendsCount = 0;
    GM = GetEngine().FindObjectOfType<GameManager>();
}

void FindFriends::OnTriggerEnter(hr::Collider& other) {
    if (!IsPlayer(other) || searched_) return;
    searched_ = true;
    std::string message = "No one here! Find somewhere else";
    if (Caught) {
        ++friendsCount;
        message = "You have Caught " + std::to_string(friendsCount) + " friend out of 3";
    }
    if (hr::GameObject* panel = StatusPanel.Get()) panel->SetActive(true);
    if (hr::Text* text = Status.Get()) text->SetText(message);
    if (Caught) {
        if (hr::Animator* found = AnimatorOf(HidingPerson.Get())) found->SetBool("Stand", true);
        if (hr::Animator* panel = AnimatorOf(StatusPanel.Get())) panel->Play("StatusText");
    }
    // At 3 the object has to outlive the delay, because the call runs on this component;
    // FinishLevel destroys it afterwards. With a count of 1 or 2 it goes at once.
    if (friendsCount == kFriends)
        Invoke([this] { FinishLevel(); }, kWinDelay);
    else
        GetEngine().Destroy(&GetGameObject());
}

// Without a level controller no win is started, but the place is still removed.
void FindFriends::FinishLevel() {
    if (GameManager* gm = LevelController(GetGameObject())) StartLevelSuccessful(*gm);
    GetEngine().Destroy(&GetGameObject());
}

void FindFriends::DumpRuntime(nlohmann::json& out) const {
    out["friendsCount"] = friendsCount;
    out["searched"] = searched_;
}

}  // namespace game
