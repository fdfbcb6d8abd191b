/*
 * Seats a character in two stages: OnTriggerEnter accepts the sitter and prepares it, and the
 * SitNow coroutine does the timed part. PlayerSit picks which field carries the sitter between
 * them and whether the seat is used up afterwards. seating_ is set only on the player's branch, so
 * it does not hold back an AI character.
 */
#include "game/activities/SitHere.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/serial/Registry.h"
#include "game/activities/ActivitySteps.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSteps.h"
#include "game/presentation/ChairBack.h"
#include "game/tasks/Characters.h"

namespace game {
namespace {

const hr::TypeRegistration<SitHere> kSitHere("SitHere", [](hr::TypeBuilder<SitHere>& t) {
    t.Field("anim", &SitHere::anim);
    t.Field("temp", &SitHere::temp);
    t.Field("Chair", &SitHere::Chair);
    t.Field("SitterName", &SitHere::SitterName);
    t.Field("Player", &SitHere::Player);
    t.Field("PlayerSit", &SitHere::PlayerSit);
    t.Field("SittingPosition", &SitHere::SittingPosition);
    t.Field("GM", &SitHere::GM);
    t.Field("levelFinish", &SitHere::levelFinish);
    t.Field("Enables", &SitHere::Enables);
    t.Field("Disables", &SitHere::Disables);
    t.Operation("EnableObjects", &SitHere::EnableObjects);
    t.Operation("DisableObjects", &SitHere::DisableObjects);
});

}  // namespace

void SitHere::Start() {
    GM = GetEngine().FindObjectOfType<GameManager>();
}

void SitHere::OnTriggerEnter(hr::Collider& other) {
    hr::GameObject& sitter = other.GetGameObject();
    if (sitter.Name() != SitterName || seating_) return;
    if (hr::Animator* animator = AnimatorOf(&sitter)) animator->SetBool("walk", false);
    if (PlayerSit) {
        GameManager* gm = LevelController(GetGameObject());
        // Returning before seating_ is set leaves the seat open, so a later entry can try again.
        if (!gm) return;
        seating_ = true;  // the player sits once
        Player = &sitter;
        gm->CharacterControlsOff();
    }
    temp = &sitter;
    StartCoroutine(SitNow(), "SitNow");
}

hr::Task SitHere::SitNow() {
    if (hr::GameObject* seat = Chair.Get()) {
        SlideChairBack(*seat, GetGameObject());
        co_await hr::WaitSeconds(1.0);
    }
    // Copied into a local, so the steps after the next wait keep this character even if the field
    // is written again meanwhile.
    hr::Ref<hr::GameObject> sitter = PlayerSit ? Player : temp;
    TakePose(*sitter, *SittingPosition);
    EnableObjects();
    // Runs after EnableObjects, so an object in both lists ends up inactive.
    DisableObjects();
    co_await hr::WaitSeconds(0.5);
    if (hr::Animator* animator = AnimatorOf(sitter.Get()); animator && !anim.empty()) animator->Play(anim);
    if (levelFinish)
        if (GameManager* gm = LevelController(GetGameObject())) gm->LevelComplete();
    // The whole object goes, not just the component, so this has to follow the last use of it in
    // the LevelController call.
    if (PlayerSit) GetEngine().Destroy(&GetGameObject());
}

void SitHere::EnableObjects() {
    hr::SetActiveAll(Enables, true);
}

void SitHere::DisableObjects() {
    hr::SetActiveAll(Disables, false);
}

}  // namespace game
