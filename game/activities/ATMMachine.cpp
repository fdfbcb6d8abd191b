/*
 * Runs the cash-machine screen with timed coroutines, button handlers and rewarded-video
 * callbacks. Start leads to the code entry; a right code or a watched scan video goes on through
 * CodePass to the withdrawals, while a wrong code or a failed scan goes through Codefail back to
 * the keypad. A withdrawal passes through Watch, a payout method and ShowPopup, whose button ends
 * the level only if coins were paid. The display's text doubles as the entered code, and
 * selectedCounterIndex carries the chosen withdrawal across the video.
 */
#include "game/activities/ATMMachine.h"

#include "engine/core/Log.h"
#include "engine/serial/Registry.h"
#include "game/ads/WatchVideo.h"
#include "game/data/SavedData.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSteps.h"
#include "game/presentation/SoundManager.h"

namespace game {
namespace {

const hr::TypeRegistration<ATMMachine::Counter> kCounter("ATMCounter", [](auto& t) {
    t.Field("counterObject", &ATMMachine::Counter::counterObject);
    t.Field("counterCount", &ATMMachine::Counter::counterCount);
    t.Field("counterAmount", &ATMMachine::Counter::counterAmount);
});

const hr::TypeRegistration<ATMMachine> kATMMachine("ATMMachine", [](hr::TypeBuilder<ATMMachine>& t) {
    t.Field("welcomePanel", &ATMMachine::welcomePanel);
    t.Field("confirmationPanel", &ATMMachine::confirmationPanel);
    t.Field("CodeText", &ATMMachine::CodeText);
    t.Field("btns", &ATMMachine::btns);
    t.Field("scanner", &ATMMachine::scanner);
    t.Field("scannerSound", &ATMMachine::scannerSound);
    t.Field("AccessGive", &ATMMachine::AccessGive);
    t.Field("AccessFail", &ATMMachine::AccessFail);
    t.Field("withdrawalPanel", &ATMMachine::withdrawalPanel);
    t.Field("AtmAudioClip", &ATMMachine::AtmAudioClip);
    t.Field("counters", &ATMMachine::counters);
    t.Field("selectedCounterIndex", &ATMMachine::selectedCounterIndex);
    t.Field("accessCode", &ATMMachine::accessCode);
    t.Operation("EnterDigit", &ATMMachine::EnterDigit);
    t.Operation("ClearAll", &ATMMachine::ClearAll);
    t.Operation("CodeConfirmation", &ATMMachine::CodeConfirmation);
    t.Operation("BioMetricScan", &ATMMachine::BioMetricScan);
    t.Operation("BioMetricScanSuccess", &ATMMachine::BioMetricScanSuccess);
    t.Operation("VideoNotAvailable", &ATMMachine::VideoNotAvailable);
    t.Operation("VideoCoins", &ATMMachine::VideoCoins);
    t.Operation("Coins100Bought", &ATMMachine::Coins100Bought);
    t.Operation("VideoCoinsCounted1", &ATMMachine::VideoCoinsCounted1);
    t.Operation("VideoCoinsCounted2", &ATMMachine::VideoCoinsCounted2);
    t.Operation("VideoCoinsCounted3", &ATMMachine::VideoCoinsCounted3);
    t.Operation("VideoCoinsBought", &ATMMachine::VideoCoinsBought);
    t.Operation("VideoCoinsBoughtSuccess", &ATMMachine::VideoCoinsBoughtSuccess);
});

// The keys the hint leads through: the code's four digits and the key after them.
constexpr std::size_t kCodeLength = 4;

SoundManager* Sound() {
    return SoundManager::Instance().Get();
}

}  // namespace

// Counts and placeholder are written before the coroutine begins, so the panels it opens later
// already show them. CodeText must be set in the scene.
void ATMMachine::Start() {
    for (const Counter& counter : counters)
        WriteCount(counter);
    CodeText->SetText(kEmptyCode);
    StartCoroutine(StartingMachine(), "StartingMachine");
}

// The code entry appears 2.5 s after the start: 2 s of welcome, then half a second with neither
// panel up.
hr::Task ATMMachine::StartingMachine() {
    SetObjectActive(welcomePanel, true);
    co_await hr::WaitSeconds(2.0);
    SetObjectActive(welcomePanel, false);
    co_await hr::WaitSeconds(0.5);
    SetObjectActive(confirmationPanel, true);
}

void ATMMachine::WriteCount(const Counter& counter) {
    hr::GameObject* object = counter.counterObject.Get();
    if (!object) return;
    if (auto* text = object->GetComponentInChildren<hr::Text>(true))
        text->SetText(std::to_string(counter.counterCount));
}

void ATMMachine::ClickSound() {
    if (SoundManager* sound = Sound()) sound->FX_PlayOneShot(sound->ClickSound());
}

// --- the keypad and the scanner ----------------------------------------------------------------------

void ATMMachine::SetMarker(std::size_t key, bool shown) {
    // The scene decides how many keys there are, so the index is checked here: EnterDigit can ask
    // for key 4, which needs five entries.
    if (key >= btns.size()) {
        hr::Log::Errorf("{}: ATMMachine has no key {} to highlight (it has {})", GetGameObject().Path(), key,
                        btns.size());
        return;
    }
    if (hr::GameObject* button = btns[key].Get())
        if (hr::GameObject* marker = button->Child(0)) marker->SetActive(shown);
}

void ATMMachine::HideFirstMarkers() {
    for (std::size_t key = 0; key < kCodeLength; ++key)
        SetMarker(key, false);
}

// Adds one digit to the display, then moves the hint. With the code 2958, pressing 9 matches index
// 1, so the first four markers are hidden and marker 2 is shown; pressing 8 matches index 3, so
// marker 3 is hidden and marker 4 shown. A digit that is not in the code leaves the hint where it
// is.
void ATMMachine::EnterDigit(int value) {
    if (value < 0 || value > 9) {
        hr::Log::Errorf("{}: ATMMachine key value {} is not a digit; ignored", GetGameObject().Path(), value);
        return;
    }
    const char digit = static_cast<char>('0' + value);
    hr::Text& display = *CodeText;
    // The first digit replaces the placeholder and later ones are appended: 2 and then 9 give 2
    // and then 29.
    display.SetText(display.text == kEmptyCode ? std::string(1, digit) : display.text + digit);
    // The highlight follows the key pressed last, not how far the code has got.
    for (std::size_t i = 0; i < kCodeLength && i < accessCode.size(); ++i) {
        if (accessCode[i] != digit) continue;
        if (i + 1 < kCodeLength) {
            HideFirstMarkers();
        } else {
            SetMarker(i, false);
        }
        SetMarker(i + 1, true);
        break;
    }
    ClickSound();
}

void ATMMachine::ClearAll() {
    HideFirstMarkers();
    CodeText->SetText(kEmptyCode);
    ClickSound();
}

void ATMMachine::SetKeysInteractable(bool interactable) {
    if (hr::Button* scan = scanner.Get()) scan->SetInteractable(interactable);
    for (const hr::Ref<hr::GameObject>& key : btns)
        if (hr::GameObject* o = key.Get())
            if (auto* button = o->GetComponent<hr::Button>()) button->SetInteractable(interactable);
}

// The keys are locked before the check, so they stay out of use while the banner is up. Codefail
// unlocks them again; CodePass does not.
void ATMMachine::CodeConfirmation() {
    SetKeysInteractable(false);
    const std::string& entered = CodeText->text;
    // The placeholder is never accepted as a code, even if accessCode were set to that same text.
    if (entered != kEmptyCode && entered == accessCode) {
        SetObjectActive(AccessGive, true);
        StartCoroutine(CodePass(), "CodePass");
    } else {
        SetObjectActive(AccessFail, true);
        StartCoroutine(Codefail(), "Codefail");
    }
}

// Shared by a right code and a watched scan. FX_Stop matters for the scan, whose sound loops until
// it is stopped.
hr::Task ATMMachine::CodePass() {
    co_await hr::WaitSeconds(2.0);
    SetObjectActive(AccessGive, false);
    if (SoundManager* sound = Sound()) sound->FX_Stop();
    SetObjectActive(confirmationPanel, false);
    co_await hr::WaitSeconds(0.5);
    SetObjectActive(withdrawalPanel, true);
}

// Shared by a wrong code and a failed scan; hiding the scanning animation and stopping the sound
// matter for the scan. The keys are unlocked only after the display is back to the placeholder, so
// the next digit starts a new code.
hr::Task ATMMachine::Codefail() {
    co_await hr::WaitSeconds(2.0);
    SetObjectActive(AccessFail, false);
    CodeText->SetText(kEmptyCode);
    SetKeysInteractable(true);
    if (hr::Button* scan = scanner.Get())
        if (hr::GameObject* scanning = scan->GetGameObject().Child(0)) scanning->SetActive(false);
    if (SoundManager* sound = Sound()) sound->FX_Stop();
}

// The sound, the key lock and the animation are in place before the video is requested, so a
// failure finds a complete scan state for Codefail to undo.
void ATMMachine::BioMetricScan() {
    if (SoundManager* sound = Sound()) sound->FX_PlayLoop(scannerSound);
    SetKeysInteractable(false);
    HideFirstMarkers();
    if (hr::Button* scan = scanner.Get())
        if (hr::GameObject* scanning = scan->GetGameObject().Child(0)) scanning->SetActive(true);
    Watch(&ATMMachine::BioMetricScanSuccess);
}

void ATMMachine::BioMetricScanSuccess() {
    SetObjectActive(AccessGive, true);
    StartCoroutine(CodePass(), "CodePass");
}

void ATMMachine::VideoNotAvailable() {
    FailScan();
    GameManager::Instance()->VideoNotAvailable();
}

// The panel test tells a scan from a withdrawal: CodePass has hidden the code entry before
// withdrawals open, so a withdrawal video that fails does not start Codefail.
void ATMMachine::FailScan() {
    if (hr::GameObject* entry = confirmationPanel.Get(); entry && entry->ActiveSelf())
        StartCoroutine(Codefail(), "Codefail");
}

// The callbacks hold a handle, so an outcome that arrives after the machine is gone does nothing.
// A member pointer lets the scan and the withdrawals share the same failure handling.
void ATMMachine::Watch(void (ATMMachine::*watched)()) {
    hr::Ref<ATMMachine> self(this);
    WatchVideo::WatchRewardedVideo(
        [self, watched] {
            if (ATMMachine* atm = self.Get()) (atm->*watched)();
        },
        [self] {
            if (ATMMachine* atm = self.Get()) atm->VideoNotAvailable();
        },
        [self] {
            if (ATMMachine* atm = self.Get()) atm->FailScan();
        });
}

// --- withdrawals -------------------------------------------------------------------------------------

void ATMMachine::VideoCoins() {
    Watch(&ATMMachine::Coins100Bought);
}

// Coins the store refused are not announced; the level goes on only once they are kept.
void ATMMachine::Coins100Bought() {
    if (!SavedData::AddCoins(100)) {
        ShowPopup(SavedData::CoinsNotSaved, false);
        return;
    }
    // Passing true makes closing this popup win the level, without any counter being involved.
    ShowPopup("CONGRATULATIONS! YOU OBTAINED 100 COINS.", true);
}

void ATMMachine::VideoCoinsCounted1() {
    WatchForCounter(0);
}
void ATMMachine::VideoCoinsCounted2() {
    WatchForCounter(1);
}
void ATMMachine::VideoCoinsCounted3() {
    WatchForCounter(2);
}

void ATMMachine::WatchForCounter(int index) {
    if (index >= static_cast<int>(counters.size())) {
        hr::Log::Errorf("{}: ATMMachine has no counter {} (it has {})", GetGameObject().Path(), index,
                        counters.size());
        return;
    }
    // The watched callback takes no argument, so the choice is stored before the video starts and
    // read back by VideoCoinsBought.
    selectedCounterIndex = index;
    Watch(&ATMMachine::VideoCoinsBought);
}

// Counts one video off the selected withdrawal. From a count of 2, the first video leaves 1 and
// brings only thanks; the second leaves 0 and pays counterAmount.
void ATMMachine::VideoCoinsBought() {
    // The index is checked again because this method is also a scene operation, and the field
    // starts at -1 until a withdrawal is chosen.
    if (selectedCounterIndex < 0 || selectedCounterIndex >= static_cast<int>(counters.size())) {
        hr::Log::Errorf("{}: ATMMachine has no counter {} (it has {}); the video pays nothing",
                        GetGameObject().Path(), selectedCounterIndex, counters.size());
        return;
    }
    Counter& counter = counters[static_cast<std::size_t>(selectedCounterIndex)];
    // The count never drops below 0, and a count already at 0 takes the payout path again.
    if (counter.counterCount > 0) --counter.counterCount;
    WriteCount(counter);
    const bool paidOut = counter.counterCount == 0;
    if (paidOut && !SavedData::AddCoins(counter.counterAmount)) {
        ShowPopup(SavedData::CoinsNotSaved, false);  // the count stays at 0: the next video pays again
    } else if (paidOut) {
        // The button is hidden only once the coins are stored; after a refusal it stays for
        // another try.
        SetObjectActive(counter.counterObject, false);
        ShowPopup("Congratulation! You obtained " + std::to_string(counter.counterAmount) + " coins.", true);
    } else {
        ShowPopup("Thank you for taking the time to watch the video.", false);
    }
}

void ATMMachine::ShowPopup(const std::string& message, bool paidOut) {
    GameManager& gm = *GameManager::Instance();
    hr::Ref<ATMMachine> self(this);
    hr::Ref<GameManager> manager(&gm);
    // The popup may be closed much later, so both objects are held by handle and looked up again.
    // Without a payout the button merely hides the popup and the withdrawals remain available.
    gm.ShowMessagePopup(gm.videoWatched, message, [self, manager, paidOut] {
        if (ATMMachine* atm = self.Get(); atm && paidOut) atm->VideoCoinsBoughtSuccess();
        if (GameManager* g = manager.Get()) g->HideVideoWatch();
    });
}

// LevelComplete comes last, when the withdrawal panel and the machine itself are already hidden.
void ATMMachine::VideoCoinsBoughtSuccess() {
    if (SoundManager* sound = Sound()) sound->FX_PlayOneShot(AtmAudioClip);
    SetObjectActive(withdrawalPanel, false);
    GetGameObject().SetActive(false);
    GameManager::Instance()->LevelComplete();
}

}  // namespace game
