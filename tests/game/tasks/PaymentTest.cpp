// Paying at a counter (by card with coins, or cash for a rewarded video) and the job-done popup.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/SavedData.h"
#include "game/level/GameManager.h"
#include "game/tasks/JobDon.h"
#include "game/tasks/PayAmont.h"
#include "tests/game/ads/AdsTestSupport.h"
#include "tests/support/RefusingStore.h"

using game::SavedData;

namespace {

// Checks what a player gets for paying, and that nothing is handed over when a payment falls
// through. SetUp starts the simulated ads and a level manager with one HUD object, and Counter
// builds a fresh pay counter whose goods and checkpoints are hidden. Tests set the coin balance or
// the next video's outcome, press a button through its method, and then read which objects are
// active, the info text and the saved coins. The last two tests do the same for the job-done
// popup.
class PaymentTest : public adstest::AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        StartAds();
        hr::GameObject* manager = engine.CreateObject("GameManager");
        gm = manager->AddComponent<game::GameManager>();
        // The component is disabled, yet the counter and the popup still work through it: its HUD
        // list, level reward and video popup are all used below.
        gm->SetEnabled(false);
        hud = engine.CreateObject("Hud");
        gm->PlayModeGUI.push_back(hud);
    }
    game::PayAmont* Counter() {
        hr::GameObject* o = engine.CreateObject("Counter");
        // Kept inactive until the fields are filled in, so the counter wakes with its goods,
        // checkpoints and text already set.
        o->SetActive(false);
        auto* pay = o->AddComponent<game::PayAmont>();
        auto hidden = [&](const char* name) {
            hr::GameObject* shown = engine.CreateObject(name);
            shown->SetActive(false);
            return shown;
        };
        pay->Card = hidden("Card");
        pay->Dollar = hidden("Dollar");
        pay->CardCheckPoint = hidden("CardCheckPoint");
        pay->DollarCheckPoint = hidden("DollarCheckPoint");
        pay->InfoText = engine.CreateObject("Info")->AddComponent<hr::Text>();
        o->SetActive(true);
        Frames();
        return pay;
    }

    game::GameManager* gm = nullptr;
    hr::GameObject* hud = nullptr;
};

TEST_F(PaymentTest, TheCardCostsFiveThousandCoinsAndAnEqualBalanceBuys) {
    struct Case {
        int coins;
        bool bought;
        int left;
    } cases[] = {{4999, false, 4999}, {5000, true, 0}, {7500, true, 2500}};
    // A purchase closes its counter, so each row builds a new one. The price is 5000: 4999 is one
    // short and stays untouched, 5000 leaves 0 and 7500 leaves 2500.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        SavedData::SetTotalCoins(c.coins);
        game::PayAmont* pay = Counter();
        EXPECT_FALSE(hud->ActiveSelf()) << "the HUD goes while paying";
        pay->Pay_With_Coins();
        EXPECT_EQ(SavedData::TotalCoins(), c.left);
        EXPECT_EQ(pay->Card->ActiveSelf(), c.bought);
        EXPECT_EQ(pay->CardCheckPoint->ActiveSelf(), c.bought);
        EXPECT_EQ(pay->GetGameObject().ActiveSelf(), !c.bought);
        EXPECT_FALSE(pay->Dollar->ActiveSelf());
        EXPECT_EQ(pay->InfoText->text, c.bought ? "" : "Not enogh coins watch video to buy");
    }
}

TEST_F(PaymentTest, NothingIsHandedOverForAPaymentTheStoreRefused) {
    auto store = std::make_unique<hr::test::RefusingStore>();
    // The balance has to be written before refusing is set, or this write would be turned down
    // too. 6000 covers the price, so only the failed save can stop the sale.
    store->SetInt("TotalCoins", 6000);
    store->refusing = true;
    engine.SetStore(std::move(store));
    game::PayAmont* pay = Counter();
    pay->Pay_With_Coins();
    EXPECT_EQ(SavedData::TotalCoins(), 6000);
    EXPECT_FALSE(pay->Card->ActiveSelf());
    EXPECT_FALSE(pay->CardCheckPoint->ActiveSelf());
    // The counter stays open after a refused save, so the player can try again.
    EXPECT_TRUE(pay->GetGameObject().ActiveSelf());
    EXPECT_EQ(pay->InfoText->text, "The payment could not be saved. Try again later.");
}

