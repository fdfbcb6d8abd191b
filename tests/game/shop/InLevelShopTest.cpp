// The wardrobe and the food counter inside a level: the cards, buying with coins and with videos,
// owned items chosen for free, and play handed back.
#include <gtest/gtest.h>

#include <memory>

#include "engine/hud/IndicatorTarget.h"
#include "engine/platform/AdsSimulator.h"
#include "game/ads/AdsManager.h"
#include "game/data/SavedData.h"
#include "game/player/Player.h"
#include "game/player/PlayerMove.h"
#include "game/presentation/ScaleTween.h"
#include "game/shop/DressSelection.h"
#include "game/shop/FoodSelection.h"
#include "tests/game/level/LevelTestSupport.h"
#include "tests/support/RefusingStore.h"

namespace {

// Builds what both shops need on top of the level scene: the popup, the avatar with its textures,
// the walker, the seat, the camera view and an empty panel. The derived fixtures fill that panel
// with cards and add the shop component, so they call this SetUp first.
class InLevelShopTest : public leveltest::LevelSceneTest {
protected:
    // The store goes in before the base SetUp, so whatever the level reads or saves while starting
    // already goes through it. The engine owns it; the raw pointer, taken before the move empties
    // the unique_ptr, is kept so that a test can switch refusal on later.
    void SetUp() override {
        auto owned = std::make_unique<hr::test::RefusingStore>();
        store = owned.get();
        engine.SetStore(std::move(owned));
        LevelSceneTest::SetUp();
        auto& assets = hr::AssetDatabase::Of(engine);
        buy = assets.AddSprite("Buy");
        select = assets.AddSprite("Select");
        gm->videoWatched = assets.AddSprite("Watched");
        gm->videoNotAvailble = assets.AddSprite("NotAvailable");
        gm->notEnoughCoins = assets.AddSprite("NotEnough");
        // Created inactive, so Popup() returns a message only after something under test has
        // opened it.
        hr::GameObject* popup = Object("VideoPopup", false);
        engine.CreateObject("Face", popup)->AddComponent<hr::Image>();
        gm->videoWatchedPopup = popup;
        gm->videoWatchedText = engine.CreateObject("Message", popup)->AddComponent<hr::Text>();
        gm->videoWatchedButton = engine.CreateObject("Ok", popup)->AddComponent<hr::Button>();
        gm->teacher = player;
        avatar = player->AddComponent<game::Player>();
        avatar->DressMaterial = assets.AddMaterial("Dress");
        // A dress's index also picks its texture: choosing dress 0 is expected to put Dress0 on
        // the material. The material starts without a _MainTex, which the NewFader test reads as
        // "not dressed yet".
        for (const char* name : {"Dress0", "Dress1", "Dress2"})
            avatar->DressTextures.push_back(assets.AddTexture(name));
        // The walker is a different object from the teacher that carries the avatar. The walker is
        // moved into the trigger and seated, while re-dressing is read from the avatar's material.
        walker = Mover("Walker", "Player");
        walker->AddComponent<game::PlayerMove>();
        seat = Object("Seat");
        seat->GetTransform().SetPosition({1, 0, 2});
        view = Object("View");
        view->GetTransform().SetPosition({0, 3, -3});
        next = Object("Next", false);
        panel = Object("Panel", false);
        panel->AddComponent<hr::Image>();
        // Shown from the start, so that opening a shop has something to hide.
        joystick->SetActive(true);
    }

