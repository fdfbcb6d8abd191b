// The cash machine: the code entry with its hints, the fingerprint scan paid by a video, the
// video-paid withdrawals and the popup that ends the level; and the shop windows' closer.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/AdsSimulator.h"
#include "game/activities/ATMCashProccess.h"
#include "game/activities/ATMMachine.h"
#include "game/ads/AdsManager.h"
#include "game/data/SavedData.h"
#include "tests/game/level/LevelTestSupport.h"
#include "tests/support/RefusingStore.h"

using game::ATMMachine;
using game::SavedData;

namespace {

// Builds a cash machine by hand in a bare level scene and drives it through its public calls, as
// the buttons on its screens would. The set-up fills in the message popup, panels, keys, scanner
// and one counter, then activates the machine and runs two frames. Each test then presses, scans
// or asks for a video, moves game time on with Steps and Seconds, and reads the panels, texts,
// coins and level completions back. A video's fate is set on the advert simulator before the
// request, and its result reaches the machine a frame later, so a Steps(1) has to stand between
// the request and the checks.
class ATMTest : public leveltest::LevelSceneTest {
protected:
    void SetUp() override {
        LevelSceneTest::SetUp();
        sound = Sound();
        engine.CreateObject("Ads")->AddComponent<game::AdsManager>();
        auto& assets = hr::AssetDatabase::Of(engine);
        // The level flow controller's message popup.
        hr::GameObject* popup = Object("VideoPopup", false);
        // The icon has to be the popup's first child: the hundred-coin test reads its sprite
        // through Child(0).
        engine.CreateObject("Icon", popup)->AddComponent<hr::Image>();
        gm->videoWatchedPopup = popup;
        gm->videoWatchedText = engine.CreateObject("Message", popup)->AddComponent<hr::Text>();
        gm->videoWatchedButton = Button("Ok", popup)->GetComponent<hr::Button>();
        gm->videoWatchedButton->GetGameObject().SetActive(true);
        gm->videoWatched = assets.AddSprite("VideoWatched");
        gm->videoNotAvailble = assets.AddSprite("VideoNotAvailable");

        // The machine's object stays inactive while its fields are filled in, so the component
        // first runs with everything in place. Activating it earlier would start the welcome
        // timing on a half-wired machine.
        root = Object("ATM", false);
        atm = root->AddComponent<ATMMachine>();
        atm->welcomePanel = Object("Welcome", false);
        atm->confirmationPanel = Object("Confirmation", false);
        atm->CodeText = Object("Code")->AddComponent<hr::Text>();
        for (int i = 0; i < 6; ++i) {
            hr::GameObject* key =
                engine.CreateObject("Key" + std::to_string(i), atm->confirmationPanel.Get());
            key->AddComponent<hr::Button>();
            // The highlight must be child 0 of its key, because Markers() looks there. It starts
            // hidden, so a lit marker is the machine's doing.
            engine.CreateObject("Marker", key)->SetActive(false);
            atm->btns.push_back(key);
        }
        hr::GameObject* scan = engine.CreateObject("Scanner", atm->confirmationPanel.Get());
        atm->scanner = scan->AddComponent<hr::Button>();
        // Child 0 of the scanner, by which the scan tests tell whether the scan is shown as
        // running.
        engine.CreateObject("Scanning", scan)->SetActive(false);
        atm->scannerSound = assets.AddClip("Scanner", 2.0f);
        atm->AccessGive = Object("AccessGive", false);
        atm->AccessFail = Object("AccessFail", false);
        atm->withdrawalPanel = Object("Withdrawal", false);
        atm->AtmAudioClip = assets.AddClip("CashOut", 1.0f);
        hr::GameObject* counter = Object("Counter3");
        engine.CreateObject("Label", counter)->AddComponent<hr::Text>();
        // One counter with three videos still to watch and 800 coins at the end. As the list holds
        // index 0 alone, a call for a later counter is out of range.
        atm->counters = {{counter, 3, 800}};
        root->SetActive(true);
        Steps(2);  // the advert service has initialised and loaded
    }
    // Welcome for 2 s, then the code entry half a second later.
    void ToCodeEntry() { Seconds(2.5); }
    // Presses the keys one after another without clearing first, so the digits join whatever is
    // already entered. An empty string presses nothing.
    void Type(const std::string& digits) {
        for (char d : digits)
            atm->EnterDigit(d - '0');
    }
    std::string Code() const { return atm->CodeText->text; }
    // Which keys show their highlight, as "14" for keys 1 and 4.
    std::string Markers() const {
        // Goes by a key's place in btns, so the digits come out in rising order however the
        // markers were lit.
        std::string out;
        for (std::size_t i = 0; i < atm->btns.size(); ++i)
            if (atm->btns[i]->Child(0)->ActiveSelf()) out += std::to_string(i);
        return out;
    }
    // True when no key and no scanner takes a press. One usable key is enough to make it false.
    bool KeysLocked() const {
        for (const auto& key : atm->btns)
            if (key->GetComponent<hr::Button>()->interactable) return false;
        return !atm->scanner->interactable;
    }
    bool Scanning() const { return sound->SoundSource()->IsPlaying(); }
    hr::Button& PopupButton() { return *gm->videoWatchedButton; }
    std::string PopupText() const { return gm->videoWatchedText->text; }