TEST_F(PaymentTest, CashComesWithAWatchedVideoOnly) {
    // Far below the card's price and unchanged at the end, which shows that the cash costs no
    // coins.
    SavedData::SetTotalCoins(100);
    game::PayAmont* pay = Counter();
    sim.SetReady(hr::AdKind::Rewarded, false);
    pay->Pay_With_WatchVideo();
    Frames(2);
    EXPECT_EQ(pay->InfoText->text, "Video Not available Please try again later");
    EXPECT_TRUE(pay->GetGameObject().ActiveSelf());

    sim.SetReady(hr::AdKind::Rewarded, true);
    sim.SetNextRewardedOutcome(hr::RewardedOutcome::Close);
    // The same counter serves all three attempts, so a missing or abandoned video must leave it
    // open and usable.
    pay->Pay_With_WatchVideo();
    Frames(2);
    EXPECT_FALSE(pay->Dollar->ActiveSelf()) << "closed early: nothing";

    sim.SetReady(hr::AdKind::Rewarded, true);
    sim.SetNextRewardedOutcome(hr::RewardedOutcome::Earn);
    pay->Pay_With_WatchVideo();
    Frames(2);
    EXPECT_TRUE(pay->Dollar->ActiveSelf());
    EXPECT_TRUE(pay->DollarCheckPoint->ActiveSelf());
    EXPECT_FALSE(pay->GetGameObject().ActiveSelf());
    EXPECT_EQ(SavedData::TotalCoins(), 100);
}

TEST_F(PaymentTest, TheJobDonePopupGivesWayToTheLevelCompletePopup) {
    hr::GameObject* done = engine.CreateObject("GoodDone");
    hr::GameObject* complete = engine.CreateObject("LevelComplete");
    hr::GameObject* o = engine.CreateObject("Job");
    o->SetActive(false);
    auto* job = o->AddComponent<game::JobDon>();
    job->GoodDon_Popup = done->AddComponent<hr::Image>();
    job->LevelComplete_Popup = complete->AddComponent<hr::Image>();
    // Hidden beforehand so that its showing up is the script's work. The level-complete popup is
    // not hidden here, so the script has to do that itself.
    done->SetActive(false);
    o->SetActive(true);
    Frames();
    EXPECT_TRUE(done->ActiveSelf());
    EXPECT_FALSE(complete->ActiveSelf());
    job->NoThanks();
    EXPECT_FALSE(done->ActiveSelf());
    EXPECT_TRUE(complete->ActiveSelf());
}

TEST_F(PaymentTest, DoublingTheJobsCoinsGoesThroughTheLevelsRewardVideo) {
    SavedData::SetTotalCoins(50);
    // The starting balance and the reward are both 50, and the expected 150 is 50 + 2 × 50: the
    // video pays twice the reward on top of what was saved.
    gm->currentLevelData.reward = 50;
    gm->videoWatchedPopup = engine.CreateObject("VideoPopup");
    gm->videoWatchedPopup->SetActive(false);
    hr::GameObject* done = engine.CreateObject("GoodDone");
    hr::GameObject* o = engine.CreateObject("Job");
    o->SetActive(false);
    auto* job = o->AddComponent<game::JobDon>();
    job->GoodDon_Popup = done->AddComponent<hr::Image>();
    job->LevelComplete_Popup = engine.CreateObject("LevelComplete")->AddComponent<hr::Image>();
    o->SetActive(true);
    Frames();
    sim.SetReady(hr::AdKind::Rewarded, true);
    sim.SetNextRewardedOutcome(hr::RewardedOutcome::Earn);
    job->DoubleCOins();
    // Checked before any frame runs: the popup closes with the button press, while the coins are
    // checked after the video has had its frames.
    EXPECT_FALSE(done->ActiveSelf());
    Frames(2);
    EXPECT_EQ(SavedData::TotalCoins(), 150);
    EXPECT_TRUE(gm->videoWatchedPopup->ActiveSelf());
}

}  // namespace
