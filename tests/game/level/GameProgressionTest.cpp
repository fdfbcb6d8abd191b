/*
 * Checks a menu highlight that runs once per saved flag. On the first start the component shows
 * the overlay, moves the buttons above it, stops the list from scrolling and writes 1 under its
 * key; with the flag already stored it leaves the scene as built. The store must therefore be
 * prepared before the step that starts it.
 */
#include "game/level/GameProgression.h"

#include <gtest/gtest.h>

#include "engine/core/KeyValueStore.h"
#include "tests/game/level/LevelTestSupport.h"

using game::GameProgression;

namespace {

// A menu list with two buttons to lift above a dimming overlay.
class GameProgressionTest : public leveltest::LevelSceneTest {
protected:
    // Returns the component with its fields set but not yet started; the test's first step starts
    // it.
    GameProgression* Highlight() {
        hr::GameObject* list = engine.CreateObject("List");
        scroll = list->AddComponent<hr::ScrollRect>();
        buttons[0] = engine.CreateObject("Play", list)->AddComponent<hr::Button>();
        buttons[1] = engine.CreateObject("Shop", list)->AddComponent<hr::Button>();
        overlay = engine.CreateObject("Dim");
        // The overlay and the hand start hidden and the banner shown, the reverse of what a
        // highlight leaves.
        overlay->SetActive(false);
        top = engine.CreateObject("AboveDim");
        on = Object("Hand", false);
        off = Object("Banner");
        auto* p = engine.CreateObject("Progression")->AddComponent<GameProgression>();
        p->key = "FirstMenu";
        p->OnItems = {on};
        p->OffItems = {off};
        p->fade = overlay->AddComponent<hr::Image>();
        p->anotherparent = true;
        p->parentchange_btns = {buttons[0], buttons[1]};
        p->parentobj = top;
        p->sr = scroll;
        return p;
    }
    hr::ScrollRect* scroll = nullptr;
    hr::Button* buttons[2] = {};
    hr::GameObject* overlay = nullptr;
    hr::GameObject* top = nullptr;
    hr::GameObject* on = nullptr;
    hr::GameObject* off = nullptr;
};

TEST_F(GameProgressionTest, TheFirstStartHighlightsAndSavesTheFlag) {
    Highlight();
    Steps(1);
    EXPECT_TRUE(overlay->ActiveSelf());
    EXPECT_TRUE(on->ActiveSelf());
    EXPECT_FALSE(off->ActiveSelf());
    // Both buttons were children of List, so a parent of AboveDim means they were really moved.
    EXPECT_EQ(buttons[0]->GetGameObject().Parent(), top);
    EXPECT_EQ(buttons[1]->GetGameObject().Parent(), top);
    EXPECT_FALSE(scroll->Enabled());
    EXPECT_EQ(engine.Store().GetInt("FirstMenu"), 1);
}

TEST_F(GameProgressionTest, ASavedFlagSkipsEverything) {
    engine.Store().SetInt("FirstMenu", 1);
    Highlight();
    Steps(1);
    EXPECT_FALSE(overlay->ActiveSelf());
    EXPECT_FALSE(on->ActiveSelf());
    EXPECT_TRUE(off->ActiveSelf());
    EXPECT_NE(buttons[0]->GetGameObject().Parent(), top);
    EXPECT_TRUE(scroll->Enabled());
}

}  // namespace