    // A card's buttons on the panel; the video button pulses.
    struct Buttons {
        hr::Text* price;
        hr::Button* coins;
        hr::Button* video;
    };
    // Of the two buttons only the coin one gets an Image and only the video one a ScaleTween.
    // Face() therefore takes the first and Pulsing() the second; the other way round they would
    // reach through a missing component.
    Buttons Card(const std::string& name) {
        hr::GameObject* card = engine.CreateObject(name, panel);
        Buttons b{engine.CreateObject("Price", card)->AddComponent<hr::Text>(), nullptr, nullptr};
        hr::GameObject* coins = engine.CreateObject("Coins", card);
        coins->AddComponent<hr::Image>();
        b.coins = coins->AddComponent<hr::Button>();
        hr::GameObject* video = engine.CreateObject("Video", card);
        b.video = video->AddComponent<hr::Button>();
        auto* pulse = video->AddComponent<game::ScaleTween>();
        // Both scales are equal and the tween starts disabled, so a video button found pulsing was
        // switched on by the shop.
        pulse->Sscale = pulse->FScale = {1, 1, 1};
        pulse->SetEnabled(false);
        return b;
    }
    // A shop's trigger volume, with a marker child and an off-screen arrow.
    hr::GameObject* Counter(const std::string& name) {
        hr::GameObject* zone = Zone(name);
        // The opening test looks the marker up as Child(0), so it has to stay the first child.
        engine.CreateObject("Marker", zone);
        zone->AddComponent<hr::IndicatorTarget>();
        return zone;
    }
    static const hr::Sprite* Face(const hr::Button* b) {
        return b->GetGameObject().GetComponent<hr::Image>()->sprite;
    }
    static bool Pulsing(const hr::Button* b) {
        return b->GetGameObject().GetComponent<game::ScaleTween>()->Enabled();
    }
    // A closed popup gives an empty string whatever text it held last, so one comparison checks
    // both whether the popup is open and what it says.
    std::string Popup() const {
        return gm->videoWatchedPopup->ActiveSelf() ? gm->videoWatchedText->text : std::string();
    }
    void Coins(int coins) { game::SavedData::SetTotalCoins(coins); }
    // The advert service with a rewarded video ready.
    void VideoReady() {
        engine.CreateObject("Ads")->AddComponent<game::AdsManager>();
        Steps(2);
        hr::AdsSimulator::Of(engine).SetReady(hr::AdKind::Rewarded, true);
    }

    hr::test::RefusingStore* store = nullptr;
    const hr::Sprite* buy = nullptr;
    const hr::Sprite* select = nullptr;
    game::Player* avatar = nullptr;
    hr::GameObject* walker = nullptr;
    hr::GameObject* seat = nullptr;
    hr::GameObject* view = nullptr;
    hr::GameObject* next = nullptr;
    hr::GameObject* panel = nullptr;
};

// --- the wardrobe ---------------------------------------------------------------------------------------

class DressSelectionTest : public InLevelShopTest {
protected:
    // Dress_A is saved after the base SetUp has installed the store and before the shop component
    // is added, so the shop finds it owned from its first read.
    void SetUp() override {
        InLevelShopTest::SetUp();
        engine.Store().SetInt("Dress_A", 1);
        wardrobe = Counter("Wardrobe");
        shop = wardrobe->AddComponent<game::DressSelection>();
        gm->selectionDress = wardrobe;
        for (int i = 0; i < 2; ++i) {
            cards[i] = Card("Card" + std::to_string(i));
            // The prices come out as 200 for card 0 and 300 for card 1.
            shop->dresses.push_back({cards[i].price, 100 * (i + 2), cards[i].coins, cards[i].video});
        }
        // The keys run parallel to the cards: index 0 is the owned Dress_A, index 1 the unowned
        // Dress_B.
        shop->Dresskeys = {"Dress_A", "Dress_B"};
        shop->nextCheckpoint = next;
        // This button has no parent, so it can show while the panel is still closed. It gets an
        // Image because Face() reads the sprite from it.
        shop->actionButton = Button("ActionButton", nullptr)->GetComponent<hr::Button>();
        shop->actionButton->GetGameObject().AddComponent<hr::Image>();
        shop->actionSprite = hr::AssetDatabase::Of(engine).AddSprite("Hanger");
        shop->PositionSeter = seat;
        shop->positionset = shop->rotationset = true;
        shop->cameraPosition = view;
        shop->dressSelection = panel->GetComponent<hr::Image>();
        shop->buyImage = buy;
        shop->selectImage = select;
        // One frame for the shop to start and fill in its cards; the tests read them straight
        // after SetUp.
        Steps(1);
    }
    // The player walks in and taps the action button.
    void Open() {
        // A failed ASSERT leaves only this helper, not the test that called it, so one missed tap
        // can bring a run of later failures with it.
        MoveTo(walker);
        ASSERT_TRUE(Tap(&shop->actionButton->GetGameObject()));
    }