    game::SoundManager* sound = nullptr;
    // The engine belongs to the base class and so exists before this initialiser runs, which lets
    // the reference bind ahead of SetUp.
    hr::AdsSimulator& sim = hr::AdsSimulator::Of(engine);
    hr::GameObject* root = nullptr;
    ATMMachine* atm = nullptr;
};

TEST_F(ATMTest, TheWelcomeScreenGivesWayToTheCodeEntryAndCountersShowTheirVideos) {
    EXPECT_TRUE(atm->welcomePanel->ActiveSelf());
    EXPECT_EQ(Code(), "Enter Code...");
    EXPECT_EQ(atm->counters[0].counterObject->Child(0)->GetComponent<hr::Text>()->text, "3");
    Seconds(1.85);  // the set-up ran 0.1 s of it
    EXPECT_TRUE(atm->welcomePanel->ActiveSelf());
    // Worked from activation: 0.1 + 1.85 = 1.95 s, just short of the two seconds, and this step
    // reaches 2.05 s. The next half second gives 2.55 s, past the 2.5 s at which the code entry
    // opens; in between neither panel shows.
    Seconds(0.1);
    EXPECT_FALSE(atm->welcomePanel->ActiveSelf());
    EXPECT_FALSE(atm->confirmationPanel->ActiveSelf());
    Seconds(0.5);
    EXPECT_TRUE(atm->confirmationPanel->ActiveSelf());
}

TEST_F(ATMTest, TheHintFollowsTheKeyPressedLastThroughTheCode) {
    ToCodeEntry();
    struct Step {
        int digit;
        const char* code;
        const char* markers;
    } steps[] = {
        {2, "2", "1"},       {9, "29", "2"},    {5, "295", "3"},
        {8, "2958", "4"},    {7, "29587", "4"},  // not a digit of the code: the markers stay
        {9, "295879", "24"},                     // the key last pressed, not the position reached
    };
    // The steps build on one another. The 7 leaves marker 4 lit, and the 9 after it lights marker
    // 2 without putting 4 out, which gives "24".
    for (const Step& s : steps) {
        SCOPED_TRACE(s.code);
        atm->EnterDigit(s.digit);
        EXPECT_EQ(Code(), s.code);
        EXPECT_EQ(Markers(), s.markers);
    }
    atm->ClearAll();
    EXPECT_EQ(Code(), "Enter Code...");
    EXPECT_EQ(Markers(), "4") << "clear hides the first four only";
    // Six digits and the clear make seven clicks. The count is taken before the bad key value
    // below, so that press has no part in it.
    EXPECT_EQ(OneShots().size(), 7u) << "every key clicks";
    atm->EnterDigit(12);
    EXPECT_EQ(Code(), "Enter Code...");
    EXPECT_TRUE(hr::Log::Contains("key value 12 is not a digit"));
}

TEST_F(ATMTest, TheRightCodeOpensTheWithdrawalScreenTwoAndAHalfSecondsAfterThePress) {
    ToCodeEntry();
    Type("2958");
    atm->CodeConfirmation();
    EXPECT_TRUE(atm->AccessGive->ActiveSelf());
    EXPECT_TRUE(KeysLocked());
    Seconds(2.0);
    EXPECT_FALSE(atm->AccessGive->ActiveSelf());
    EXPECT_FALSE(atm->confirmationPanel->ActiveSelf());
    EXPECT_FALSE(atm->withdrawalPanel->ActiveSelf());
    // 2.0 + 0.45 s is one 0.05 s frame short of 2.5 s, so the pair of checks pins the opening to a
    // single frame.
    Seconds(0.45);
    EXPECT_FALSE(atm->withdrawalPanel->ActiveSelf());
    Steps(1);
    EXPECT_TRUE(atm->withdrawalPanel->ActiveSelf());
}

TEST_F(ATMTest, AWrongCodeIsDeniedForTwoSecondsAndTheEntryStartsOver) {
    ToCodeEntry();
    // Near misses of 2958: a digit too many at the end, a digit too many in front, one too few,
    // and no press at all. The first two contain the right code, so a search for it inside the
    // entry would let them through. Each pass relies on the denial before it having emptied the
    // entry.
    for (const char* code : {"29581", "12958", "295", ""}) {
        SCOPED_TRACE(code);
        Type(code);
        atm->CodeConfirmation();
        EXPECT_TRUE(atm->AccessFail->ActiveSelf());
        EXPECT_FALSE(atm->AccessGive->ActiveSelf());
        EXPECT_TRUE(KeysLocked());
        Seconds(2.0);
        EXPECT_FALSE(atm->AccessFail->ActiveSelf());
        EXPECT_EQ(Code(), "Enter Code...");
        EXPECT_FALSE(KeysLocked());
        EXPECT_TRUE(atm->confirmationPanel->ActiveSelf());
    }
}

TEST_F(ATMTest, AScanWithNoVideoReadyStopsTheScannerAndUnlocksTheKeypadTwoSecondsLater) {
    ToCodeEntry();
    // Taken away after the code entry opens, since the set-up leaves the advert service loaded.
    sim.SetReady(hr::AdKind::Rewarded, false);
    atm->BioMetricScan();
    EXPECT_TRUE(Scanning());
    EXPECT_TRUE(KeysLocked());
    EXPECT_TRUE(atm->scanner->GetGameObject().Child(0)->ActiveSelf());
    EXPECT_TRUE(gm->videoWatchedPopup->ActiveSelf());
    EXPECT_EQ(PopupText(), "Try again later.");
    // One frame short of two seconds. The popup is already up, yet the scan keeps the keypad
    // locked for its full time.
    Seconds(1.95);
    EXPECT_TRUE(KeysLocked());
    Steps(1);
    EXPECT_FALSE(Scanning());
    EXPECT_FALSE(KeysLocked());
    EXPECT_FALSE(atm->scanner->GetGameObject().Child(0)->ActiveSelf());
    EXPECT_FALSE(atm->withdrawalPanel->ActiveSelf());
}

TEST_F(ATMTest, AScanWhoseVideoEndsWithoutItsRewardGoesBackToTheCodeEntry) {
    ToCodeEntry();
    for (hr::RewardedOutcome outcome : {hr::RewardedOutcome::Close, hr::RewardedOutcome::Fail}) {
        SCOPED_TRACE(hr::ToString(outcome));
        // Readiness and outcome are both set again on each pass, so the second ending does not
        // depend on what the first video left behind.
        sim.SetReady(hr::AdKind::Rewarded, true);
        sim.SetNextRewardedOutcome(outcome);
        atm->BioMetricScan();
        Steps(1);  // the video's end arrives at the next frame
        EXPECT_TRUE(KeysLocked());
        // Two seconds from the frame in which the video ended, then one frame of margin before the
        // scan must be over.
        Seconds(2.0);
        Steps(1);
        EXPECT_FALSE(Scanning());
        EXPECT_FALSE(KeysLocked());
        EXPECT_FALSE(atm->scanner->GetGameObject().Child(0)->ActiveSelf());
        EXPECT_EQ(Code(), "Enter Code...");
        EXPECT_FALSE(atm->AccessGive->ActiveSelf());
        EXPECT_FALSE(atm->withdrawalPanel->ActiveSelf());
        EXPECT_FALSE(gm->videoWatchedPopup->ActiveSelf()) << "a video was there: no \"Try again later.\"";
    }
}

TEST_F(ATMTest, AWatchedScanPassesLikeTheRightCode) {
    ToCodeEntry();
    sim.SetReady(hr::AdKind::Rewarded, true);
    atm->BioMetricScan();
    Steps(1);  // the reward arrives at the next frame
    EXPECT_TRUE(atm->AccessGive->ActiveSelf());
    // The same timing as for the typed code, counted from the reward: the scan has stopped by 2 s
    // and the withdrawal screen is open by 2.5 s.
    Seconds(2.0);
    EXPECT_FALSE(Scanning());
    Seconds(0.5);
    EXPECT_TRUE(atm->withdrawalPanel->ActiveSelf());
}

TEST_F(ATMTest, ACounterOfThreeVideosPaysOnTheThirdAndItsPopupEndsTheLevel) {
    SavedData::SetTotalCoins(50);
    const char* thanks = "Thank you for taking the time to watch the video.";
    for (int video = 1; video <= 3; ++video) {
        SCOPED_TRACE(video);
        sim.SetReady(hr::AdKind::Rewarded, true);
        atm->VideoCoinsCounted1();
        Steps(1);
        // The count goes 3, 2, 1, 0, and coins move on reaching 0 alone: 50, 50, then 50 + 800 =
        // 850. In that same frame the counter's object goes away.
        EXPECT_EQ(atm->counters[0].counterCount, 3 - video);
        EXPECT_EQ(atm->counters[0].counterObject->Child(0)->GetComponent<hr::Text>()->text,
                  std::to_string(3 - video));
        EXPECT_EQ(PopupText(), video < 3 ? thanks : "Congratulation! You obtained 800 coins.");
        EXPECT_EQ(SavedData::TotalCoins(), video < 3 ? 50 : 850);
        EXPECT_EQ(atm->counters[0].counterObject->ActiveSelf(), video < 3);
        // Each popup closes with its button, but the level completes on the press that follows the
        // payment, not on the payment itself.
        PopupButton().Click();
        EXPECT_FALSE(gm->videoWatchedPopup->ActiveSelf());
        EXPECT_EQ(completions, video < 3 ? 0 : 1);
    }
    EXPECT_FALSE(root->ActiveSelf());
    EXPECT_EQ(OneShots().back(), "CashOut");

    sim.SetReady(hr::AdKind::Rewarded, true);
    sim.SetNextRewardedOutcome(hr::RewardedOutcome::Close);
    // The count stands at 0 after the payout, so it is put back to 2 by hand to show that an
    // unrewarded video leaves it there.
    atm->counters[0].counterCount = 2;
    atm->VideoCoinsCounted1();
    Steps(1);
    EXPECT_EQ(atm->counters[0].counterCount, 2) << "a video closed early counts nothing";
    // Asks for index 2 of a list with one entry. The machine logs this and reads nothing past the
    // end.
    atm->VideoCoinsCounted3();
    EXPECT_TRUE(hr::Log::Contains("ATMMachine has no counter 2 (it has 1)"));
}

TEST_F(ATMTest, TheHundredCoinWithdrawalPaysBeforeItsPopupAndEndsTheLevelOnlyWithItsButton) {
    SavedData::SetTotalCoins(0);
    sim.SetReady(hr::AdKind::Rewarded, true);
    atm->VideoCoins();
    Steps(1);
    EXPECT_EQ(SavedData::TotalCoins(), 100);
    EXPECT_EQ(PopupText(), "CONGRATULATIONS! YOU OBTAINED 100 COINS.");
    EXPECT_EQ(gm->videoWatchedPopup->Child(0)->GetComponent<hr::Image>()->sprite, gm->videoWatched);
    // A second with the popup left open shows that no timer ends the level.
    Seconds(1.0);
    EXPECT_EQ(completions, 0);
    PopupButton().Click();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(SavedData::TotalCoins(), 100);
}

// Coins the store refused are not announced and do not end the level; the next video pays again.
TEST_F(ATMTest, ACashOutTheStoreRefusedIsNotAnnouncedAndEndsNothing) {
    // The engine takes ownership of the store, so a reference is kept beforehand to switch the
    // refusal on and off later.
    auto owned = std::make_unique<hr::test::RefusingStore>();
    hr::test::RefusingStore& store = *owned;
    // Written while the store still accepts values. This 50 is what the final 850 is counted from.
    store.SetInt("TotalCoins", 50);
    engine.SetStore(std::move(owned));
    store.refusing = true;
    // One video left makes the very next one the paying one, so both cash-outs meet the refusal at
    // the moment of payment.
    atm->counters[0].counterCount = 1;
    // A lambda cannot capture a member by name, so the pointer is copied into a local first.
    game::ATMMachine* machine = atm;
    const std::function<void()> cashOuts[] = {[machine] { machine->VideoCoins(); },
                                              [machine] { machine->VideoCoinsCounted1(); }};
    for (const std::function<void()>& cashOut : cashOuts) {
        sim.SetReady(hr::AdKind::Rewarded, true);
        cashOut();
        Steps(1);
        EXPECT_EQ(PopupText(), SavedData::CoinsNotSaved);
        PopupButton().Click();
        EXPECT_EQ(completions, 0);
    }
    EXPECT_TRUE(atm->counters[0].counterObject->ActiveSelf());

    store.refusing = false;
    sim.SetReady(hr::AdKind::Rewarded, true);
    atm->VideoCoinsCounted1();
    Steps(1);
    // 50 + 800: neither the refused 100 nor the refused 800 was added after all.
    EXPECT_EQ(SavedData::TotalCoins(), 850);
    PopupButton().Click();
    EXPECT_EQ(completions, 1);
}

TEST_F(ATMTest, TheShopWindowsCloseWithoutTouchingTheCoins) {
    SavedData::SetTotalCoins(70);
    hr::GameObject* o = Object("Shops");
    auto* shops = o->AddComponent<game::ATMCashProccess>();
    shops->NotWnoughCash = Object("NotEnoughCash");
    shops->EnglishBookBuy = Object("EnglishBook");
    shops->ScienceNotesBuy = Object("ScienceNotes");
    shops->PurchaseWindow = Object("Frame");
    // Opened first, so that finding it closed after the purchase proves something.
    popupCanvas->SetActive(true);
    Steps(1);
    // The test never sets GM; the component has found the controller itself by the end of its
    // first frame.
    EXPECT_EQ(shops->GM.Get(), gm);
    // 40 is less than the 70 coins held, so the purchase could be paid for, and still the total
    // must stay at 70. The science notes stay open because this call closes the book's window and
    // not theirs.
    shops->BuyEnglishBook(40);
    EXPECT_FALSE(shops->EnglishBookBuy->ActiveSelf());
    EXPECT_FALSE(popupCanvas->ActiveSelf());
    EXPECT_FALSE(shops->PurchaseWindow->ActiveSelf());
    EXPECT_TRUE(shops->ScienceNotesBuy->ActiveSelf());
    shops->NoVideo();
    EXPECT_FALSE(shops->NotWnoughCash->ActiveSelf());
    EXPECT_EQ(SavedData::TotalCoins(), 70);
}

}  // namespace
