/*
 * Answers the buttons of the layout popup by driving the level flow controller found in Start:
 * opening swaps the HUD for that controller's popup canvas, closing swaps them back. Between the
 * two, a picked layout number is checked, stored and its first object activated.
 */
#include "game/player/CharacterControls.h"

#include "engine/core/Engine.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/serial/Registry.h"
#include "game/level/GameManager.h"
#include "game/presentation/SoundManager.h"

namespace game {
namespace {

// Constants in one source file are constructed from top to bottom, so this record type registers
// before the component whose Controls list holds it.
const hr::TypeRegistration<PlayerControls> kPlayerControls("PlayerControls",
                                                           [](hr::TypeBuilder<PlayerControls>& t) {
                                                               t.Field("PControl", &PlayerControls::PControl);
                                                           });

const hr::TypeRegistration<CharacterControls> kCharacterControls(
    "CharacterControls", [](hr::TypeBuilder<CharacterControls>& t) {
        t.Field("Setting", &CharacterControls::Setting);
        t.Field("AllControls", &CharacterControls::AllControls);
        t.Field("Controls", &CharacterControls::Controls);
        t.Operation("SettingPopUp", &CharacterControls::SettingPopUp);
        t.Operation("ControlsChange", &CharacterControls::ControlsChange);
        t.Operation("ControlsOk", &CharacterControls::ControlsOk);
    });

}  // namespace

// The popup handlers use GM without a null check, so a GameManager must be there to find before a
// button is pressed.
void CharacterControls::Start() {
    GM = GetEngine().FindObjectOfType<GameManager>();
}

void CharacterControls::SettingPopUp() {
    PlayButtonClick();
    GM->PopupCanvas->SetActive(true);
    GM->GuiOff();
}

void CharacterControls::ControlsChange(int ControlValue) {
    PlayButtonClick();
    // Tested before the store is touched, so a refused number leaves the saved C_Num as it was.
    // With three layouts, 0 to 2 pass and 3 is refused; the range tests come first because
    // PControl.empty() already indexes Controls.
    if (ControlValue < 0 || ControlValue >= static_cast<int>(Controls.size()) ||
        Controls[ControlValue].PControl.empty()) {
        hr::Log::Errorf("{}: CharacterControls has no control layout {} (Controls holds {})",
                        GetGameObject().Path(), ControlValue, Controls.size());
        return;
    }
    GetEngine().Store().SetInt("C_Num", ControlValue);
    Controls[ControlValue].PControl[0]->SetActive(true);
}

void CharacterControls::ControlsOk() {
    PlayButtonClick();
    GM->PopupCanvas->SetActive(false);
    GM->GuiOn();
}

}  // namespace game