    hr::GameObject* wardrobe = nullptr;
    game::DressSelection* shop = nullptr;
    Buttons cards[2];
};

// Checks the cards first, then walks in and out before opening, so that handlers piling up from
// repeated visits would show.
TEST_F(DressSelectionTest, CardsShowWhatIsOwnedAndTheActionButtonOpensTheWardrobeOnce) {
    EXPECT_FALSE(cards[0].price->GetGameObject().ActiveSelf()) << "an owned dress shows no price";
    EXPECT_EQ(Face(cards[0].coins), select);
    EXPECT_FALSE(cards[0].video->interactable);
    EXPECT_FALSE(Pulsing(cards[0].video));
    EXPECT_TRUE(cards[1].price->GetGameObject().ActiveSelf());
    EXPECT_EQ(cards[1].price->text, "300");
    EXPECT_EQ(Face(cards[1].coins), buy);
    EXPECT_TRUE(cards[1].video->interactable);
    EXPECT_TRUE(Pulsing(cards[1].video));

    hr::Button& action = *shop->actionButton;
    MoveTo(walker);
    EXPECT_TRUE(action.GetGameObject().ActiveSelf());
    EXPECT_EQ(Face(&action), shop->actionSprite);
    MoveTo(walker, {-10, 0, 0});
    EXPECT_FALSE(action.GetGameObject().ActiveSelf()) << "gone when she walks away";
    // With the visit above and the one inside Open() the walker enters three times but taps once;
    // after that tap no runtime listener may be left on the button.
    MoveTo(walker);
    MoveTo(walker, {-10, 0, 0});
    Open();
    EXPECT_EQ(action.onClick.RuntimeListenerCount(), 0u) << "one handler, used once";
    EXPECT_FALSE(action.GetGameObject().ActiveSelf());
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_FALSE(joystick->ActiveSelf());
    EXPECT_FALSE(wardrobe->Child(0)->ActiveSelf()) << "the marker goes";
    EXPECT_FALSE(wardrobe->GetComponent<hr::IndicatorTarget>()->Enabled());
    EXPECT_FALSE(FollowCameraOn());
    EXPECT_EQ(camera->GetTransform().Position(), view->GetTransform().Position());
    EXPECT_EQ(walker->GetTransform().Position(), seat->GetTransform().Position());
    // Movement stays enabled although the joystick is hidden and the walker has been seated.
    EXPECT_TRUE(walker->GetComponent<game::PlayerMove>()->Enabled());
    EXPECT_TRUE(gm->coinsBar->GetGameObject().ActiveSelf());
}

TEST_F(DressSelectionTest, AnOwnedDressIsChosenForFreeAndPlayGoesOn) {
    // 50 coins are less than the dress's price of 200, so the choice can only go through if
    // ownership skips the price.
    Coins(50);
    // DressKeys holds the index of the chosen dress. It starts at 1 so that reading 0 afterwards
    // shows that the choice of dress 0 was written.
    engine.Store().SetInt("DressKeys", 1);
    Open();
    const hr::Texture* before = avatar->DressMaterial->GetTexture("_MainTex");
    // The Ref turns false when its object is destroyed, whereas the raw wardrobe and shop pointers
    // dangle after the next step and must not be used from there on.
    hr::Ref<hr::GameObject> alive = wardrobe;
    shop->BoughtWithCoins(0);
    EXPECT_EQ(game::SavedData::TotalCoins(), 50);
    EXPECT_EQ(engine.Store().GetInt("DressKeys"), 0);
    EXPECT_FALSE(cards[0].coins->interactable);
    Steps(1);
    EXPECT_FALSE(alive) << "the wardrobe removes itself";
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_TRUE(next->ActiveSelf());
    EXPECT_TRUE(joystick->ActiveSelf());
    EXPECT_TRUE(FollowCameraOn());
    EXPECT_EQ(avatar->DressMaterial->GetTexture("_MainTex"), before) << "without afterFade, no re-dress";
}

// Both cases share one open wardrobe, so the refused one must come first: a purchase closes the
// panel. 299 coins are one short of 300 and stay untouched; 300 buy the dress and leave 0.
TEST_F(DressSelectionTest, ADressIsBoughtWhenTheCoinsReachItsPrice) {
    struct Case {
        int coins;
        bool bought;
    };
    Open();
    for (Case c : {Case{299, false}, Case{300, true}}) {
        SCOPED_TRACE(c.coins);
        Coins(c.coins);
        shop->BoughtWithCoins(1);
        EXPECT_EQ(game::SavedData::TotalCoins(), c.bought ? 0 : c.coins);
        EXPECT_EQ(engine.Store().HasKey("Dress_B"), c.bought);
        EXPECT_EQ(Popup(), c.bought ? "" : "Sorry! You don't have enough coins for this purchase.");
        EXPECT_EQ(panel->ActiveSelf(), !c.bought) << "the panel stays open without the coins";
        if (!c.bought) {
            // Closes the not-enough message, or the next case would still find it when it expects
            // no popup.
            gm->videoWatchedButton->Click();
            continue;
        }
        EXPECT_EQ(engine.Store().GetInt("DressKeys"), 1);
        EXPECT_FALSE(cards[1].coins->interactable);
        EXPECT_FALSE(cards[1].video->interactable);
        EXPECT_FALSE(Pulsing(cards[1].video));
    }
}

// Dress 0 is already owned, so no coins are needed and only the order of dressing and fading is
// tested.
TEST_F(DressSelectionTest, AfterFadeWithoutANewFaderDressesAtOnceAndLeavesTheOverlayUp) {
    shop->afterFade = true;
    Open();
    shop->BoughtWithCoins(0);
    EXPECT_EQ(avatar->DressMaterial->GetTexture("_MainTex")->name, "Dress0") << "re-dressed at once";
    Seconds(1.0);
    EXPECT_FALSE(panel->ActiveSelf());
    Seconds(3.0);
    // Four seconds have passed since the choice, and the fader is still active at full value.
    EXPECT_TRUE(fader->GetGameObject().ActiveSelf()) << "the fade-in stays up for a later fade-out";
    EXPECT_GE(fader->ColorValue(), 1.0f);
}

// The counterpart of the previous test: with a NewFader set, dressing waits for the fade, so the
// texture is still null right after the choice and is Dress0 one second later.
TEST_F(DressSelectionTest, AfterFadeWithANewFaderDressesUnderItsFade) {
    shop->afterFade = true;
    hr::GameObject* fade = Object("DressFade", false);
    shop->NewFader = fade;
    Open();
    shop->BoughtWithCoins(0);
    EXPECT_TRUE(fade->ActiveSelf());
    EXPECT_EQ(avatar->DressMaterial->GetTexture("_MainTex"), nullptr) << "not yet";
    Seconds(1.0);
    EXPECT_EQ(avatar->DressMaterial->GetTexture("_MainTex")->name, "Dress0");
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_FALSE(fader->GetGameObject().ActiveSelf()) << "the fade object covers it, not the fader";
}

TEST_F(DressSelectionTest, AWatchedDressVideoOwnsTheDressThroughTheLevelsPopup) {
    VideoReady();
    Open();
    // The two steps let the video finish and the popup open. Saving the dress is tied to the
    // popup's button, so the key is checked on both sides of the click.
    shop->BoughtWithVideo(1);
    Steps(2);
    EXPECT_EQ(Popup(), "Congratulations! You obtained the dress.");
    EXPECT_FALSE(engine.Store().HasKey("Dress_B")) << "owned once the popup is closed";
    gm->videoWatchedButton->Click();
    EXPECT_EQ(engine.Store().GetInt("Dress_B"), 1);
    EXPECT_EQ(engine.Store().GetInt("DressKeys"), 1);
    EXPECT_FALSE(Pulsing(cards[1].video));
    EXPECT_FALSE(gm->videoWatchedPopup->ActiveSelf());
    Steps(1);
    EXPECT_TRUE(next->ActiveSelf());
}

TEST_F(DressSelectionTest, ADressTheStoreWillNotKeepCostsNothing) {
    Coins(500);
    Open();
    // Refusal starts only after the balance is saved and the wardrobe is open, so it hits the
    // writes of the purchase. 500 coins cover the price of 300, which leaves the store as the only
    // reason to fail.
    store->refusing = true;
    shop->BoughtWithCoins(1);
    EXPECT_EQ(game::SavedData::TotalCoins(), 500);
    EXPECT_EQ(Popup(), game::SavedData::UnlockNotSaved);
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_TRUE(cards[1].coins->interactable);
    // Index 5 lies outside the two cards; the shop has to log it instead of reading past the list.
    shop->BoughtWithCoins(5);
    EXPECT_TRUE(hr::Log::Contains("has no dress 5"));
}

// --- the food counter -------------------------------------------------------------------------------------

class FoodSelectionTest : public InLevelShopTest {
protected:
    // Ends with the walker inside the trigger, so each food test begins with the counter already
    // open and needs no Open() of its own.
    void SetUp() override {
        InLevelShopTest::SetUp();
        engine.Store().SetInt("Food_1", 1);
        counter = Counter("Counter");
        shop = counter->AddComponent<game::FoodSelection>();
        for (int i = 0; i < 4; ++i) {
            cards[i] = Card("Card" + std::to_string(i));
            hr::GameObject* dish = Object("Dish" + std::to_string(i), false);
            // Each food costs 150 and its dish starts hidden, so Served() turns true only when the
            // shop puts the dish out.
            shop->foods.push_back({dish, cards[i].price, 150, cards[i].coins, cards[i].video});
        }
        shop->OrderDon = Button("Order", panel)->GetComponent<hr::Button>();
        shop->nextCheckpoint = next;
        shop->foodSelection = panel->GetComponent<hr::Image>();
        shop->buyImage = buy;
        shop->selectImage = select;
        Steps(1);
        // Switched off by hand before the walker enters, so that finding it on at the end shows
        // that the shop turned it on.
        camera->GetComponent<game::MainCamera>()->SetEnabled(false);
        MoveTo(walker);
    }
    // Reads through the shop, so it is valid only until the counter has removed itself.
    bool Served(int i) const { return shop->foods[static_cast<std::size_t>(i)].foodObject->ActiveSelf(); }
    bool OrderShown() const { return shop->OrderDon->GetGameObject().ActiveSelf(); }

