/*
 * Drives a walkthrough in which each phase's button leads to the next phase. Initiate resets the
 * index and counts the phases, then ActivateNextPhase cleans up after the previous phase,
 * schedules the new one's objects, shows the overlay and puts a listener on the phase's button.
 * That listener calls ActivateNextPhase again, or Stop after the last phase. Apart from this,
 * Start runs a one-time switch of objects, guarded by a saved key.
 */
#include "game/frontend/OnBoardingManager.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/serial/Registry.h"
#include "engine/ui/ScrollRect.h"

namespace game {
namespace {

const hr::TypeRegistration<OnOff> kOnOff("OnOff", [](auto& t) {
    t.Field("OnItems", &OnOff::OnItems);
    t.Field("OffItems", &OnOff::OffItems);
});

const hr::TypeRegistration<TutorialObjects> kTutorialObjects("TutorialObjects", [](auto& t) {
    t.Field("interactionButton", &TutorialObjects::interactionButton);
    t.Field("onOff", &TutorialObjects::onOff);
    t.Field("waitOnOff", &TutorialObjects::waitOnOff);
});

const hr::TypeRegistration<OnBoardingManager> kOnBoardingManager("OnBoardingManager", [](auto& t) {
    t.Field("key", &OnBoardingManager::key);
    t.Field("fade", &OnBoardingManager::fade);
    t.Field("OnOffs", &OnBoardingManager::OnOffs);
    t.Field("OnOffWait", &OnBoardingManager::OnOffWait);
    t.Field("tutorialPhases", &OnBoardingManager::tutorialPhases);
    t.Operation("Initiate", &OnBoardingManager::Initiate);
    t.Operation("ActivateNextPhase", &OnBoardingManager::ActivateNextPhase);
    t.Operation("Stop", &OnBoardingManager::Stop);
    t.Operation("ShowTutorial", &OnBoardingManager::ShowTutorial);
    t.Operation("HideTutorial", &OnBoardingManager::HideTutorial);
    t.Operation("ItemChange", &OnBoardingManager::ItemChange);
    t.Operation("RemovePhase", &OnBoardingManager::RemovePhase);
});

void SetFade(const hr::Ref<hr::Image>& fade, bool active) {
    if (hr::Image* overlay = fade.Get()) overlay->GetGameObject().SetActive(active);
}

}  // namespace

void OnBoardingManager::Awake() {
    instance_.ReplaceOnWake(*this);
}

void OnBoardingManager::OnDestroy() {
    RemovePhaseHandler();
    instance_.Release(*this);
}

void OnBoardingManager::Start() {
    if (key.empty()) return;
    hr::KeyValueStore& store = GetEngine().Store();
    // Any saved value other than 0 means the switch has been scheduled before, and neither the
    // overlay nor the objects are touched.
    if (store.GetInt(key, 0) != 0) return;
    SetFade(fade, true);
    hr::Ref<OnBoardingManager> self = this;
    Invoke(
        [self] {
            if (OnBoardingManager* manager = self.Get()) manager->ItemChange();
        },
        OnOffWait);
    // The flag is saved as soon as the switch is scheduled, without waiting for OnOffWait to pass.
    if (!store.SetInt(key, 1))
        hr::Log::Errorf("{}: could not save \"{}\"; the switch will run again", GetGameObject().Path(), key);
}

void OnBoardingManager::Initiate() {
    // A walkthrough restarted halfway still has a listener on its current button, which must go
    // before the index returns to 0.
    RemovePhaseHandler();
    currentPhaseIndex = 0;
    totalPhases = static_cast<int>(tutorialPhases.size());
    if (totalPhases == 0) {
        hr::Log::Error("No Enough Phases to initiate Tutorial");
        return;
    }
    ActivateNextPhase();
}

void OnBoardingManager::ActivateNextPhase() {
    // The index is copied because currentPhaseIndex moves on further down, while the messages and
    // the cleanup still need the phase being started.
    const int i = currentPhaseIndex;
    const int count = static_cast<int>(tutorialPhases.size());
    if (i < 0 || i >= count) {
        hr::Log::Errorf("{}: there is no phase {} to start (the list has {}); ignored",
                        GetGameObject().Path(), i, count);
        return;
    }
    // 1. The previous phase is over.
    RemovePhaseHandler();
    // Only the previous phase's OnItems are switched off; its OffItems stay hidden unless a later
    // phase lists them in its OnItems.
    if (i > 0) hr::SetActiveAll(tutorialPhases[static_cast<std::size_t>(i - 1)].onOff.OnItems, false);

    // 2. The phase's button; a list it sits in must not scroll it away.
    const TutorialObjects& phase = tutorialPhases[static_cast<std::size_t>(i)];
    currentButton = phase.interactionButton;
    hr::Button* button = currentButton.Get();
    if (button)
        if (auto* scroll = button->GetGameObject().GetComponentInParent<hr::ScrollRect>())
            scroll->SetEnabled(false);

    // 3.-4. Its objects after the wait, under the overlay.
    if (GetGameObject().ActiveInHierarchy()) {
        // The lists are passed by value, so the waiting routine keeps its own copy and doesn't
        // depend on tutorialPhases staying unchanged.
        StartCoroutine(ApplyOnOffLater(phase.waitOnOff, phase.onOff), "OnBoardingManager.phase");
    } else {
        // A manager on a hidden canvas cannot run routines; a delayed call still applies the phase.
        Invoke([onOff = phase.onOff] { EnableDisable(onOff); }, phase.waitOnOff);
    }
    // The overlay appears at once, even when the phase's objects are still waiting for waitOnOff.
    ShowTutorial();

    // 5. Pressing the button moves on.
    currentPhaseIndex = i + 1;
    if (!button) {
        hr::Log::Errorf("{}: phase {} has no button to press; the walkthrough cannot go on",
                        GetGameObject().Path(), i);
        return;
    }
    // The index has already moved on here. With three phases, starting phase 1 makes it 2, and 2 <
    // 3 picks ActivateNextPhase; starting phase 2 makes it 3, which picks Stop. totalPhases is set
    // by Initiate, so that has to run first: while it is 0, the first button would already lead to
    // Stop.
    SetPhaseHandler(*button, currentPhaseIndex < totalPhases ? &OnBoardingManager::ActivateNextPhase
                                                             : &OnBoardingManager::Stop);
}

void OnBoardingManager::Stop() {
    RemovePhaseHandler();
    HideTutorial();
    // The last phase has no successor to switch its OnItems off, so it is done here. The check
    // matters because back() on an empty list is undefined.
    if (!tutorialPhases.empty()) hr::SetActiveAll(tutorialPhases.back().onOff.OnItems, false);
}

void OnBoardingManager::ShowTutorial() {
    SetFade(fade, true);
}

void OnBoardingManager::HideTutorial() {
    SetFade(fade, false);
}

void OnBoardingManager::ItemChange() {
    EnableDisable(OnOffs);
}

// Since activation comes second, an object named in both lists ends up active.
void OnBoardingManager::EnableDisable(const OnOff& onOff) {
    hr::SetActiveAll(onOff.OffItems, false);
    hr::SetActiveAll(onOff.OnItems, true);
}

void OnBoardingManager::RemovePhase(int phaseIndex) {
    if (phaseIndex < 0 || static_cast<std::size_t>(phaseIndex) >= tutorialPhases.size()) {
        hr::Log::Errorf("{}: RemovePhase({}) with {} phases; ignored", GetGameObject().Path(), phaseIndex,
                        tutorialPhases.size());
        return;
    }
    tutorialPhases.erase(tutorialPhases.begin() + phaseIndex);
}

hr::Task OnBoardingManager::ApplyOnOffLater(float seconds, OnOff onOff) {
    co_await hr::WaitSeconds(seconds);
    EnableDisable(onOff);
}

// Clearing the handle and the id makes a second call harmless, which matters because several paths
// call this without knowing whether a listener is set. A button that no longer exists is skipped.
void OnBoardingManager::RemovePhaseHandler() {
    if (hr::Button* button = handlerButton_.Get()) button->onClick.RemoveListener(handlerId_);
    handlerButton_.Reset();
    handlerId_ = 0;
}

// There is room to remember one listener, so RemovePhaseHandler must have run before this;
// otherwise the earlier listener could no longer be taken off.
void OnBoardingManager::SetPhaseHandler(hr::Button& button, void (OnBoardingManager::*handler)()) {
    hr::Ref<OnBoardingManager> self = this;
    // Both possible handlers remove this very listener while it is being called, so nothing
    // captured may be used after the handler call.
    handlerId_ = button.onClick.AddListener([self, handler] {
        if (OnBoardingManager* manager = self.Get()) (manager->*handler)();
    });
    handlerButton_ = &button;
}

void OnBoardingManager::DumpRuntime(nlohmann::json& out) const {
    out["currentPhaseIndex"] = currentPhaseIndex;
    out["totalPhases"] = totalPhases;
    hr::Button* button = currentButton.Get();
    out["currentButton"] = button ? button->GetGameObject().Path() : std::string();
}

}  // namespace game
