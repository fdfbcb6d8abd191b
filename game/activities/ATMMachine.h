// ATMMachine: the cash machine of a level, a screen-space panel. A welcome screen for 2 s, then the
// code entry: a keypad whose highlight leads through the access code, a confirm key and a fingerprint
// scanner that a watched rewarded video passes. The right code (or scan) opens the withdrawal screen
// 2.5 s after the press; a wrong one shows the denied banner for 2 s and starts over. Each withdrawal
// is paid for with rewarded videos; the one that pays out, once its popup is closed, wins the level.
//
// The access code is the level's puzzle, shown by the keypad's hints: a scene setting, not a secret.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

class ATMMachine : public hr::Component {
public:
    // A withdrawal paid for with videos.
    struct Counter {
        hr::Ref<hr::GameObject> counterObject;  // its button, and a text with the videos still to watch
        int counterCount = 0;                   // videos still to watch
        int counterAmount = 0;                  // coins paid when the count reaches 0
    };

    static constexpr const char* kEmptyCode = "Enter Code...";

    hr::Ref<hr::GameObject> welcomePanel;
    hr::Ref<hr::GameObject> confirmationPanel;  // the code entry: keypad, code display, scanner
    hr::Ref<hr::Text> CodeText;                 // the code display; kEmptyCode when empty
    // The keypad keys; the first four are the code's digits in order and the fifth the key after
    // them. Each has its highlight marker as its first child.
    std::vector<hr::Ref<hr::GameObject>> btns;
    hr::Ref<hr::Button> scanner;  // the fingerprint scanner; its first child is the scanning animation
    const hr::AudioClip* scannerSound = nullptr;  // looped while scanning
    hr::Ref<hr::GameObject> AccessGive;           // the access-granted banner
    hr::Ref<hr::GameObject> AccessFail;           // the access-denied banner
    hr::Ref<hr::GameObject> withdrawalPanel;
    const hr::AudioClip* AtmAudioClip = nullptr;  // the cash-out sound
    std::vector<Counter> counters;
    int selectedCounterIndex = -1;  // the withdrawal being paid for
    std::string accessCode = "2958";

    // --- the keypad and the scanner ---------------------------------------------------------------
    void EnterDigit(int value);
    void ClearAll();
    void CodeConfirmation();
    void BioMetricScan();
    // A watched scan video: as a right code.
    void BioMetricScanSuccess();
    // No video ready: a scan under way fails like a wrong code; the "Try again later." popup.
    void VideoNotAvailable();

    // --- withdrawals ------------------------------------------------------------------------------
    // 100 coins for one video.
    void VideoCoins();
    void Coins100Bought();
    // The withdrawals of counters 0, 1 and 2.
    void VideoCoinsCounted1();
    void VideoCoinsCounted2();
    void VideoCoinsCounted3();
    // A watched video for the selected counter: one fewer to go; at 0 it pays out.
    void VideoCoinsBought();
    // The cash comes out and the level is won.
    void VideoCoinsBoughtSuccess();

    void Start() override;

private:
    hr::Task StartingMachine();
    hr::Task CodePass();
    hr::Task Codefail();
    // The scanner and every key, interactable or not.
    void SetKeysInteractable(bool interactable);
    void SetMarker(std::size_t key, bool shown);
    void HideFirstMarkers();
    void WatchForCounter(int index);
    // A rewarded video whose watched outcome runs `watched` here; no video ready: VideoNotAvailable;
    // closed before its reward or failing to show: FailScan.
    void Watch(void (ATMMachine::*watched)());
    // A scan under way (the code entry still up) goes back to code entry as after a wrong code, so
    // the keypad is not left locked with the scanner sound looping.
    void FailScan();
    // The popup of the level flow controller with the ATM's message; its button runs VideoCoinsBoughtSuccess
    // first when `paidOut`, then closes it.
    void ShowPopup(const std::string& message, bool paidOut);
    static void WriteCount(const Counter& counter);
    void ClickSound();
};

}  // namespace game
