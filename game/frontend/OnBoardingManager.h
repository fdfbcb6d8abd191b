// OnBoardingManager: first-time guidance. It walks the player through a list of phases, each
// highlighting one button under a dimming overlay until that button is pressed; the first drive
// starts the driving-controls walkthrough this way. A manager with a `key` also switches a set of
// objects once per install when it starts.
//
// Each phase's button gets one run-time click handler (the next phase, or Stop on the last one); the
// manager removes it when the phase is over, so a restarted walkthrough never stacks handlers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Singleton.h"
#include "engine/core/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace game {

// Objects switched together: OffItems are deactivated first, then OnItems activated.
struct OnOff {
    std::vector<hr::Ref<hr::GameObject>> OnItems;
    std::vector<hr::Ref<hr::GameObject>> OffItems;
};

// One phase: the button the player must press, and what is switched (after a wait) while it runs.
struct TutorialObjects {
    hr::Ref<hr::Button> interactionButton;
    OnOff onOff;
    float waitOnOff = 0.0f;  // seconds of game time before onOff is applied
};

class OnBoardingManager : public hr::Component {
public:
    // The last manager to wake; missing once it is destroyed.
    static hr::Ref<OnBoardingManager> Instance() { return instance_.Get(); }

    // --- settings, in declared order -------------------------------------------------------------
    std::string key;          // saved one-time flag; empty: no one-time switch
    hr::Ref<hr::Image> fade;  // the dimming overlay
    OnOff OnOffs;             // the one-time switch
    float OnOffWait = 0.0f;   // seconds before the one-time switch
    std::vector<TutorialObjects> tutorialPhases;

    // --- run-time state ------------------------------------------------------------------------------
    int currentPhaseIndex = 0;  // the phase the next ActivateNextPhase starts
    int totalPhases = 0;
    hr::Ref<hr::Button> currentButton;  // the button of the running phase

    // Starts the phases from the first; with none, logs "No Enough Phases to initiate Tutorial".
    void Initiate();
    // Ends the previous phase and starts phase currentPhaseIndex.
    void ActivateNextPhase();
    // Ends the walkthrough: the overlay goes, and the last phase's OnItems with it. Scroll views locked
    // by a phase stay locked.
    void Stop();
    void ShowTutorial();
    void HideTutorial();
    // The one-time switch of OnOffs.
    void ItemChange();
    static void EnableDisable(const OnOff& onOff);
    // Removes a phase from the list (an index outside it is reported and ignored).
    void RemovePhase(int phaseIndex);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void DumpRuntime(nlohmann::json& out) const override;

private:
    static inline hr::Singleton<OnBoardingManager> instance_;
    hr::Task ApplyOnOffLater(float seconds, OnOff onOff);
    // Takes the handler this manager put on a phase button off again.
    void RemovePhaseHandler();
    void SetPhaseHandler(hr::Button& button, void (OnBoardingManager::*handler)());

    hr::Ref<hr::Button> handlerButton_;  // where the manager's click handler sits, if anywhere
    std::uint64_t handlerId_ = 0;
};

}  // namespace game
