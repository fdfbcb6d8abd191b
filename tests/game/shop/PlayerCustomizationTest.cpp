/*
 * Runs the shipped character-selection scene through the shop's buttons and checks the result on
 * screen and in the store. A test usually saves balances and owned items first, then opens the
 * scene, taps a category or an item, and finally the confirm button. That button's meaning follows
 * the shown item: locked items are bought through a second confirmation, owned ones are equipped,
 * and the worn one leads on to the level selection. The remaining tests cover a store that refuses
 * a write, a locked character and indices outside the catalogue.
 */
#include "game/shop/PlayerCustomization.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/core/Assets.h"
#include "game/data/SavedData.h"
#include "game/frontend/PlayerSelectionManager.h"
#include "tests/game/shop/ShopTestSupport.h"

using game::PlayerCustomization;
using game::SavedData;
using game::TextureType;

namespace {

// A prefix, not a full path: Item(2) appends the index and gives ".../Row/ItemButton_2".
constexpr const char* kRow = "Showcase/Canvas/Row/ItemButton_";
constexpr const char* kConfirm = "Showcase/Canvas/ConfirmButton";
constexpr const char* kYes = "Showcase/Canvas/ConfirmPurchase/YesButton";
constexpr const char* kVideo = "Showcase/Canvas/VideoBuyButton";
constexpr const char* kPrice = "Showcase/Canvas/PriceBar";
constexpr const char* kLock = "Showcase/Canvas/LockIcon";
constexpr const char* kPopup = "Showcase/Canvas/MessagePopup";
constexpr const char* kNotEnough = "SORRY! YOU DON'T HAVE ENOUGH COINS FOR THIS PURCHASE.";

class PlayerCustomizationTest : public shoptest::ShopSceneTest {
protected:
    // Looked up anew on each call, because Open() loads the scene again and a pointer kept from an
    // earlier load would dangle.
    PlayerCustomization* Shop() const { return Get<PlayerCustomization>("Showcase/Manager"); }
    std::string Item(int i) const { return kRow + std::to_string(i); }
    // Reads the colour from the material the model is shown with, so it follows previews as well
    // as worn items; OutfitOf() gives the catalogue colour to compare it with.
    glm::vec4 Outfit() {
        return hr::AssetDatabase::Of(engine).FindMaterial("ShowcaseOutfit")->GetColor("_Color");
    }
    glm::vec4 OutfitOf(int item) const {
        return Shop()->player->informals[static_cast<std::size_t>(item)].color;
    }
};

TEST_F(PlayerCustomizationTest, EachCategoryBuildsItsRowShowsItsModelAndTurnsTheCamera) {
    Open();
    struct Case {
        const char* tab;  // null: the category comes from an operation
        TextureType type;
        int row;
        const char* model;  // shown while the row is open, or null
        const char* view;
    };
    // The cases run in one scene, each starting from the category the last one left open. The
    // first has no tab and is Informal, so neither branch below acts and the scene's own starting
    // state is checked.
    const Case cases[] = {
        {nullptr, TextureType::Informal, 6, nullptr, "DefaultView"},  // as the scene starts
        {"GlassesTab", TextureType::Glasses, 4, "Glasses", "GlassesView"},
        {"CapTab", TextureType::LediesCap, 4, "Cap", "CapView"},
        {"ShirtTab", TextureType::Informal, 6, nullptr, "DefaultView"},
        {nullptr, TextureType::Formal, 0, nullptr, "ShirtView"},
        {nullptr, TextureType::None, 0, nullptr, "DefaultView"},  // the glide runs with no category too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(game::TextureTypeName(c.type));
        if (c.tab)
            Tap(std::string("Showcase/Canvas/") + c.tab);
        else if (c.type != TextureType::Informal)
            Shop()->SelectTextureType(c.type);
        // 60 frames of 0.05 s give the camera three seconds to reach its view.
        Frames(60);
        EXPECT_EQ(Shop()->selectedTextureType, c.type);
        EXPECT_EQ(Shop()->currentButtonsList.size(), static_cast<std::size_t>(c.row));
        if (c.row > 0) {
            EXPECT_TRUE(Active(Item(c.row - 1)));
            // Rows count from 0, so a row of 6 ends at item 5 and item 6 must not exist. The
            // engine's own Find is used because the fixture's Find() fails the test when an object
            // is missing.
            EXPECT_EQ(engine.Find(Item(c.row)), nullptr);
            EXPECT_TRUE(Active(kConfirm));
        } else {
            EXPECT_FALSE(Active(kConfirm)) << "nothing to buy or equip without a row";
        }
        if (c.model) {
            EXPECT_TRUE(Active(std::string("Showcase/Teacher/") + c.model));
        }
        // The tab of the open category cannot be tapped; with Formal or None open, all three can.
        EXPECT_EQ(CanTap("Showcase/Canvas/ShirtTab"), c.type != TextureType::Informal);
        EXPECT_EQ(CanTap("Showcase/Canvas/GlassesTab"), c.type != TextureType::Glasses);
        EXPECT_EQ(CanTap("Showcase/Canvas/CapTab"), c.type != TextureType::LediesCap);
        glm::vec3 camera = Find("Showcase/ShowcaseCamera")->GetTransform().Position();
        glm::vec3 target = Find(std::string("Showcase/") + c.view)->GetTransform().Position();
        EXPECT_LT(glm::distance(camera, target), 1e-3f);
    }
}

// Follows one visit through the button's states: Continue on the worn item 0, Buy on item 2, Equip
// on item 4, then Continue again once item 4 is worn.
TEST_F(PlayerCustomizationTest, TheConfirmButtonBuysEquipsOrContinuesToTheLevelSelectionByTheItemsState) {
    Save("TeacherInformal4", 1);  // bought earlier, not worn
    Open();
    // The worn item: continue, no price, no lock, no video; its mark shows.
    EXPECT_EQ(SpriteOf(kConfirm), "Continue");
    EXPECT_FALSE(Active(kPrice));
    EXPECT_FALSE(Active(kLock));
    EXPECT_FALSE(CanTap(kVideo));
    EXPECT_TRUE(Active(Item(0) + "/Mark"));

    // A locked item: previewed, with its price, the lock and the video buy.
    Tap(Item(2));
    EXPECT_EQ(Outfit(), OutfitOf(2));
    EXPECT_EQ(SpriteOf(kConfirm), "Buy");
    EXPECT_EQ(TextOf(std::string(kPrice) + "/PriceText"), "500");
    EXPECT_TRUE(Active(kLock));
    EXPECT_TRUE(CanTap(kVideo));

    // An owned item not worn: equip; then it is the worn one and the mark moves.
    Tap(Item(4));
    EXPECT_EQ(SpriteOf(kConfirm), "Equip");
    EXPECT_FALSE(Active(kPrice));
    EXPECT_FALSE(CanTap(kVideo));
    Tap(kConfirm);
    EXPECT_EQ(Saved("Teacher_EquippedInformal"), 4);
    EXPECT_TRUE(Active(Item(4) + "/Mark"));
    EXPECT_FALSE(Active(Item(0) + "/Mark"));
    EXPECT_EQ(SpriteOf(kConfirm), "Continue");
    EXPECT_EQ(Outfit(), OutfitOf(4));

    // Continue: through the advert-loading overlay to the level selection.
    Tap(kConfirm);
    EXPECT_TRUE(Active("AdLoading/Canvas"));
    // The overlay holds for about three seconds: after 58 frames (2.9 s) the old scene is still
    // there, and four frames later (3.1 s) the level selection has loaded.
    Seconds(2.9f);
    EXPECT_EQ(engine.SceneName(), "PlayerSelection");
    Seconds(0.2f);
    EXPECT_EQ(engine.SceneName(), "LevelSelector");
}

// The balance counts twice, once when the confirm button is tapped and again on yes, so each case
// can change the coins before either tap.
TEST_F(PlayerCustomizationTest, TheBalanceIsComparedWithThePriceWhenABuyButtonIsPressed) {
    struct Case {
        const char* name;
        int coins;
        int item;                // informal item: 1 costs 300, 3 costs 800
        int changeBeforeBuy;     // coins won or spent after the item was shown
        int changeBeforeYes;     // ... and after the confirmation opened
        bool confirmationOpens;  // else the not-enough popup
        int coinsAfter;
        bool owned;
    };
    // Item 1 gained in time: 0 + 1000 - 300 = 700. In the last case 1000 coins open the
    // confirmation for the item at 800, but 500 are gone before yes, so the purchase is refused
    // and 500 remain.
    const Case cases[] = {
        {"a balance equal to the price buys", 800, 3, 0, 0, true, 0, true},
        {"a balance one short does not", 799, 3, 0, 0, false, 799, false},
        {"coins won while the item is shown count", 0, 1, 1000, 0, true, 700, true},
        {"coins spent while the item is shown count", 1000, 3, -500, 0, false, 500, false},
        {"coins spent while the confirmation is open count", 1000, 3, 0, -500, true, 500, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the ownership, equipped item and balance of the case before; Open() then reloads
        // the scene so that the shop starts from the clean store.
        engine.Store().DeleteAll();
        Save("TotalCoins", c.coins);
        Open();
        Tap(Item(c.item));
        SavedData::AddCoins(c.changeBeforeBuy);
        Tap(kConfirm);
        EXPECT_EQ(Active("Showcase/Canvas/ConfirmPurchase"), c.confirmationOpens);
        EXPECT_EQ(Active(kPopup), !c.confirmationOpens);
        if (c.confirmationOpens) {
            SavedData::AddCoins(c.changeBeforeYes);
            Tap(kYes);
            EXPECT_FALSE(Active("Showcase/Canvas/ConfirmPurchase"));
        } else {
            EXPECT_EQ(TextOf(std::string(kPopup) + "/Message"), kNotEnough);
        }
        EXPECT_EQ(Saved("TotalCoins"), c.coinsAfter);
        EXPECT_EQ(Saved("TeacherInformal" + std::to_string(c.item), 0), c.owned ? 1 : 0);
        EXPECT_EQ(Saved("Teacher_EquippedInformal", 0), c.owned ? c.item : 0);
        EXPECT_EQ(SpriteOf(kConfirm), c.owned ? "Continue" : "Buy");
        // Only the last case gets here: its confirmation opened, so the not-enough message has to
        // come from the tap on yes.
        if (!c.owned && c.changeBeforeYes != 0) {
            EXPECT_EQ(TextOf(std::string(kPopup) + "/Message"), kNotEnough);
        }
        if (c.owned) {  // a second tap on yes buys nothing more
            EXPECT_EQ(Get<hr::Button>(kYes)->onClick.RuntimeListenerCount(), 0u);
        }
    }
}

TEST_F(PlayerCustomizationTest, APurchaseTheStoreWillNotKeepTakesNoCoins) {
    // Only the item's own key is refused. Writes of the balance would still go through, so an
    // unchanged 800 shows that a failed purchase costs nothing.
    store->refuse = [](std::string_view key) { return key == "TeacherInformal3"; };
    Save("TotalCoins", 800);
    Open();
    Tap(Item(3));
    Tap(kConfirm);
    Tap(kYes);
    EXPECT_EQ(Saved("TotalCoins"), 800);
    // -1 is what Saved() returns for a missing key, so neither ownership nor the equipped item was
    // written.
    EXPECT_EQ(Saved("TeacherInformal3"), -1);
    EXPECT_EQ(Saved("Teacher_EquippedInformal"), -1);
    EXPECT_FALSE(Active("Showcase/Canvas/ConfirmPurchase"));
    EXPECT_EQ(TextOf(std::string(kPopup) + "/Message"), "TRY AGAIN LATER.");
    EXPECT_TRUE(hr::Log::Contains("could not be saved as bought"));
}

TEST_F(PlayerCustomizationTest, ALockedCharacterLeavesTheButtonsAsTheSceneSetThem) {
    std::string error;
    // Loaded by hand instead of with Open(), because isFree has to be cleared before the first
    // frame runs the shop's start.
    ASSERT_TRUE(engine.LoadSceneNow("PlayerSelection", error)) << error;
    Get<game::Player>("Showcase/Teacher")->isFree = false;
    Frames(3);
    EXPECT_EQ(SpriteOf(kConfirm), "Buy");
    EXPECT_EQ(Get<hr::Button>(kConfirm)->onClick.RuntimeListenerCount(), 0u);
    EXPECT_FALSE(CanTap(kVideo));
    EXPECT_TRUE(Active(kPrice));
    Tap(Item(2));
    EXPECT_EQ(Get<hr::Button>(kConfirm)->onClick.RuntimeListenerCount(), 0u);
    EXPECT_EQ(Outfit(), OutfitOf(2)) << "previews still show";
}

TEST_F(PlayerCustomizationTest, IndicesOutsideTheCatalogueAreReportedAndIgnored) {
    // The catalogue has four glasses, 0 to 3. The shop shows item 0 in place of the saved 9, but 9
    // still counts as worn, which is why item 0 offers Equip and not Continue.
    Save("Teacher_EquippedGlasses", 9);
    Open();
    Tap("Showcase/Canvas/GlassesTab");
    EXPECT_EQ(Shop()->selectedTextureIndex, 0);
    EXPECT_TRUE(
        hr::Log::Contains("the equipped Glasses item 9 is not in the catalogue of 4; item 0 is shown"));
    EXPECT_EQ(SpriteOf(kConfirm), "Equip") << "item 0 is owned, the saved 9 is what is worn";

    // 4 is the first index past the row, and 7 is cast to a category that does not exist. Both
    // calls must log and leave the selected item and category as they were.
    Shop()->SelectTexture(4);
    Shop()->SelectTextureType(static_cast<TextureType>(7));
    EXPECT_TRUE(hr::Log::Contains("the Glasses row has no item 4 (it holds 4)"));
    EXPECT_TRUE(hr::Log::Contains("PlayerCustomization has no category 7"));
    EXPECT_EQ(Shop()->selectedTextureIndex, 0);
    EXPECT_EQ(Shop()->selectedTextureType, TextureType::Glasses);
}

}  // namespace
