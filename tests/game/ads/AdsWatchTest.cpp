/*
 * Plays rewarded videos through the store panel's offers and checks what each one leaves behind:
 * the saved counters and flags, the popup with its text, sprite and sound, and the buttons of an
 * unlock panel. SetUp puts an AdsWatch and a PurchaseManager_UI over the same engine store, so a
 * reward earned on the first shows up in the second. A test earns, closes or withholds a video,
 * then reads the keys back through Saved. The final test leaves the videos out: it writes flags
 * straight to the store and wakes a new panel for each case.
 */
#include "game/ads/AdsWatch.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/KeyValueStore.h"
#include "game/ads/PurchaseManager_UI.h"
#include "game/data/SavedData.h"
#include "game/presentation/SoundManager.h"
#include "tests/game/data/DataTestSupport.h"
#include "tests/game/frontend/MenusTestSupport.h"
#include "tests/support/HeardSounds.h"
#include "tests/support/RefusingStore.h"

using game::AdsWatch;
using game::PurchaseManager_UI;

namespace {

// The store panel's offers over the "modes" configuration (First: 6 levels, Hidden: not available,
// Last: 4 levels, locked), with an unlock-everything panel beside it.
class AdsWatchTest : public menustest::MenusTest {
protected:
    void SetUp() override {
        MenusTest::SetUp();
        // The unlock tests take their expected levels from this configuration, so it has to be
        // installed before an offer grants anything.
        datatest::InstallFixture(engine, "modes");
        hr::GameObject* store = Object("Store");
        offers = store->AddComponent<AdsWatch>();
        offers->videoWatchedPopup = Popup(store, popupText);
        offers->videoWatchedText = popupText;
        offers->videoWatched = &watchedSprite;
        offers->videoNotAvailble = &notAvailableSprite;
        offers->For500Coins = Label("For500", store);
        offers->UnlockEverything = Label("Everything", store);
        offers->UnlockAllPlayers = Label("Players", store);
        // The three goals differ, so each offer can be told apart by its label: three videos for
        // coins, two for everything, and one for the players, where a single Earn is enough.
        offers->TotalVideo500Coins = 3;
        offers->TotalVideoEverything = 2;
        offers->TotalVideoAllPlayers = 1;
        auto& assets = hr::AssetDatabase::Of(engine);
        offers->WrongSound = assets.AddClip("Wrong", 0.3f);
        offers->SuccessClip = assets.AddClip("Yay", 0.3f);
        hr::GameObject* sound = Object("SoundManager");
        auto* manager = sound->AddComponent<game::SoundManager>();
        manager->soundSource = Object("Effects", sound)->AddComponent<hr::AudioSource>();

        // Created inactive so that the buttons and the panel are assigned before the component
        // wakes. It sets its buttons on waking, and SetActive(true) below is what sets that off.
        hr::GameObject* unlock = Object("Unlock", nullptr, false);
        popups = unlock->AddComponent<PurchaseManager_UI>();
        popups->b_UnlockEverything = {Button("Everything", unlock)};
        popups->b_UnlockAllPlayers = Button("Players", unlock);
        popups->b_RemoveAds = {Button("NoAds", unlock)};
        popups->btn_UnlockAllLevels = {Button("Levels0", unlock), Button("Levels1", unlock)};
        popups->i_UnlockEverything = Panel("EverythingPanel", unlock);
        unlock->SetActive(true);
        // After this frame the offer labels show their progress; the first test reads "0 / 3"
        // before any video has played.
        Frames(1);
    }
    // Takes the offer as a member pointer so that one helper serves every offer. The lambda holds
    // copies of the panel pointer and the member pointer, so it does not lean on this call's
    // locals.
    void Earn(void (AdsWatch::*offer)()) {
        AdsWatch* target = offers;
        Video(hr::RewardedOutcome::Earn, [target, offer] { (target->*offer)(); });
    }
    // The default of -1 separates a key that was never written from one saved as 0. A paid coin
    // offer leaves 0, while a video closed early leaves -1.
    int Saved(const char* key) { return engine.Store().GetInt(key, -1); }
    std::vector<std::string> OneShots() { return hr::test::OneShots(engine); }

