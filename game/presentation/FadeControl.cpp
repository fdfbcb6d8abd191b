/*
 * Sequences one level transition in a single coroutine that Start launches: fade, switch objects,
 * place the camera, wait, then activate the next link. The switches are timed to fall while the
 * overlay covers the view. The GameManager and nextCheckpoint must be present, while
 * cameraPosition may be left empty.
 */
#include "game/presentation/FadeControl.h"

#include "engine/core/Engine.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/serial/Registry.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSteps.h"
#include "game/presentation/Fader.h"

namespace game {
namespace {

const hr::TypeRegistration<FadeControl> kFadeControl("FadeControl", [](auto& t) {
    t.Field("nextCheckpoint", &FadeControl::nextCheckpoint);
    t.Field("joyStickoff", &FadeControl::joyStickoff);
    t.Field("waitTime", &FadeControl::waitTime);
    t.Field("fadeOut", &FadeControl::fadeOut);
    t.Field("cameraPosition", &FadeControl::cameraPosition);
    t.Field("playerHide", &FadeControl::playerHide);
    t.Field("playerShow", &FadeControl::playerShow);
    t.Field("itemsToEnable", &FadeControl::itemsToEnable);
    t.Field("itemsToDisable", &FadeControl::itemsToDisable);
    t.Operation("EnableDisable", &FadeControl::EnableDisable);
});

// The switch happens while the overlay is nearly up.
constexpr double kSwitchAfterSeconds = 0.5;

}  // namespace

void FadeControl::Start() {
    StartCoroutine(Run(), "FadeControl");
}

hr::Task FadeControl::Run() {
    GameManager& gm = *GameManager::Instance();
    if (!fadeOut) {
        gm.FadeInOut();
        co_await hr::WaitSeconds(kSwitchAfterSeconds);
    } else {
        // This fade begins with the overlay fully opaque, so the switch below can follow without a
        // wait.
        Fader::Instance()->Fade(FadeAction::FadeOut);
    }
    EnableDisable();
    if (hr::GameObject* spot = cameraPosition.Get()) {
        gm.MainCameraOff();
        TakePose(*gm.mainCamera, *spot);
    }
    if (playerHide) SetPlayerBody(false);
    co_await hr::WaitSeconds(waitTime);
    // The next link is activated before the controls return and before this object goes. After a
    // fade in and out with a waitTime of 2, that is 2.5 s from the start.
    nextCheckpoint->SetActive(true);
    if (!joyStickoff) GameManager::Instance()->CharacterControlsOn();
    if (playerShow) SetPlayerBody(true);
    GetEngine().Destroy(&GetGameObject());
}

void FadeControl::EnableDisable() {
    hr::SetActiveAll(itemsToEnable, true);
    hr::SetActiveAll(itemsToDisable, false);
}

void FadeControl::SetPlayerBody(bool shown) {
    hr::GameObject& player = *GameManager::Instance()->player;
    // With five children, indices 0 to 3 are visited; with one or none, nothing happens. Only a
    // mesh on the child itself counts, and children without one are skipped.
    for (int i = 0; i + 1 < player.ChildCount(); ++i)
        if (auto* mesh = player.Child(i)->GetComponent<hr::SkinnedMeshRenderer>()) mesh->SetEnabled(shown);
}

}  // namespace game
