/*
 * Plays a short hand-washing cut in place of the player. OnTriggerEnter closes the trigger and
 * starts Washing, which calls SwitchCut twice, once to bring the cut in and once to take it back.
 * The figure shown is picked by the current texture selection.
 */
#include "game/activities/WashHands.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/serial/Registry.h"
#include "game/activities/ActivitySteps.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSteps.h"
#include "game/shop/PlayerTextureCustomization.h"

namespace game {
namespace {

const hr::TypeRegistration<WashHands> kWashHands("WashHands", [](hr::TypeBuilder<WashHands>& t) {
    t.Field("HandwashPlayer", &WashHands::HandwashPlayer);
    t.Field("CutCamera", &WashHands::CutCamera);
    t.Field("Next", &WashHands::Next);
});

}  // namespace

void WashHands::OnTriggerEnter(hr::Collider& other) {
    if (!IsPlayer(other) || washing_) return;
    // Tested before washing_ is set, so an entry without a controller changes nothing and a later
    // one can still start.
    if (!LevelController(GetGameObject())) return;
    washing_ = true;
    if (hr::GameObject* marker = GetGameObject().Child(0)) GetEngine().Destroy(marker);
    SetBoxCollider(GetGameObject(), false);
    StartCoroutine(Washing(), "Washing");
}

hr::Task WashHands::Washing() {
    GameManager& gm = *GameManager::Instance();
    gm.FadeInOut();
    co_await hr::WaitSeconds(1.0);
    gm.GuiOff();
    gm.CharacterControlsOff();
    // The current selection is the garage's shown entry, 0 until the garage shows another.
    const int selection = PlayerTextureCustomization::ID;
    hr::GameObject* figure = nullptr;
    // With three figures, selections 0 to 2 are valid; 3 logs the error and the cut plays with no
    // figure.
    if (selection >= 0 && selection < static_cast<int>(HandwashPlayer.size()))
        figure = HandwashPlayer[static_cast<std::size_t>(selection)].Get();
    else
        hr::Log::Errorf("{}: no hand-washing figure for selection {} (HandwashPlayer has {})",
                        GetGameObject().Path(), selection, HandwashPlayer.size());
    // Held in a Ref across the wait and read again afterwards; SwitchCut accepts null.
    hr::Ref<hr::GameObject> shown(figure);
    SwitchCut(true, figure);
    co_await hr::WaitSeconds(4.0);
    SwitchCut(false, shown.Get());
    SetObjectActive(Next, true);
    gm.GuiOn();
    gm.CharacterControlsOn();
    GetEngine().Destroy(&GetGameObject());
}

// One flag drives both directions, so the player and main camera are switched opposite to the cut
// camera and figure.
void WashHands::SwitchCut(bool cut, hr::GameObject* figure) {
    GameManager& gm = *GameManager::Instance();
    SetObjectActive(gm.player, !cut);
    SetObjectActive(gm.mainCamera, !cut);
    SetObjectActive(CutCamera, cut);
    if (figure) figure->SetActive(cut);
}

}  // namespace game
