/*
 * Plays the character selection scene through taps on its buttons and checks what ends up in the
 * store, on the popup and on the outfit material. Each test seeds saved keys first where it needs
 * them, because the scene reads them when it opens, and then lets frames or seconds pass for ads
 * and scene changes. The cases cover leaving during a preview, buying an item with a video and
 * earning coins with one.
 */
#include "game/frontend/PlayerSelectionManager.h"

#include <gtest/gtest.h>

#include "engine/core/Assets.h"
#include "game/shop/PlayerCustomization.h"
#include "tests/game/shop/ShopTestSupport.h"

namespace {

constexpr const char* kPopup = "Showcase/Canvas/MessagePopup";

class PlayerSelectionManagerTest : public shoptest::ShopSceneTest {
protected:
    game::PlayerSelectionManager* Manager() const {
        return Get<game::PlayerSelectionManager>("Showcase/Manager");
    }
    std::string Message() const { return TextOf(std::string(kPopup) + "/Message"); }
    std::string Outcome() const { return SpriteOf(std::string(kPopup) + "/Outcome"); }
    // Looks the material up afresh on each call, so it gives the current colour even after a scene
    // change. The name must exist, since the result is used without a check.
    glm::vec4 Color(const char* material) {
        return hr::AssetDatabase::Of(engine).FindMaterial(material)->GetColor("_Color");
    }
};

TEST_F(PlayerSelectionManagerTest, HomeWhileAnItemIsPreviewedPutsTheSavedOutfitBackBeforeTheMainMenu) {
    struct Case {
        const char* name;
        bool capWorn;  // the character's own dressing then leaves the clothes alone
    };
    for (Case c : {Case{"no cap", false}, Case{"a cap worn", true}}) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case saved, so the cap key cannot leak from one case into
        // another.
        engine.Store().DeleteAll();
        // The equipped key holds an item's index, while the key ending in that index marks the
        // item as unlocked. Together they make informal 1 the saved outfit.
        Save("Teacher_EquippedInformal", 1);
        Save("TeacherInformal1", 1);
        if (c.capWorn) Save("LesdiesCap", 1);
        Open();
        const auto& informals = Get<game::Player>("Showcase/Teacher")->informals;
        // Copied by value because the player belongs to the scene, which is gone when the saved
        // colour is compared again in the main menu.
        const glm::vec4 saved = informals[1].color, preview = informals[4].color;
        EXPECT_EQ(Color("ShowcaseOutfit"), saved);
        Tap("Showcase/Canvas/Row/ItemButton_4");
        EXPECT_EQ(Color("ShowcaseOutfit"), preview);

        Tap("Showcase/Canvas/HomeButton");
        EXPECT_TRUE(Active("AdLoading/Canvas"));
        // 2.9 s and then 0.2 s bracket the change at about 3 s: the preview must still show just
        // before it, and the saved colour must be back just after.
        Seconds(2.9f);
        EXPECT_EQ(engine.SceneName(), "PlayerSelection");
        EXPECT_EQ(Color("ShowcaseOutfit"), preview);
        Seconds(0.2f);
        EXPECT_EQ(engine.SceneName(), "MainMenu");
        EXPECT_EQ(Color("ShowcaseOutfit"), saved);
        EXPECT_EQ(Saved("Teacher_EquippedInformal"), 1) << "nothing was bought or equipped";
    }
}

TEST_F(PlayerSelectionManagerTest, TheVideoBuyUnlocksAndEquipsThePreviewedItemOnlyWhenTheVideoPays) {
    struct Case {
        const char* name;
        bool ready;
        hr::RewardedOutcome outcome;
        bool unlocked;
        const char* message;  // null: the popup stays closed
        const char* outcome_;
        bool refused = false;  // the store will not keep the item
    };
    const Case cases[] = {
        {"watched", true, hr::RewardedOutcome::Earn, true, "YOU HAVE UNLOCKED THIS ITEM.", "VideoWatched"},
        {"none ready", false, hr::RewardedOutcome::Earn, false, "TRY AGAIN LATER.", "VideoNotAvailable"},
        {"closed early", true, hr::RewardedOutcome::Close, false, nullptr, nullptr},
        {"watched, the store refusing", true, hr::RewardedOutcome::Earn, false, "TRY AGAIN LATER.",
         "VideoNotAvailable", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.Store().DeleteAll();
        // Refuses the unlock key alone, so the coins still save and the failure falls on the item
        // itself. Set on every pass, which replaces the previous case's rule.
        store->refuse = [&c](std::string_view key) { return c.refused && key == "TeacherLediesCap2"; };
        // A balance above zero, so that a wrongly charged price would show.
        Save("TotalCoins", 50);
        Open();
        Tap("Showcase/Canvas/CapTab");
        Frames(1);
        Tap("Showcase/Canvas/Row/ItemButton_2");
        // In the "none ready" case the outcome is still Earn, which shows that readiness alone is
        // enough to stop the unlock.
        ads.SetReady(hr::AdKind::Rewarded, c.ready);
        ads.SetNextRewardedOutcome(c.outcome);
        Tap("Showcase/Canvas/VideoBuyButton");
        Frames(3);
        EXPECT_EQ(Saved("TeacherLediesCap2", 0), c.unlocked ? 1 : 0);
        // The saved value is the item's index, 2 for the cap tapped above. When nothing is
        // unlocked the key is absent and reads as the default 0.
        EXPECT_EQ(Saved("Teacher_EquippedLediesCap", 0), c.unlocked ? 2 : 0);
        EXPECT_EQ(Saved("TotalCoins"), 50) << "a video buy costs no coins";
        EXPECT_EQ(Active(kPopup), c.message != nullptr);
        if (c.message) {
            EXPECT_EQ(Message(), c.message);
            EXPECT_EQ(Outcome(), c.outcome_);
            Tap(std::string(kPopup) + "/OkButton");
            EXPECT_FALSE(Active(kPopup));
        }
        EXPECT_EQ(SpriteOf("Showcase/Canvas/ConfirmButton"), c.unlocked ? "Continue" : "Buy");
        // The mark follows the equipped item, not the previewed one: it moves to item 2 after an
        // unlock and otherwise stays on item 0.
        EXPECT_TRUE(
            Active("Showcase/Canvas/Row/ItemButton_" + std::string(c.unlocked ? "2" : "0") + "/Mark"));
    }
}

TEST_F(PlayerSelectionManagerTest, TheFreeCoinsVideoPaysAThousandAndTheBarShowsItAtOnce) {
    Open();
    EXPECT_EQ(TextOf("Showcase/Canvas/CoinsBar/CoinsText"), "0");
    // Sets neither readiness nor outcome, so this relies on the simulator, as the fixture leaves
    // it, having a video that pays.
    Tap("Showcase/Canvas/FreeCoinsButton");
    Frames(2);
    EXPECT_EQ(Saved("TotalCoins"), 1000);
    EXPECT_EQ(Message(), "YOU GOT 1000 COINS.");
    EXPECT_EQ(Outcome(), "VideoWatched");
    // Read without reopening the scene, so the bar has to be refreshed by the payment itself.
    EXPECT_EQ(TextOf("Showcase/Canvas/CoinsBar/CoinsText"), "1000");
}

}  // namespace
