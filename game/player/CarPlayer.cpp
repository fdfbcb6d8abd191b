/*
 * Carries the player into and out of a car as two chains of delayed steps. EnterCar starts a fade
 * and CarEntering makes the switch a second later; ExitCar does the same for CarExiting, and
 * ControlsOn follows half a second after that. The GameManager supplies the controls, cameras and
 * current mode and level, which pick the record of objects to switch. Next, position and
 * joystickOff are read only in the later exit steps, so they can be set just before ExitCar.
 */
#include "game/player/CarPlayer.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/hud/IndicatorTarget.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serial/Registry.h"
#include "game/frontend/OnBoardingManager.h"
#include "game/level/GameManager.h"

namespace game {
namespace {

// Statics in one file are initialised in order, so the nested record types are registered before
// the component that holds them.
const hr::TypeRegistration<CarPlayer::Level> kLevel("CarLevel", [](auto& t) {
    t.Field("checkpoint", &CarPlayer::Level::checkpoint);
    t.Field("onItems", &CarPlayer::Level::onItems);
    t.Field("offItems", &CarPlayer::Level::offItems);
});

const hr::TypeRegistration<CarPlayer::Mode> kMode("CarMode", [](auto& t) {
    t.Field("modeName", &CarPlayer::Mode::modeName);
    t.Field("levels", &CarPlayer::Mode::levels);
});

const hr::TypeRegistration<CarPlayer> kCarPlayer("CarPlayer", [](hr::TypeBuilder<CarPlayer>& t) {
    t.Field("SitPlayer", &CarPlayer::SitPlayer);
    t.Field("OutPosition", &CarPlayer::OutPosition);
    t.Field("temp", &CarPlayer::temp);
    t.Field("modes", &CarPlayer::modes);
    t.Field("Next", &CarPlayer::Next);
    t.Field("position", &CarPlayer::position);
    t.Field("joystickOff", &CarPlayer::joystickOff);
    t.Operation("EnterCar", &CarPlayer::EnterCar);
    t.Operation("CarEntering", &CarPlayer::CarEntering);
    t.Operation("Disable", &CarPlayer::Disable);
    t.Operation("ExitCar", &CarPlayer::ExitCar);
    t.Operation("CarExiting", &CarPlayer::CarExiting);
    t.Operation("ControlsOn", &CarPlayer::ControlsOn);
    t.Operation("Enable", &CarPlayer::Enable);
});

// The saved flag of the driving walkthrough: 0 until the first drive.
constexpr const char* kGasKey = "Gas";

GameManager& Manager() {
    return *GameManager::Instance();
}

hr::Rigidbody* Body(hr::GameObject& car) {
    return car.GetComponent<hr::Rigidbody>();
}

void PlaceAt(hr::GameObject& object, const hr::GameObject& place) {
    object.GetTransform().SetPosition(place.GetTransform().Position());
    object.GetTransform().SetRotation(place.GetTransform().Rotation());
}

}  // namespace

// The result points into modes, so it is valid only until that list changes; callers use it at
// once.
const CarPlayer::Level* CarPlayer::CurrentLevel() const {
    const GameManager& gm = Manager();
    const int mode = gm.currentModeIndex, level = gm.currentLevelIndex;
    // The mode is checked before it is used to index modes for the level check. In a mode with 4
    // levels, level 3 is accepted and level 4 gives null.
    if (mode < 0 || mode >= static_cast<int>(modes.size()) || level < 0 ||
        level >= static_cast<int>(modes[static_cast<std::size_t>(mode)].levels.size())) {
        hr::Log::Errorf("{}: CarPlayer has no record for mode {} level {}; nothing of the level is switched",
                        GetGameObject().Path(), mode, level);
        return nullptr;
    }
    return &modes[static_cast<std::size_t>(mode)].levels[static_cast<std::size_t>(level)];
}

// --- getting in -----------------------------------------------------------------------------------------

void CarPlayer::EnterCar() {
    // A second tap during the fade is ignored; otherwise CarEntering would be scheduled twice.
    if (entering_) return;
    entering_ = true;
    GameManager& gm = Manager();
    gm.GuiOff();
    gm.CharacterControlsOff();
    if (hr::GameObject* map = gm.Map.Get()) map->SetActive(true);
    // Switches off just the driver's indicator; the driver object itself stays until CarEntering.
    if (hr::GameObject* driver = SitPlayer.Get())
        if (auto* indicator = driver->GetComponent<hr::IndicatorTarget>()) indicator->SetEnabled(false);
    gm.FadeInOut();
    // The second's delay leaves the fade time to run before the visible switch.
    Invoke([this] { CarEntering(); }, 1.0);
}

void CarPlayer::CarEntering() {
    // Cleared first, so the car can be entered again after a later exit.
    entering_ = false;
    GameManager& gm = Manager();
    gm.GetInCar();
    hr::KeyValueStore& store = GetEngine().Store();
    // A missing key reads as 0, so a new store counts as a first drive.
    if (store.GetInt(kGasKey, 0) == 0) {
        hr::DrivingControls* controls = gm.TorqCanvas.Get();
        if (auto* walkthrough = controls ? controls->GetComponent<OnBoardingManager>() : nullptr)
            walkthrough->Initiate();
        else
            hr::Log::Warning(
                "the driving controls have no OnBoardingManager: the first drive has no walkthrough");
        // Set even when no walkthrough was found, so the warning appears once and not on each
        // drive.
        store.SetInt(kGasKey, 1);
    }
    gm.CarControlsOn();
    // Without a level record the destination stays as it is, but the rest of getting in goes on.
    if (const Level* level = CurrentLevel())
        if (hr::GameObject* destination = level->checkpoint.Get()) destination->SetActive(true);
    // Runs after the checkpoint is activated, so a checkpoint also listed in offItems ends up off.
    Disable();
    if (hr::GameObject* driver = SitPlayer.Get()) driver->SetActive(false);
    if (hr::GameObject* button = gm.CarInButton.Get()) button->SetActive(false);
    if (hr::GameObject* after = temp.Get()) after->SetActive(true);
}

void CarPlayer::Disable() {
    if (const Level* level = CurrentLevel()) hr::SetActiveAll(level->offItems, false);
}

// --- getting out ----------------------------------------------------------------------------------------

void CarPlayer::ExitCar() {
    // Raised drag slows the car during the fade, before CarExiting takes it out of the simulation.
    if (hr::Rigidbody* body = Body(GetGameObject())) body->drag = 5.0f;
    Manager().FadeInOut();
    Invoke([this] { CarExiting(); }, 1.0);
}

void CarPlayer::CarExiting() {
    // Made kinematic before it is placed, so that forces and leftover speed do not carry it off
    // its parking place.
    if (hr::Rigidbody* body = Body(GetGameObject())) body->isKinematic = true;
    // Without a parking place the car stays where it stopped.
    if (hr::GameObject* park = position.Get()) PlaceAt(GetGameObject(), *park);
    hr::GameObject& walker = *Manager().player;
    // The player is placed while still to be activated, so she appears beside the car and not
    // where she got in. OutPosition is read after the car is parked, so if it is attached to the
    // car it has moved along.
    PlaceAt(walker, *OutPosition);
    walker.SetActive(true);
    // Controls come back half a second later, 1.5 s after ExitCar in all.
    Invoke([this] { ControlsOn(); }, 0.5);
}

void CarPlayer::ControlsOn() {
    GameManager& gm = Manager();
    // The cameras are swapped here and not in CarExiting, so the car camera stays on for that half
    // second.
    if (hr::GameObject* carCamera = gm.carCamera.Get()) carCamera->SetActive(false);
    if (hr::GameObject* mainCamera = gm.mainCamera.Get()) mainCamera->SetActive(true);
    Enable();
    gm.CarControlsOff();
    // joystickOff holds back just the walking controls; the car's controls are turned off either
    // way.
    if (!joystickOff) gm.CharacterControlsOn();
    gm.ShowCoins();
    // Activated last, when the player is out and the level's objects have been switched.
    if (hr::GameObject* next = Next.Get()) next->SetActive(true);
}

// The counterpart of Disable: getting in turns offItems off, and getting out turns onItems on. The
// lists are separate, so an object meant to return has to be in both.
void CarPlayer::Enable() {
    if (const Level* level = CurrentLevel()) hr::SetActiveAll(level->onItems, true);
}

void CarPlayer::DumpRuntime(nlohmann::json& out) const {
    // True only between EnterCar and CarEntering, not for the whole drive.
    out["entering"] = entering_;
}

}  // namespace game
