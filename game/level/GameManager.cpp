#include "game/level/GameManager.h"

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/hud/MinimapDisplay.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serial/Registry.h"
#include "engine/vehicle/VehicleController.h"
#include "game/ads/AdsManager.h"
#include "game/ads/WatchVideo.h"
#include "game/data/GameData.h"
#include "game/data/SavedData.h"
#include "game/frontend/AdLoad.h"
#include "game/frontend/FrontEndPieces.h"
#include "game/level/LevelEnbalesDisables.h"
#include "game/level/LevelSteps.h"
#include "game/player/MainCamera.h"
#include "game/player/Player.h"
#include "game/player/PlayerAnimationC.h"
#include "game/player/PlayerInputControllerC.h"
#include "game/player/PlayerMove.h"
#include "game/presentation/Fader.h"
#include "game/presentation/SoundManager.h"

namespace game {
namespace {

const hr::TypeRegistration<GameLevel> kGameLevel("GameLevel", [](hr::TypeBuilder<GameLevel>& t) {
    t.Field("spawnPoint", &GameLevel::spawnPoint);
    t.Field("levelObject", &GameLevel::levelObject);
    t.Field("cutscene", &GameLevel::cutscene);
    t.Field("reward", &GameLevel::reward);
});

const hr::TypeRegistration<GameMode> kGameMode("GameMode", [](hr::TypeBuilder<GameMode>& t) {
    t.Field("modeName", &GameMode::modeName);
    t.Field("levels", &GameMode::levels);
});

const hr::TypeRegistration<GameManager> kGameManager("GameManager", [](hr::TypeBuilder<GameManager>& t) {
    t.Field("gameModes", &GameManager::gameModes);
    t.Field("player", &GameManager::player);
    t.Field("teacher", &GameManager::teacher);
    t.Field("Otherplayer", &GameManager::Otherplayer);
    t.Field("daughter", &GameManager::daughter);
    t.Field("dad", &GameManager::dad);
    t.Field("son", &GameManager::son);
    t.Field("car", &GameManager::car);
    t.Field("mainCamera", &GameManager::mainCamera);
    t.Field("carCamera", &GameManager::carCamera);
    t.Field("successCamera", &GameManager::successCamera);
    t.Field("PlayModeGUI", &GameManager::PlayModeGUI);
    t.Field("CharacterGUI", &GameManager::CharacterGUI);
    t.Field("CarGUI", &GameManager::CarGUI);
    t.Field("TorqCanvas", &GameManager::TorqCanvas);
    t.Field("Map", &GameManager::Map);
    t.Field("CarInButton", &GameManager::CarInButton);
    t.Field("PopupCanvas", &GameManager::PopupCanvas);
    t.Field("Instruction", &GameManager::Instruction);
    t.Field("OkButton", &GameManager::OkButton);
    t.Field("StatementText", &GameManager::StatementText);
    t.Field("Info", &GameManager::Info);
    t.Field("InfoText", &GameManager::InfoText);
    t.Field("Pause", &GameManager::Pause);
    t.Field("PauseText", &GameManager::PauseText);
    t.Field("Setting", &GameManager::Setting);
    t.Field("Win", &GameManager::Win);
    t.Field("WinEnd", &GameManager::WinEnd);
    t.Field("Loose", &GameManager::Loose);
    t.Field("nextLevel", &GameManager::nextLevel);
    t.Field("skipLevelButton", &GameManager::skipLevelButton);
    t.Field("doubleReward", &GameManager::doubleReward);
    t.Field("LevelRewardText", &GameManager::LevelRewardText);
    t.Field("DialogBox", &GameManager::DialogBox);
    t.Field("Dialogtext", &GameManager::Dialogtext);
    t.Field("NextBtn", &GameManager::NextBtn);
    t.Field("D_OffBtn", &GameManager::D_OffBtn);
    t.Field("cutscenePanel", &GameManager::cutscenePanel);
    t.Field("dialoguePanel", &GameManager::dialoguePanel);
    t.Field("coinsBar", &GameManager::coinsBar);
    t.Field("scoreText", &GameManager::scoreText);
    t.Field("videoWatchedPopup", &GameManager::videoWatchedPopup);
    t.Field("videoWatchedText", &GameManager::videoWatchedText);
    t.Field("videoWatchedButton", &GameManager::videoWatchedButton);
    t.Field("videoWatched", &GameManager::videoWatched);
    t.Field("videoNotAvailble", &GameManager::videoNotAvailble);
    t.Field("notEnoughCoins", &GameManager::notEnoughCoins);
    t.Field("rewardObtained", &GameManager::rewardObtained);
    t.Field("selectionDress", &GameManager::selectionDress);

    t.Operation("GuiOn", &GameManager::GuiOn);
    t.Operation("GuiOff", &GameManager::GuiOff);
    t.Operation("CharacterControlsOn", &GameManager::CharacterControlsOn);
    t.Operation("CharacterControlsOff", &GameManager::CharacterControlsOff);
    t.Operation("CarControlsOn", &GameManager::CarControlsOn);
    t.Operation("CarControlsOff", &GameManager::CarControlsOff);
    t.Operation("ShowCoins", &GameManager::ShowCoins);
    t.Operation("HideCoins", &GameManager::HideCoins);
    t.Operation("MainCameraOn", &GameManager::MainCameraOn);
    t.Operation("MainCameraOff", &GameManager::MainCameraOff);
    t.Operation("FadeInOut", &GameManager::FadeInOut);
    t.Operation("LevelPositions", &GameManager::LevelPositions);
    t.Operation("PlayerAssign", &GameManager::PlayerAssign);
    t.Operation("PlayerMultiplesAssign", &GameManager::PlayerMultiplesAssign);
    t.Operation("PlayerDaughter", &GameManager::PlayerDaughter);
    t.Operation("GetInCar", &GameManager::GetInCar);
    t.Operation("StartLevel", &GameManager::StartLevel);
    t.Operation("LevelInstructions", &GameManager::LevelInstructions);
    t.Operation("StartOk", &GameManager::StartOk);
    t.Operation("Chatting", &GameManager::Chatting);
    t.Operation("LevelInfo", &GameManager::LevelInfo);
    t.Operation("InfoOk", &GameManager::InfoOk);
    t.Operation("LevelComplete", &GameManager::LevelComplete);
    t.Operation("Success", &GameManager::Success);
    t.Operation("Failed", &GameManager::Failed);
    t.Operation("PauseMenu", &GameManager::PauseMenu);
    t.Operation("Resume", &GameManager::Resume);
    t.Operation("SettingOpen", &GameManager::SettingOpen);
    t.Operation("SettingClose", &GameManager::SettingClose);
    t.Operation("Restart", &GameManager::Restart);
    t.Operation("Home", &GameManager::Home);
    t.Operation("NextLevel", &GameManager::NextLevel);
    t.Operation("SKipLevel", &GameManager::SKipLevel);
    t.Operation("rateUs", &GameManager::rateUs);
    t.Operation("MoreGames", &GameManager::MoreGames);
    t.Operation("VideoWatch", &GameManager::VideoWatch);
    t.Operation("DoubleCoins", &GameManager::DoubleCoins);
    t.Operation("DressBuy", &GameManager::DressBuy);
    t.Operation("HideVideoWatch", &GameManager::HideVideoWatch);
    t.Operation("VideoWatched", &GameManager::VideoWatched);
    t.Operation("DoubledCoins", &GameManager::DoubledCoins);
    t.Operation("DressBought", &GameManager::DressBought);
    t.Operation("NotEnoughCoins", &GameManager::NotEnoughCoins);
    t.Operation("VideoNotAvailable", &GameManager::VideoNotAvailable);
});

// Mode 0 levels with their own handling.
constexpr int kHomeMode = 0;
constexpr int kDialogueLevel = 8;      // opens with a dialogue instead of the joystick
constexpr int kOtherPlayerLevel = 17;  // the camera follows Otherplayer
constexpr int kFirstFormalLevel = 3;   // levels 3 .. 14 are played in the formal dress
constexpr int kLastFormalLevel = 14;

template <class T>
void SetComponentEnabled(hr::GameObject* object, bool enabled) {
    if (!object) return;
    if (T* c = object->GetComponent<T>()) c->SetEnabled(enabled);
}

void Click() {
    PlayButtonClick();
}

void PopupSound() {
    if (SoundManager* sound = SoundManager::Instance().Get()) sound->FX_PlayPopupSound();
}

// Shows an interstitial if one is loaded; without the advert service nothing happens.
void Interstitial() {
    if (AdsManager* ads = AdsManager::Instance().Get()) ads->ShowInterstitial();
}

void SetTimeScale(hr::Engine& engine, float scale) {
    engine.time.timeScale = scale;
}

MainCamera* FollowCamera(const hr::Ref<hr::GameObject>& mainCamera) {
    hr::GameObject* camera = mainCamera.Get();
    return camera ? camera->GetComponent<MainCamera>() : nullptr;
}

}  // namespace

// --- lifecycle ---------------------------------------------------------------------------------------

void GameManager::Awake() {
    instance_.ReplaceOnWake(*this);
}

void GameManager::OnDestroy() {
    instance_.Release(*this);
}

void GameManager::Start() {
    // 1. The level the saved selection names.
    currentModeIndex = SavedData::SelectedModeIndex();
    currentLevelIndex = SavedData::SelectedLevelIndex();
    // 2. Skipping is offered on the furthest open level only, and never on a mode's last level, so the
    // selection cannot leave the mode's range.
    if (hr::Button* skip = skipLevelButton.Get()) {
        const GameModeData* mode = GameData::Mode(currentModeIndex);
        bool furthest = mode && currentLevelIndex >= SavedData::CurrentLevelsOfMode(*mode);
        bool last = !mode || currentLevelIndex >= mode->modeLevels - 1;
        skip->SetInteractable(furthest && !last);
    }
    // 3. The HUD waits for the instruction's OK.
    hr::Log::Infof("Level {} of mode {}", currentLevelIndex, currentModeIndex);
    GuiOff();
    CharacterControlsOff();
    StartLevel();
}

void GameManager::Update() {
    int coins = SavedData::TotalCoins();
    if (coins != shownCoins_) {
        hr::Image* bar = coinsBar.Get();
        SetCoinsText(bar ? &bar->GetGameObject() : nullptr, coins);
        SetText(scoreText, std::to_string(coins));
        shownCoins_ = coins;
    }
    if (hr::Input::GetKeyDown(hr::KeyCode::L)) LoadScene("LevelSelector");
}

// --- HUD, controls and cameras -------------------------------------------------------------------------

void GameManager::GuiOn() {
    SetGui(true);
}
void GameManager::GuiOff() {
    SetGui(false);
}

void GameManager::SetGui(bool active) {
    hr::SetActiveAll(PlayModeGUI, active);
    hr::GameObject* driven = car.Get();
    if (driven && driven->CompareTag("Player")) SetObjectActive(Map, active);
}

void GameManager::CharacterControlsOn() {
    hr::SetActiveAll(CharacterGUI, true);
}
void GameManager::CharacterControlsOff() {
    hr::SetActiveAll(CharacterGUI, false);
}

void GameManager::CarControlsOn() {
    hr::SetActiveAll(CarGUI, true);
    if (hr::DrivingControls* controls = TorqCanvas.Get()) controls->SetEnabled(true);
    SetObjectActive(Map, true);
}
void GameManager::CarControlsOff() {
    hr::SetActiveAll(CarGUI, false);
    if (hr::DrivingControls* controls = TorqCanvas.Get()) controls->SetEnabled(false);
    SetObjectActive(Map, false);
}

void GameManager::ShowCoins() {
    if (hr::Image* bar = coinsBar.Get()) bar->GetGameObject().SetActive(true);
}
void GameManager::HideCoins() {
    if (hr::Image* bar = coinsBar.Get()) bar->GetGameObject().SetActive(false);
}

void GameManager::MainCameraOn() {
    SetMainCamera(true);
}
void GameManager::MainCameraOff() {
    SetMainCamera(false);
}

void GameManager::SetMainCamera(bool enabled) {
    if (MainCamera* follow = FollowCamera(mainCamera)) follow->SetEnabled(enabled);
}

void GameManager::FadeInOut() {
    SetObjectActive(PopupCanvas, true);
    Fader* fader = Fader::Instance().Get();
    if (!fader) {
        hr::Log::Warning("FadeInOut: the scene has no Fader");
        return;
    }
    fader->waitTime = 1.0f;
    fader->Fade(FadeAction::FadeInAndOut);
}

void GameManager::LevelPositions() {
    hr::GameObject* spawn = currentLevelData.spawnPoint.Get();
    if (!spawn) return;
    hr::Transform& body = player->GetTransform();
    body.SetPosition(spawn->GetTransform().Position());
    body.SetRotation(spawn->GetTransform().Rotation());
}

void GameManager::PlayerAssign() {
    player = teacher;
    SetObjectActive(teacher, true);
    MainCamera* follow = FollowCamera(mainCamera);
    if (!follow) return;
    bool followsOther = currentModeIndex == kHomeMode && currentLevelIndex == kOtherPlayerLevel;
    follow->target = followsOther ? Otherplayer : player;
}

void GameManager::PlayerMultiplesAssign() {
    player = teacher;
}

void GameManager::SetPlayerControls(hr::GameObject* character, bool enabled) {
    SetComponentEnabled<PlayerInputControllerC>(character, enabled);
    SetComponentEnabled<PlayerAnimationC>(character, enabled);
    SetComponentEnabled<PlayerMove>(character, enabled);
}

void GameManager::PlayerDaughter() {
    SetPlayerControls(player.Get(), false);
    player = daughter;
    daughter->SetTag("Player");
    if (MainCamera* follow = FollowCamera(mainCamera)) {
        follow->targetHeight = 1.75f;
        follow->distance = 3.0f;
        follow->target = daughter;
    }
    SetPlayerControls(daughter.Get(), true);
}

void GameManager::GetInCar() {
    SetObjectActive(carCamera, true);
    SetObjectActive(mainCamera, false);
    SetObjectActive(player, false);
    if (hr::GameObject* map = Map.Get())
        if (auto* display = map->GetComponentInChildren<hr::MinimapDisplay>(true))
            display->SetTarget(car.Get());
    hr::GameObject& driven = *car;
    driven.SetTag("Player");
    SetComponentEnabled<hr::VehicleController>(&driven, true);
    if (auto* body = driven.GetComponent<hr::Rigidbody>()) {
        body->drag = 0.05f;
        body->isKinematic = false;
    }
}

// --- level start and instruction ---------------------------------------------------------------------

const GameMode* GameManager::CurrentMode() const {
    if (currentModeIndex < 0 || currentModeIndex >= static_cast<int>(gameModes.size())) return nullptr;
    return &gameModes[static_cast<std::size_t>(currentModeIndex)];
}

void GameManager::StartLevel() {
    // 1. The scene comes up from the overlay colour.
    if (Fader* fader = Fader::Instance().Get()) fader->Fade(FadeAction::FadeOut);
    // 2. The level's root, checked against the scene-side list: a saved index past it goes back to the
    // level selection rather than playing nothing.
    const GameMode* mode = CurrentMode();
    if (!mode || currentLevelIndex < 0 || currentLevelIndex >= static_cast<int>(mode->levels.size())) {
        hr::Log::Errorf(
            "the saved selection (mode {}, level {}) has no level in this scene; loading the "
            "level selection",
            currentModeIndex, currentLevelIndex);
        LoadScene(GameData::SceneNames().levelSelection);
        return;
    }
    currentLevelData = mode->levels[static_cast<std::size_t>(currentLevelIndex)];
    hr::GameObject* root = currentLevelData.levelObject.Get();
    if (!root) {
        hr::Log::Errorf("level {} of mode {} has no level object", currentLevelIndex, currentModeIndex);
        return;
    }
    levelManager = root->GetComponent<LevelEnbalesDisables>();
    root->SetActive(true);
    // 3. Time runs.
    SetTimeScale(GetEngine(), 1.0f);
    // 4. The teacher is the player, in the saved outfit.
    LevelRequirement();
    // 5. An opening cutscene places the player and shows the instruction itself.
    if (hr::GameObject* cutscene = currentLevelData.cutscene.Get()) {
        cutscene->SetActive(true);
        SetObjectActive(mainCamera, true);
        return;
    }
    // 6. Otherwise the instruction, when the level script asks for it.
    if (LevelEnbalesDisables* script = levelManager.Get(); script && script->InstructionAtStart) {
        LevelPositions();
        StartCoroutine(Instructions(), "Instructions");
    }
}

void GameManager::LevelRequirement() {
    PlayerAssign();
    if (currentModeIndex == kHomeMode && currentLevelIndex >= kFirstFormalLevel &&
        currentLevelIndex <= kLastFormalLevel)
        SavedData::SetFormal(1);
    if (hr::GameObject* body = teacher.Get())
        if (auto* avatar = body->GetComponent<Player>()) avatar->ApplyTexturesAndImpleteMent();
}

void GameManager::LevelInstructions() {
    StartCoroutine(Instructions(), "Instructions");
}

hr::Task GameManager::Instructions() {
    // 1. The camera follows the player, without root motion. 2 s.
    if (hr::GameObject* body = player.Get())
        if (auto* animator = body->GetComponentInChildren<hr::Animator>(true))
            animator->applyRootMotion = false;
    SetObjectActive(mainCamera, true);
    MainCameraOn();
    co_await hr::WaitSeconds(2);
    // 2. The instruction popup with the level's statement. 1.5 s.
    SetObjectActive(PopupCanvas, true);
    SetObjectActive(Instruction, true);
    PopupSound();
    if (hr::Text* statement = StatementText.Get()) {
        statement->SetText("");
        if (LevelEnbalesDisables* script = levelManager.Get()) statement->SetText(script->level_Statement);
    }
    co_await hr::WaitSeconds(1.5);
    // 3. OK appears; the level waits, frozen.
    SetObjectActive(OkButton, true);
    SetTimeScale(GetEngine(), 0.0f);
}

void GameManager::StartOk() {
    SetTimeScale(GetEngine(), 1.0f);
    Click();
    SetPlayerControls(player.Get(), true);
    SetObjectActive(Instruction, false);
    SetObjectActive(PopupCanvas, false);
    GuiOn();
    LevelEnbalesDisables* script = levelManager.Get();
    if (currentModeIndex == kHomeMode && currentLevelIndex == kDialogueLevel) {
        if (script) script->Statement();
    } else {
        CharacterControlsOn();
    }
    if (script) script->OKEnables();
}

void GameManager::Chatting() {
    if (LevelEnbalesDisables* script = levelManager.Get()) script->Statement();
}

void GameManager::LevelInfo() {
    Click();
    if (hr::Text* info = InfoText.Get()) info->SetText(StatementText ? StatementText->text : std::string());
    SetObjectActive(PopupCanvas, true);
    SetObjectActive(Info, true);
    PopupSound();
    GetEngine().Store().SetInt("tutroilValue", 1);
    SetTimeScale(GetEngine(), 0.0f);
}

void GameManager::InfoOk() {
    Click();
    SetObjectActive(PopupCanvas, false);
    SetObjectActive(Info, false);
    SetTimeScale(GetEngine(), 1.0f);
}

// --- level end -------------------------------------------------------------------------------------------

void GameManager::LevelComplete() {
    hr::Log::Info("LevelComplete");
    levelCompleted.Invoke();
    StartCoroutine(LevelSuccessful(), "LevelSuccessful");
}

void GameManager::Success() {
    LevelComplete();
}

GameManager::Progress GameManager::LevelProgress() const {
    Progress p;
    const GameModeData* mode = GameData::Mode(currentModeIndex);
    if (!mode) return p;
    p.furthest = currentLevelIndex == SavedData::CurrentLevelsOfMode(*mode);
    p.last = currentLevelIndex >= mode->modeLevels - 1;
    int next = currentModeIndex + 1;
    p.nextMode = next < static_cast<int>(GameData::Modes().size()) &&
                 GameData::Modes()[static_cast<std::size_t>(next)].isAvailable;
    return p;
}

hr::Task GameManager::LevelSuccessful() {
    // A level pays once: a second start of the routine changes nothing.
    if (isGameFinished) {
        hr::Log::Warning("LevelSuccessful: the level is already finished");
        co_return;
    }
    // 1.-2. The HUD goes, the success camera tours. 2 s.
    isGameFinished = true;
    GuiOff();
    SetObjectActive(mainCamera, false);
    SetObjectActive(carCamera, false);
    SetObjectActive(successCamera, true);
    co_await hr::WaitSeconds(2);

    // 3. The reward, and the next-level button (with its hint while onboarding lasts).
    SetObjectActive(PopupCanvas, true);
    // A reward the store refused is not shown as paid: the panel says 0 and the popup says why.
    int reward = currentLevelData.reward;
    const bool kept = SavedData::AddCoins(reward);
    if (hr::Text* text = LevelRewardText.Get()) text->SetText(std::to_string(kept ? reward : 0));
    if (!kept) CoinsNotSaved();
    hr::Ref<GameManager> self = this;
    hr::Button* next = nextLevel.Get();
    if (next) {
        next->onClick.AddListener([self] {
            if (GameManager* gm = self.Get()) gm->NextLevel();
        });
        if (SavedData::OnBoardingFinish() == 0)
            if (hr::GameObject* hint = next->GetGameObject().Child(0)) hint->SetActive(true);
    }

    // 4. What winning opens: the next level, the next mode, or the whole mode.
    Progress p = LevelProgress();
    SoundManager* sound = SoundManager::Instance().Get();
    if (!p.last) {
        SetObjectActive(Win, true);
        if (sound) sound->FX_PlaySuccess();
        if (p.furthest) SavedData::UnlockNextLevel(currentModeIndex);
    } else if (p.nextMode) {
        if (p.furthest) hr::Log::Info("After Complete");
        SetObjectActive(Win, true);
        if (sound) sound->FX_PlaySuccess();
        if (next) {
            next->onClick.RemoveAllListeners();
            next->onClick.AddListener([self] {
                if (GameManager* gm = self.Get()) gm->LoadScene(GameData::SceneNames().levelSelection);
            });
        }
        SavedData::UnlockMode(currentModeIndex + 1);
    } else {
        SavedData::UnlockLevels(currentModeIndex);
        SetObjectActive(WinEnd, true);
        if (sound) sound->FX_PlaySuccess();
        co_await hr::WaitSeconds(1);
    }

    // 5. The interstitial, and the game freezes on the result panel.
    co_await hr::WaitSeconds(1);
    Interstitial();
    SetTimeScale(GetEngine(), 0.0f);
}

void GameManager::Failed() {
    StartCoroutine(LevelFailed(), "LevelFailed");
}

hr::Task GameManager::LevelFailed() {
    // A level that is won, or already lost, shows no (second) failure panel over its result.
    if (isGameFinished || failed_) {
        hr::Log::Warning("LevelFailed: the level has already ended");
        co_return;
    }
    failed_ = true;
    // 1. The interstitial; the HUD goes. 2 s.
    Interstitial();
    Click();
    GuiOff();
    co_await hr::WaitSeconds(2);
    // 2. The failure panel. 4 s.
    SetObjectActive(PopupCanvas, true);
    SetObjectActive(Loose, true);
    if (SoundManager* sound = SoundManager::Instance().Get()) sound->FX_PlayFail();
    co_await hr::WaitSeconds(4);
    // 3. Frozen.
    SetTimeScale(GetEngine(), 0.0f);
}

// --- popup buttons -----------------------------------------------------------------------------------------

void GameManager::PauseMenu() {
    Click();
    Interstitial();
    AfterAdPanel(&GameManager::ShowPausePanel);
}

void GameManager::ShowPausePanel() {
    SetTimeScale(GetEngine(), 0.0f);
    GuiOff();
    if (hr::Text* text = PauseText.Get())
        if (LevelEnbalesDisables* script = levelManager.Get()) text->SetText(script->level_Statement);
    SetObjectActive(PopupCanvas, true);
    SetObjectActive(Pause, true);
    PopupSound();
}

void GameManager::Resume() {
    Click();
    GuiOn();
    SetObjectActive(PopupCanvas, false);
    SetObjectActive(Pause, false);
    SetTimeScale(GetEngine(), 1.0f);
}

void GameManager::SettingOpen() {
    Interstitial();
    Click();
    GuiOff();
    AfterAdPanel(&GameManager::ShowSettingPanel);
}

void GameManager::AfterAdPanel(void (GameManager::*open)()) {
    hr::Ref<GameManager> self = this;
    auto then = [self, open] {
        if (GameManager* gm = self.Get()) (gm->*open)();
    };
    if (AdLoad* overlay = AdLoad::Instance().Get())
        overlay->ShowPanel(then, false);
    else
        then();
}

void GameManager::ShowSettingPanel() {
    SetTimeScale(GetEngine(), 0.0f);
    SetObjectActive(PopupCanvas, true);
    SetObjectActive(Setting, true);
}

void GameManager::SettingClose() {
    Click();
    SetObjectActive(PopupCanvas, false);
    SetObjectActive(Setting, false);
    GuiOn();
    SetTimeScale(GetEngine(), 1.0f);
}

void GameManager::Restart() {
    Click();
    LoadScene(GameData::SceneNames().gameLoading);
}

void GameManager::Home() {
    Interstitial();
    if (SavedData::Formal() == 1) SavedData::SetFormal(0);
    Click();
    LoadScene(GameData::SceneNames().splash);
}

void GameManager::NextLevel() {
    if (hr::Button* next = nextLevel.Get()) next->SetInteractable(false);
    Click();
    SavedData::SetSelectedLevelIndex(SavedData::SelectedLevelIndex() + 1);
    if (currentLevelIndex != 0 && SavedData::OnBoardingFinish() == 0) SavedData::SetOnBoardingFinish(1);
    LoadScene(GameData::SceneNames().gameLoading);
}

void GameManager::SKipLevel() {
    hr::Ref<GameManager> self = this;
    WatchVideo::WatchRewardedVideo(
        [self] {
            GameManager* gm = self.Get();
            if (!gm) return;
            Progress p = gm->LevelProgress();
            if (p.furthest || p.last) {
                if (!p.last)
                    SavedData::UnlockNextLevel(gm->currentModeIndex);
                else if (p.nextMode)
                    SavedData::UnlockMode(gm->currentModeIndex + 1);
                else
                    SavedData::UnlockLevels(gm->currentModeIndex);
            }
            SavedData::SetSelectedLevelIndex(SavedData::SelectedLevelIndex() + 1);
            gm->LoadScene(GameData::SceneNames().gameLoading);
        },
        [self] {
            if (GameManager* gm = self.Get()) gm->VideoNotAvailable();
        });
}

void GameManager::rateUs() {
    Click();
}

void GameManager::MoreGames() {
    Click();
}

void GameManager::LoadScene(const std::string& name) {
    GetEngine().LoadScene(name);
}

// --- rewarded videos and their message popup ---------------------------------------------------------------

void GameManager::WatchVideoFor(void (GameManager::*watched)()) {
    hr::Ref<GameManager> self = this;
    WatchVideo::WatchRewardedVideo(
        [self, watched] {
            if (GameManager* gm = self.Get()) (gm->*watched)();
        },
        [self] {
            if (GameManager* gm = self.Get()) gm->VideoNotAvailable();
        });
}

void GameManager::VideoWatch() {
    WatchVideoFor(&GameManager::VideoWatched);
}

void GameManager::DoubleCoins() {
    WatchVideoFor(&GameManager::DoubledCoins);
}

void GameManager::DressBuy() {
    WatchVideoFor(&GameManager::DressBought);
}

void GameManager::ShowVideoPopup(const hr::Sprite* sprite, const std::string& text,
                                 void (GameManager::*then)()) {
    hr::Ref<GameManager> self = this;
    ShowMessagePopup(sprite, text, [self, then] {
        if (GameManager* gm = self.Get()) (gm->*then)();
    });
}

void GameManager::ShowMessagePopup(const hr::Sprite* sprite, const std::string& text,
                                   std::function<void()> then) {
    hr::GameObject& popup = *videoWatchedPopup;
    if (hr::GameObject* face = popup.Child(0))
        if (auto* image = face->GetComponent<hr::Image>()) image->sprite = sprite;
    popup.SetActive(true);
    if (hr::Text* label = videoWatchedText.Get()) label->SetText(text);
    if (hr::Button* button = videoWatchedButton.Get()) {
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener(std::move(then));
    }
}

void GameManager::HideVideoWatch() {
    if (hr::GameObject* popup = videoWatchedPopup.Get(); popup && popup->ActiveInHierarchy())
        popup->SetActive(false);
    ShowCoins();
}

// A reward the store refused is not announced as paid: the popup says it could not be kept.
void GameManager::VideoWatched() {
    if (!SavedData::AddCoins(SavedData::FreeCoins)) {
        CoinsNotSaved();
        return;
    }
    ShowVideoPopup(videoWatched, "You got " + std::to_string(SavedData::FreeCoins) + " coins.",
                   &GameManager::HideVideoWatch);
}

void GameManager::DoubledCoins() {
    int doubled = 2 * currentLevelData.reward;
    if (!SavedData::AddCoins(doubled)) {
        CoinsNotSaved();
        return;
    }
    if (hr::Text* text = LevelRewardText.Get()) text->SetText(std::to_string(doubled));
    if (hr::Button* button = doubleReward.Get()) button->SetInteractable(false);
    ShowVideoPopup(rewardObtained, "Your level reward has been doubled!", &GameManager::HideVideoWatch);
}

void GameManager::DressBought() {
    ShowVideoPopup(videoWatched, "Congratulations! You obtained the dress.", &GameManager::HandOverDress);
}

void GameManager::HandOverDress() {
    if (hr::GameObject* shop = selectionDress.Get())
        if (!hr::InvokeOperation(*shop, "DressSelection", "DressVideoBought"))
            hr::Log::Warningf("'{}' has no DressSelection to hand the dress to", shop->Path());
    HideVideoWatch();
}

void GameManager::NotEnoughCoins() {
    ShowVideoPopup(notEnoughCoins, "Sorry! You don't have enough coins for this purchase.",
                   &GameManager::HideVideoWatch);
}

void GameManager::VideoNotAvailable() {
    ShowVideoPopup(videoNotAvailble, "Try again later.", &GameManager::HideVideoWatch);
}

void GameManager::CoinsNotSaved() {
    ShowVideoPopup(videoNotAvailble, SavedData::CoinsNotSaved, &GameManager::HideVideoWatch);
}

// --- for the camera and dumps -----------------------------------------------------------------------------

float GameManager::CurrentCamAngle() const {
    LevelEnbalesDisables* script = levelManager.Get();
    return script ? script->CamAngle : 0.0f;
}

void GameManager::DumpRuntime(nlohmann::json& out) const {
    out["currentModeIndex"] = currentModeIndex;
    out["currentLevelIndex"] = currentLevelIndex;
    out["isGameFinished"] = isGameFinished;
    out["Run"] = Run;
    hr::GameObject* body = player.Get();
    out["player"] = body ? body->Path() : std::string();
}

}  // namespace game