    hr::GameObject* counter = nullptr;
    game::FoodSelection* shop = nullptr;
    Buttons cards[4];
};

// The balance runs 150 - 150 = 0 with food 3. Food 1 is owned and still served at 0 coins, while
// food 2 costs 150 and is refused with the popup.
TEST_F(FoodSelectionTest, WalkingInOpensTheCounterAndFoodThreeBoughtWithCoinsIsSavedAsFood_3) {
    EXPECT_TRUE(panel->ActiveSelf()) << "no button to tap";
    EXPECT_FALSE(joystick->ActiveSelf());
    EXPECT_FALSE(cards[1].price->GetGameObject().ActiveSelf());
    EXPECT_FALSE(cards[1].video->interactable);
    EXPECT_EQ(Face(cards[3].coins), buy);

    Coins(150);
    shop->BoughtWithCoins(3);
    EXPECT_EQ(engine.Store().GetInt("Food_3"), 1);
    EXPECT_EQ(game::SavedData::TotalCoins(), 0);
    EXPECT_TRUE(Served(3));
    EXPECT_TRUE(OrderShown());
    EXPECT_FALSE(cards[3].coins->interactable);
    EXPECT_FALSE(cards[3].video->interactable);

    shop->BoughtWithCoins(1);  // owned: free
    EXPECT_TRUE(Served(1));
    EXPECT_EQ(game::SavedData::TotalCoins(), 0);
    shop->BoughtWithCoins(2);
    EXPECT_EQ(Popup(), "Sorry! You don't have enough coins for this purchase.");
    EXPECT_FALSE(Served(2));

    hr::Ref<hr::GameObject> alive = counter;
    // Buying serves the dish but leaves the counter open for more; this call is what ends the
    // visit and hands play back.
    shop->FoodBoughtSuccess();
    Steps(1);
    EXPECT_FALSE(alive);
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_TRUE(FollowCameraOn()) << "the follow camera comes back in any case";
    EXPECT_TRUE(next->ActiveSelf());
    EXPECT_TRUE(joystick->ActiveSelf());
}

// The first try has no video to show: the dish is served anyway, but nothing is saved.
TEST_F(FoodSelectionTest, AVideoFoodIsServedAtOnceAndOwnedOnlyOnceWatched) {
    shop->BoughtWithVideo(2);  // no advert service: no video ready
    EXPECT_TRUE(Served(2));
    EXPECT_TRUE(OrderShown());
    EXPECT_EQ(Popup(), "Try again later.");
    EXPECT_FALSE(engine.Store().HasKey("Food_2"));
    gm->videoWatchedButton->Click();

    VideoReady();
    shop->BoughtWithVideo(0);
    Steps(2);
    EXPECT_EQ(Popup(), "CONGRATULATIONS! YOU OBTAINED THE FOOD.");
    // Unlike a dress, the food is saved while the popup is still open, before its button is
    // clicked.
    EXPECT_EQ(engine.Store().GetInt("Food_0"), 1);
    gm->videoWatchedButton->Click();
    EXPECT_FALSE(gm->videoWatchedPopup->ActiveSelf());
    EXPECT_FALSE(cards[0].coins->interactable);
    EXPECT_FALSE(cards[0].video->interactable);
}

}  // namespace
