#include "game/level/GameManager.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/serial/Registry.h"
#include "game/player/MainCamera.h"
#include "game/presentation/Fader.h"

namespace game {
namespace {

const hr::TypeRegistration<GameManager> kGameManager("GameManager", [](hr::TypeBuilder<GameManager>& t) {
    t.Field("player", &GameManager::player);
    t.Field("car", &GameManager::car);
    t.Field("mainCamera", &GameManager::mainCamera);
    t.Field("PlayModeGUI", &GameManager::PlayModeGUI);
    t.Field("CharacterGUI", &GameManager::CharacterGUI);
    t.Field("TorqCanvas", &GameManager::TorqCanvas);
    t.Field("Map", &GameManager::Map);
    t.Field("PopupCanvas", &GameManager::PopupCanvas);
    t.Field("DialogBox", &GameManager::DialogBox);
    t.Field("Dialogtext", &GameManager::Dialogtext);
    t.Field("NextBtn", &GameManager::NextBtn);
    t.Field("D_OffBtn", &GameManager::D_OffBtn);
    t.Field("coinsBar", &GameManager::coinsBar);
    t.Operation("GuiOn", &GameManager::GuiOn);
    t.Operation("GuiOff", &GameManager::GuiOff);
    t.Operation("CharacterControlsOn", &GameManager::CharacterControlsOn);
    t.Operation("CharacterControlsOff", &GameManager::CharacterControlsOff);
    t.Operation("Chatting", &GameManager::Chatting);
    t.Operation("ShowCoins", &GameManager::ShowCoins);
    t.Operation("HideCoins", &GameManager::HideCoins);
    t.Operation("MainCameraOn", &GameManager::MainCameraOn);
    t.Operation("MainCameraOff", &GameManager::MainCameraOff);
    t.Operation("FadeInOut", &GameManager::FadeInOut);
    t.Operation("LevelComplete", &GameManager::LevelComplete);
});

void SetAllActive(const std::vector<hr::Ref<hr::GameObject>>& objects, bool active) {
    for (const auto& ref : objects)
        if (hr::GameObject* o = ref.Get()) o->SetActive(active);
}

}  // namespace

void GameManager::Awake() {
    Instance = this;
}

void GameManager::GuiOn() {
    SetGui(true);
}
void GameManager::GuiOff() {
    SetGui(false);
}

void GameManager::SetGui(bool active) {
    SetAllActive(PlayModeGUI, active);
    hr::GameObject* driven = car.Get();
    if (driven && driven->CompareTag("Player") && Map) Map->SetActive(active);
}

void GameManager::CharacterControlsOn() {
    SetAllActive(CharacterGUI, true);
}
void GameManager::CharacterControlsOff() {
    SetAllActive(CharacterGUI, false);
}

void GameManager::Chatting() {
    levelManager->Statement();
}

void GameManager::ShowCoins() {
    coinsBar->gameObject().SetActive(true);
}
void GameManager::HideCoins() {
    coinsBar->gameObject().SetActive(false);
}

void GameManager::MainCameraOn() {
    SetFollowCamera(true);
}
void GameManager::MainCameraOff() {
    SetFollowCamera(false);
}

void GameManager::SetFollowCamera(bool enabled) {
    if (auto* follow = mainCamera->GetComponent<MainCamera>()) follow->SetEnabled(enabled);
}

void GameManager::FadeInOut() {
    PopupCanvas->SetActive(true);
    Fader& fader = *Fader::Instance;
    fader.waitTime = 1.0f;
    fader.Fade(FadeAction::FadeInAndOut);
}

void GameManager::LevelComplete() {
    hr::Log::Info("LevelComplete");
    levelCompleted.Invoke();
}

float GameManager::CurrentCamAngle() const {
    return 0.0f;
}

void GameManager::DumpRuntime(nlohmann::json& out) const {
    out["currentLevelIndex"] = currentLevelIndex;
    out["Run"] = Run;
}

}  // namespace game