    AdsWatch* offers = nullptr;
    PurchaseManager_UI* popups = nullptr;
    hr::Text* popupText = nullptr;
};

// The count goes 1, 2 and then reaches the goal of 3, where 500 coins are paid and the saved count
// returns to 0. Short of the goal just the label moves and the popup stays hidden.
TEST_F(AdsWatchTest, ThreeCoinVideosPayOnceAndStartAgain) {
    EXPECT_EQ(offers->For500Coins->text, "0 / 3");
    Earn(&AdsWatch::Get500Coins);
    Earn(&AdsWatch::Get500Coins);
    EXPECT_EQ(offers->For500Coins->text, "2 / 3");
    EXPECT_EQ(game::SavedData::TotalCoins(), 0);
    EXPECT_FALSE(offers->videoWatchedPopup->GetGameObject().ActiveSelf());
    Earn(&AdsWatch::Get500Coins);
    EXPECT_EQ(game::SavedData::TotalCoins(), 500);
    EXPECT_EQ(Saved("Get500Coin"), 0);
    EXPECT_EQ(offers->For500Coins->text, "0 / 3");
    EXPECT_EQ(popupText->text, "You got 500 coins.");
    EXPECT_EQ(PopupSprite(offers->videoWatchedPopup.Get()), &watchedSprite);
    EXPECT_EQ(OneShots(), std::vector<std::string>{"Yay"});
}

// What the store refuses to keep is not announced: the count stays, so the next video pays.
TEST_F(AdsWatchTest, ARewardTheStoreRefusedIsNotAnnouncedAndTheCountStays) {
    // The reference is taken before ownership passes to the engine. Moving the unique_ptr does not
    // move the store itself, so the test can still switch refusing on and off. Both counts are
    // seeded one short of their goals, 2 of 3 and 1 of 2, while the store still accepts writes.
    auto owned = std::make_unique<hr::test::RefusingStore>();
    hr::test::RefusingStore& store = *owned;
    store.SetInt("Get500Coin", 2);
    store.SetInt("EveryThingsVideo", 1);
    engine.SetStore(std::move(owned));
    store.refusing = true;
    Earn(&AdsWatch::Get500Coins);
    EXPECT_EQ(popupText->text, game::SavedData::CoinsNotSaved);
    EXPECT_EQ(game::SavedData::TotalCoins(), 0);
    EXPECT_EQ(Saved("Get500Coin"), 2);
    Earn(&AdsWatch::UnlockEverythingFunc);
    EXPECT_EQ(popupText->text, game::SavedData::UnlockNotSaved);

    store.refusing = false;
    // The count is still 2, so this one video makes 3 and pays. Had the refused attempt reset it
    // to 0, the count would now be 1 and no coins would arrive.
    Earn(&AdsWatch::Get500Coins);
    EXPECT_EQ(game::SavedData::TotalCoins(), 500);
    EXPECT_EQ(popupText->text, "You got 500 coins.");
}

TEST_F(AdsWatchTest, ProgressIsReadWhenTheVideoIsRequested) {
    // Two requests before either pays: the second replaces the first's callbacks, and both rewards
    // count from the value the second request saw.
    sim.SetReady(hr::AdKind::Rewarded, true);
    offers->Get500Coins();
    sim.SetReady(hr::AdKind::Rewarded, true);
    offers->Get500Coins();
    Frames(2);
    // Both requests saw no videos counted, so each reward writes 0 + 1 and the second repeats the
    // first. Adding to the stored value when the reward arrives would give 2.
    EXPECT_EQ(Saved("Get500Coin"), 1);
    EXPECT_EQ(game::SavedData::TotalCoins(), 0);
}

TEST_F(AdsWatchTest, UnlockEverythingGrantsAtItsGoalAndAgainOnEveryLaterVideo) {
    Earn(&AdsWatch::UnlockEverythingFunc);
    // The first of two videos moves the counter but leaves the unlock flag unwritten, hence the
    // default.
    EXPECT_EQ(Saved("UnlockEveryThing"), -1);
    EXPECT_EQ(offers->UnlockEverything->text, "1 / 2");
    EXPECT_TRUE(popups->b_UnlockEverything[0]->interactable);

    Earn(&AdsWatch::UnlockEverythingFunc);
    EXPECT_EQ(popupText->text, "Congratulations! You unlocked everything!");
    // The grant writes general flags, keys prefixed with a mode name and keys for single outfits.
    // The key is streamed into the message because a failure inside the loop would not otherwise
    // say which one was missing.
    for (const char* flag :
         {"UnlockEveryThing", "RemoveAds", "UnlockAllModes", "UnlockAllLevels", "UnlockAllPlayer",
          "First_UnlockLevels", "Hidden_UnlockLevels", "Last_Unlocked", "FormalDress_2", "FormalDress_8",
          "Glasses_4", "LediesCap_1", "LediesCap", "Glasses"})
        EXPECT_EQ(Saved(flag), 1) << flag;
    EXPECT_EQ(Saved("Hidden_Unlocked"), -1) << "a mode that is not available stays locked";
    // Outfit numbering differs by kind: FormalDress_1 gets no key although FormalDress_2 does,
    // while LediesCap_1 is granted.
    EXPECT_EQ(Saved("FormalDress_1"), -1);
    // The current level is an index from zero, so unlocking moves it to the last one: 6 levels
    // give 5, and 4 levels give 3.
    EXPECT_EQ(Saved("First_CurrentLevel"), 5);
    EXPECT_EQ(Saved("Last_CurrentLevel"), 3);
    EXPECT_EQ(offers->UnlockEverything->text, "2 / 2");
    // The unlock popups were brought in step.
    EXPECT_FALSE(popups->b_UnlockEverything[0]->interactable);
    EXPECT_FALSE(popups->b_UnlockAllPlayers->interactable);
    EXPECT_FALSE(popups->b_RemoveAds[0]->interactable);
    EXPECT_FALSE(popups->btn_UnlockAllLevels[1]->interactable);

    // Two granted values are put back to 0 so that the next video has to write them again. Without
    // this the checks below would pass on what the second video left.
    engine.Store().SetInt("First_CurrentLevel", 0);
    engine.Store().SetInt("Glasses_4", 0);
    Earn(&AdsWatch::UnlockEverythingFunc);
    EXPECT_EQ(Saved("EveryThingsVideo"), 3) << "unlock offers keep counting";
    EXPECT_EQ(offers->UnlockEverything->text, "3 / 2");
    EXPECT_EQ(Saved("First_CurrentLevel"), 5);
    EXPECT_EQ(Saved("Glasses_4"), 1);
}

// With a goal of 1 the first video already grants. The keys still at -1 and the enabled everything
// button show that the wider unlock was not set off.
TEST_F(AdsWatchTest, AllPlayersUnlocksOutfitsButNoLevels) {
    Earn(&AdsWatch::UnlockAllPlayersFunc);
    EXPECT_EQ(popupText->text, "All players unlocked!");
    EXPECT_EQ(Saved("UnlockAllPlayer"), 1);
    EXPECT_EQ(Saved("LediesCap_4"), 1);
    EXPECT_EQ(Saved("UnlockAllLevels"), -1);
    EXPECT_EQ(Saved("UnlockEveryThing"), -1);
    EXPECT_FALSE(popups->b_UnlockAllPlayers->interactable);
    EXPECT_TRUE(popups->b_UnlockEverything[0]->interactable);
}

TEST_F(AdsWatchTest, NoVideoSaysSoAndAVideoClosedEarlyChangesNothing) {
    // The closed video goes first, while the popup has not yet been opened. The request without a
    // video then opens it, and checking in the other order would find it showing.
    Video(hr::RewardedOutcome::Close, [&] { offers->Get500Coins(); });
    EXPECT_EQ(Saved("Get500Coin"), -1);
    EXPECT_FALSE(offers->videoWatchedPopup->GetGameObject().ActiveSelf());
    NoVideo([&] { offers->UnlockEverythingFunc(); });
    EXPECT_EQ(popupText->text, "Video not available!");
    EXPECT_EQ(PopupSprite(offers->videoWatchedPopup.Get()), &notAvailableSprite);
    EXPECT_EQ(OneShots(), std::vector<std::string>{"Wrong"});
    EXPECT_EQ(Saved("EveryThingsVideo"), -1);
}

// Each panel type against the saved flags, as the panel sets its buttons when it wakes.
TEST_F(AdsWatchTest, UnlockPanelsFollowTheSavedFlags) {
    // The saved pairs are written before the panel wakes. The booleans are the expected
    // interactable state of each button, and panelShown is whether the everything panel stays
    // active.
    struct Case {
        game::ItemType type;
        std::vector<std::pair<const char*, int>> saved;
        bool everything, players, removeAds, levels0, levels1, panelShown;
    };
    using enum game::ItemType;
    // The level buttons have their own rules. UnlockEveryThing disables the everything and players
    // buttons but leaves the level buttons enabled, whereas UnlockAllLevels disables both of
    // those. In an UnlockAllLevels panel the selected mode picks the button: SelectedMode 1 is
    // "Hidden", so Hidden_UnlockLevels disables Levels1 and leaves Levels0 alone.
    const Case cases[] = {
        {UnlockEverything, {}, true, true, true, true, true, true},
        {UnlockEverything, {{"UnlockAllPlayer", 1}}, true, false, true, true, true, true},
        {UnlockEverything,
         {{"UnlockEveryThing", 1}, {"RemoveAds", 1}},
         false,
         false,
         false,
         true,
         true,
         false},
        {UnlockEverything, {{"UnlockAllLevels", 1}}, true, true, true, false, false, true},
        {UnlockAllLevels,
         {{"SelectedMode", 1}, {"Hidden_UnlockLevels", 1}},
         true,
         true,
         true,
         true,
         false,
         false},
        {UnlockAllLevels, {{"SelectedMode", 0}}, true, true, true, true, true, false},
        {UnlockAllPlayers, {{"UnlockAllPlayer", 1}}, true, false, true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // The cases share one store, so flags from the case before would otherwise carry over.
        engine.Store().DeleteAll();
        for (auto [key, value] : c.saved)
            engine.Store().SetInt(key, value);
        hr::GameObject* o = Object("Panel", nullptr, false);
        auto* p = o->AddComponent<PurchaseManager_UI>();
        p->UIType = c.type;
        p->b_UnlockEverything = {Button("Everything", o)};
        p->b_UnlockAllPlayers = Button("Players", o);
        p->b_RemoveAds = {Button("NoAds", o)};
        p->btn_UnlockAllLevels = {Button("Levels0", o), Button("Levels1", o)};
        p->i_UnlockEverything = Panel("EverythingPanel", o);
        o->SetActive(true);
        // The panel that woke last becomes the instance, replacing the one from SetUp and those of
        // earlier cases.
        EXPECT_EQ(PurchaseManager_UI::Instance().Get(), p);
        EXPECT_EQ(p->b_UnlockEverything[0]->interactable, c.everything);
        EXPECT_EQ(p->b_UnlockAllPlayers->interactable, c.players);
        EXPECT_EQ(p->b_RemoveAds[0]->interactable, c.removeAds);
        EXPECT_EQ(p->btn_UnlockAllLevels[0]->interactable, c.levels0);
        EXPECT_EQ(p->btn_UnlockAllLevels[1]->interactable, c.levels1);
        EXPECT_EQ(p->i_UnlockEverything->GetGameObject().ActiveSelf(), c.panelShown);
    }
    // The panel from SetUp has two level buttons, so mode 7 matches none of them. The popup has to
    // log this instead of indexing past the list.
    engine.Store().SetInt("SelectedMode", 7);
    popups->UnlockLevelsPopup();
    EXPECT_TRUE(hr::Log::Contains("no unlock-levels button for the selected mode 7"));
}

}  // namespace
