/*
 * Runs the wardrobe scene through its own buttons and checks what the player would see and what
 * the store would keep. A test first writes any saved values, then opens the wardrobe, since
 * opening reads the store, and then taps tabs, items and the play, buy, video or home button.
 * Results are read back as saved keys, button and panel states, texts and the texture names of the
 * teacher's materials. Unlock keys and texture names count from 1 while catalogue indexes and the
 * equipped keys count from 0, so index 2 goes with "FormalDress_3".
 */
#include "game/shop/playerTexturesApply.h"

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Assets.h"
#include "tests/game/shop/ShopTestSupport.h"

using game::playerTexturesApply;

namespace {

constexpr const char* kPopup = "Wardrobe/Canvas/MessagePopup";

// Shared steps and readers for the wardrobe scene. The readers look objects up again by path on
// each call, so they stay usable after the scene has been opened a second time in one test.
class WardrobeTest : public shoptest::ShopSceneTest {
protected:
    // The scene, then the wardrobe opened from the character selection.
    void OpenWardrobe() {
        Open();
        Tap("Showcase/Canvas/WardrobeButton");
        Frames(1);
    }
    playerTexturesApply* Shop() const { return Get<playerTexturesApply>("Wardrobe/OutfitShop"); }
    std::string Texture(const char* material) {
        const hr::Texture* t = hr::AssetDatabase::Of(engine).FindMaterial(material)->GetTexture("_MainTex");
        return t ? t->name : "<none>";
    }
    std::string Price() const { return TextOf("Wardrobe/Canvas/PriceBar/PriceText"); }
    std::string Message() const { return TextOf(std::string(kPopup) + "/Message"); }
    // What the buttons say about the previewed item.
    void ExpectOwnedButtons(bool owned) {
        // Ownership flips four controls together: an owned item can be played, while a locked one
        // shows the buy button and lock and lets the video button be tapped. The price is checked
        // here only for an owned item, because a locked item's price depends on which one it is.
        EXPECT_EQ(Active("Wardrobe/Canvas/PlayButton"), owned);
        EXPECT_EQ(Active("Wardrobe/Canvas/BuyButton"), !owned);
        EXPECT_EQ(Active("Wardrobe/Canvas/LockIcon"), !owned);
        EXPECT_EQ(CanTap("Wardrobe/Canvas/VideoButton"), !owned);
        if (owned) {
            EXPECT_EQ(Price(), "Free");
        }
    }
};

// Whatever was saved, the wardrobe has to open on a dress the player owns. A saved 2 is kept; 20
// and the text "two" both fall back to 0, with a log report, and 0 is written back over the bad
// value.
TEST_F(WardrobeTest, OpeningOwnsTheFirstDressAndPutsTheSavedDressOnAgain) {
    struct Case {
        const char* name;
        int savedDress;  // -1: saved as a text
        int shown;       // the dress previewed and written back to "DressKeys"
        const char* report;
    };
    const Case cases[] = {
        {"a saved dress", 2, 2, nullptr},
        {"a saved dress the catalogue lacks", 20, 0, "the dress catalogue has no item 20"},
        {"a saved dress that is no number", -1, 0, "saved \"DressKeys\" is not an integer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log and store outlive a round, so both are cleared. Otherwise a report from one case
        // could satisfy the check in the next.
        hr::Log::Reset();
        engine.Store().DeleteAll();
        if (c.savedDress >= 0)
            Save("DressKeys", c.savedDress);
        else
            engine.Store().SetString("DressKeys", "two");
        // Makes index 2 owned, which the first case needs. The other two rely on the first dress,
        // whose key is not saved here and has to be written by the opening itself.
        Save("FormalDress_3", 1);
        OpenWardrobe();
        EXPECT_EQ(Saved("FormalDress_1"), 1);
        EXPECT_EQ(Saved("DressKeys"), c.shown);
        EXPECT_EQ(Shop()->DressTextureID, c.shown);
        EXPECT_EQ(Texture("WardrobeDress"), "WardrobeDress_" + std::to_string(c.shown + 1));
        EXPECT_EQ(Get<hr::Animator>("Wardrobe/Teacher")->CurrentState(),
                  Shop()->PlayerTexture_.AnimationClip_[c.shown]);
        ExpectOwnedButtons(true);
        EXPECT_TRUE(Shop()->dressSelection);
        // The tab already open cannot be tapped again, which goes with dressSelection being true.
        EXPECT_FALSE(CanTap("Wardrobe/Canvas/DressTab"));
        EXPECT_TRUE(Active("Wardrobe/Canvas/DressPanel"));
        EXPECT_FALSE(Active("Wardrobe/Canvas/GlassesPanel"));
        if (c.report) {
            EXPECT_TRUE(hr::Log::Contains(c.report));
        }
    }
}

// Three states are kept apart: unlocked ("Glasses_2"), equipped ("GlassesKey" holding an index)
// and worn ("Glasses"). Previewing an owned item changes only the second.
TEST_F(WardrobeTest, PreviewingAnOwnedAccessoryEquipsItWithoutWearingIt) {
    Save("Glasses_2", 1);
    OpenWardrobe();
    Tap("Wardrobe/Canvas/GlassesTab");
    EXPECT_TRUE(Shop()->GlassSelection);
    EXPECT_TRUE(Active("Wardrobe/Teacher/Glasses"));
    EXPECT_TRUE(Active("Wardrobe/Canvas/GlassesPanel"));
    // The tab opens on item 0, locked here.
    EXPECT_EQ(Price(), "200");
    ExpectOwnedButtons(false);
    // Saved gives -1 for a key with nothing saved, so looking at a locked item must not have
    // equipped it.
    EXPECT_EQ(Saved("GlassesKey"), -1);

    Tap("Wardrobe/Canvas/GlassesPanel/Glasses2");
    EXPECT_EQ(Texture("WardrobeGlasses"), "WardrobeGlasses_2");
    ExpectOwnedButtons(true);
    // Glasses2 is index 1, hence the 1; it is not a flag.
    EXPECT_EQ(Saved("GlassesKey"), 1);
    EXPECT_EQ(Saved("Glasses"), -1) << "only a purchase or a video makes the glasses worn";

    // Back on the dress tab the glasses go, since none are worn.
    Tap("Wardrobe/Canvas/DressTab");
    EXPECT_FALSE(Active("Wardrobe/Teacher/Glasses"));
}

// Runs each purchase on both sides of its price limit. For Dress4 at 1000, a balance of 999 is
// refused and left untouched, while 1000 buys it and leaves 0.
TEST_F(WardrobeTest, ACoinPurchaseNeedsABalanceOfAtLeastThePrice) {
    struct Case {
        const char* tab;  // null: the dress tab the wardrobe opens on
        const char* item;
        int price;
        const char* unlockKey;
        const char* equippedKey;
        int index;
        const char* wornKey;  // null for the dress
    };
    const Case cases[] = {
        {nullptr, "DressPanel/Dress4", 1000, "FormalDress_4", "DressKeys", 3, nullptr},
        {"GlassesTab", "GlassesPanel/Glasses3", 600, "Glasses_3", "GlassesKey", 2, "Glasses"},
        {"CapTab", "CapPanel/Cap2", 400, "LediesCap_2", "LediesCapKey", 1, "LediesCap"},
    };
    for (const Case& c : cases) {
        // 1 leaves the balance one coin below the price and 0 makes it exact, so a strict
        // comparison in the shop would fail the second round.
        for (int shortBy : {1, 0}) {
            SCOPED_TRACE(std::string(c.unlockKey) + (shortBy ? ", one coin short" : ", the exact price"));
            // Also removes the unlock a former round bought, so the item is locked again when the
            // wardrobe reopens.
            engine.Store().DeleteAll();
            Save("TotalCoins", c.price - shortBy);
            OpenWardrobe();
            if (c.tab) Tap(std::string("Wardrobe/Canvas/") + c.tab);
            Tap(std::string("Wardrobe/Canvas/") + c.item);
            EXPECT_EQ(Price(), std::to_string(c.price));
            Tap("Wardrobe/Canvas/BuyButton");
            if (shortBy) {
                EXPECT_TRUE(Active("Wardrobe/Canvas/NotEnoughCoins"));
                EXPECT_FALSE(Active(kPopup));
                EXPECT_EQ(Saved("TotalCoins"), c.price - 1);
                EXPECT_EQ(Saved(c.unlockKey), -1);
                ExpectOwnedButtons(false);
                Tap("Wardrobe/Canvas/NotEnoughCoins/CloseButton");
                EXPECT_FALSE(Active("Wardrobe/Canvas/NotEnoughCoins"));
                // The checks below describe a completed purchase, so the refused round ends here.
                continue;
            }
            EXPECT_EQ(Saved("TotalCoins"), 0);
            EXPECT_EQ(Saved(c.unlockKey), 1);
            EXPECT_EQ(Saved(c.equippedKey), c.index);
            // Glasses and caps also get a worn flag when bought; the dress has no such key.
            if (c.wornKey) {
                EXPECT_EQ(Saved(c.wornKey), 1);
            }
            EXPECT_EQ(Message(), "You have unlocked this item.");
            EXPECT_EQ(TextOf("Wardrobe/Canvas/CoinsBar/CoinsText"), "0");
            ExpectOwnedButtons(true);
        }
    }
}

// The video has to be both ready and watched to the end. In the failing cases nothing may be
// written, and in none of the three may the balance change.
TEST_F(WardrobeTest, AVideoUnlocksThePreviewedItemWithoutCoinsOnlyWhenItPays) {
    struct Case {
        const char* name;
        bool ready;
        hr::RewardedOutcome outcome;
        bool unlocked;
        const char* message;  // null: no popup
    };
    // "none ready" keeps the outcome Earn, so the refusal can come only from readiness. Messages
    // are compared exactly: the video's text has a capital "Item", unlike the one for a coin
    // purchase.
    const Case cases[] = {
        {"watched", true, hr::RewardedOutcome::Earn, true, "You have unlocked this Item."},
        {"none ready", false, hr::RewardedOutcome::Earn, false, "Try again later."},
        {"closed early", true, hr::RewardedOutcome::Close, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.Store().DeleteAll();
        Save("TotalCoins", 30);
        OpenWardrobe();
        Tap("Wardrobe/Canvas/CapTab");
        Tap("Wardrobe/Canvas/CapPanel/Cap4");
        // Readiness and outcome have to be set before the tap that asks for the video.
        ads.SetReady(hr::AdKind::Rewarded, c.ready);
        ads.SetNextRewardedOutcome(c.outcome);
        Tap("Wardrobe/Canvas/VideoButton");
        Frames(3);
        // The second argument is what Saved returns for a missing key, so a case that unlocks
        // nothing reads 0 for all three. Cap4 is index 3, which is the value expected in
        // "LediesCapKey".
        EXPECT_EQ(Saved("LediesCap_4", 0), c.unlocked ? 1 : 0);
        EXPECT_EQ(Saved("LediesCapKey", 0), c.unlocked ? 3 : 0);
        EXPECT_EQ(Saved("LediesCap", 0), c.unlocked ? 1 : 0);
        EXPECT_EQ(Saved("TotalCoins"), 30);
        ExpectOwnedButtons(c.unlocked);
        EXPECT_EQ(Active(kPopup), c.message != nullptr);
        if (c.message) {
            EXPECT_EQ(Message(), c.message);
        }
    }
}

// The balance of 5000 covers the 1000 coin price, so the purchase can fail only because the unlock
// key is refused. The coins must then stay, and "DressKeys" keeps the 0 written at opening.
TEST_F(WardrobeTest, AnItemTheStoreWillNotKeepCostsNothing) {
    store->refuse = [](std::string_view key) { return key == "FormalDress_4"; };
    Save("TotalCoins", 5000);
    OpenWardrobe();
    Tap("Wardrobe/Canvas/DressPanel/Dress4");
    Tap("Wardrobe/Canvas/BuyButton");
    EXPECT_EQ(Saved("TotalCoins"), 5000);
    EXPECT_EQ(Saved("DressKeys"), 0);
    EXPECT_EQ(Message(), "Try again later.");
    ExpectOwnedButtons(false);
}

TEST_F(WardrobeTest, FreeCoinsAndItemsOutsideTheCatalogue) {
    OpenWardrobe();
    Tap("Wardrobe/Canvas/FreeCoinsButton");
    Frames(2);
    EXPECT_EQ(Saved("TotalCoins"), 1000);
    EXPECT_EQ(TextOf("Wardrobe/Canvas/CoinsBar/CoinsText"), "1000");
    EXPECT_EQ(Message(), "You got 1000 coins.");
    Tap(std::string(kPopup) + "/OkButton");
    EXPECT_FALSE(Active(kPopup));

    // Called directly with an index one past the end: four pairs of glasses have indexes 0 to 3.
    // The call has to report it and leave both the selection and the saved key alone.
    Shop()->GlassesType(4);
    EXPECT_TRUE(
        hr::Log::Contains("the glasses catalogue has no item 4 (4 textures, 4 prices, 4 unlock keys)"));
    EXPECT_EQ(Shop()->GlassesTextureID, 0);
    EXPECT_EQ(Saved("GlassesKey"), -1);
}

// Compares the number of readiness queries before and after a tap, so queries made while the
// wardrobe opens do not count.
TEST_F(WardrobeTest, HomeAlwaysRequestsAnInterstitialAndPlayDoesNot) {
    OpenWardrobe();
    const int before = Calls("IsInterstitialReady");
    Tap("Wardrobe/Canvas/PlayButton");
    EXPECT_TRUE(hr::Log::Contains("ad"));
    EXPECT_EQ(Calls("IsInterstitialReady"), before);
    EXPECT_TRUE(Active("AdLoading/Canvas"));
    // The loading canvas comes up first and the next scene is expected within 3.1 s, so the scene
    // name is read only after that.
    Seconds(3.1f);
    EXPECT_EQ(engine.SceneName(), "LevelSelector");

    // Play has left for the level selector, so the wardrobe is opened afresh and the count taken
    // again.
    OpenWardrobe();
    const int atHome = Calls("IsInterstitialReady");
    Tap("Wardrobe/Canvas/HomeButton");
    EXPECT_EQ(Calls("IsInterstitialReady"), atHome + 1);
    Seconds(3.1f);
    EXPECT_EQ(engine.SceneName(), "MainMenu");
}

}  // namespace
