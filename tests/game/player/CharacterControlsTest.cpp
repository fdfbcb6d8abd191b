// The control-layout popup and the level flow controller's HUD and control switches it stands on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/KeyValueStore.h"
#include "game/player/CharacterControls.h"
#include "tests/game/player/PlayerTestSupport.h"

namespace {

// Fixture that wires the flow controller to a hidden popup, one HUD object, a map and a car, and
// gives the controls component three layouts. PlayerSceneTest::SetUp has to run first, because the
// engine and Manager() are inherited from it.
class CharacterControlsTest : public playertest::PlayerSceneTest {
protected:
    void SetUp() override {
        PlayerSceneTest::SetUp();
        gm = Manager();
        popup = engine.CreateObject("PopupCanvas");
        popup->SetActive(false);
        gm->PopupCanvas = popup;
        hud = engine.CreateObject("PauseButton");
        gm->PlayModeGUI = {hud, nullptr};  // an empty slot is skipped
        map = engine.CreateObject("Map");
        gm->Map = map;
        car = engine.CreateObject("Car");
        // The car gets no tag here, so it does not count as driven. A test that wants the map to
        // follow the HUD tags it "Player" itself.
        gm->car = car;

        hr::GameObject* o = engine.CreateObject("ControlsPopup");
        controls = o->AddComponent<game::CharacterControls>();
        for (const char* name : {"Joystick0", "Sliders1a", "Sliders1b"}) {
            layoutObjects.push_back(engine.CreateObject(name));
            // Hidden at first, so that a layout object found active must have been shown by
            // ControlsChange.
            layoutObjects.back()->SetActive(false);
        }
        // Layout 0 has one object, layout 1 has two, to show that just the first is activated, and
        // layout 2 has none.
        controls->Controls = {{{layoutObjects[0]}}, {{layoutObjects[1], layoutObjects[2]}}, {}};
        Steps(1);
    }

    game::GameManager* gm = nullptr;
    game::CharacterControls* controls = nullptr;
    hr::GameObject *popup = nullptr, *hud = nullptr, *map = nullptr, *car = nullptr;
    std::vector<hr::GameObject*> layoutObjects;
};

TEST_F(CharacterControlsTest, ThePopupOpensOverAHiddenHudAndClosesBackToIt) {
    controls->SettingPopUp();
    EXPECT_TRUE(popup->ActiveSelf());
    EXPECT_FALSE(hud->ActiveSelf());
    EXPECT_TRUE(map->ActiveSelf()) << "the map belongs to the HUD only while driving";
    controls->ControlsOk();
    EXPECT_FALSE(popup->ActiveSelf());
    EXPECT_TRUE(hud->ActiveSelf());
}

TEST_F(CharacterControlsTest, ChangingTheLayoutSavesItAndShowsItsFirstObject) {
    controls->ControlsChange(1);
    // The fallback -1 is no layout number, so a choice that was never saved cannot pass for a real
    // one.
    EXPECT_EQ(engine.Store().GetInt("C_Num", -1), 1);
    EXPECT_FALSE(layoutObjects[0]->ActiveSelf()) << "other layouts are left as they are";
    EXPECT_TRUE(layoutObjects[1]->ActiveSelf());
    EXPECT_FALSE(layoutObjects[2]->ActiveSelf());

    for (int bad : {2, 3, -1}) {  // a layout with no objects, and numbers with no layout
        SCOPED_TRACE(bad);
        // Cleared for each number, so a message from the previous round cannot satisfy the check
        // below.
        hr::Log::Reset();
        controls->ControlsChange(bad);
        EXPECT_EQ(engine.Store().GetInt("C_Num", -1), 1);
        EXPECT_TRUE(hr::Log::Contains("CharacterControls has no control layout " + std::to_string(bad)));
    }
}

// Layout 7 does not exist, yet its press must click as well: the sound does not depend on the
// number being accepted.
TEST_F(CharacterControlsTest, EachButtonOfThePopupPlaysTheClickFirst) {
    ClickSound();
    ExpectOneClickEach({
        {"SettingPopUp", [&] { controls->SettingPopUp(); }},
        {"ControlsChange", [&] { controls->ControlsChange(1); }},
        {"ControlsChange with no such layout", [&] { controls->ControlsChange(7); }},
        {"ControlsOk", [&] { controls->ControlsOk(); }},
    });
}

TEST_F(CharacterControlsTest, TheHudTakesTheMapAlongOnlyWhileTheCarIsDriven) {
    // The tag joins the map to the HUD: GuiOff and GuiOn now switch both, whereas with the
    // untagged car the map stayed shown.
    car->SetTag("Player");
    gm->GuiOff();
    EXPECT_FALSE(hud->ActiveSelf());
    EXPECT_FALSE(map->ActiveSelf());
    gm->GuiOn();
    EXPECT_TRUE(hud->ActiveSelf());
    EXPECT_TRUE(map->ActiveSelf());

    gm->CharacterControlsOff();
    EXPECT_FALSE(joystick->ActiveSelf());
    EXPECT_TRUE(hud->ActiveSelf());
    gm->CharacterControlsOn();
    EXPECT_TRUE(joystick->ActiveSelf());
}

TEST_F(CharacterControlsTest, TheControllerIsReachedThroughItsInstanceUntilDestroyed) {
    EXPECT_EQ(game::GameManager::Instance().Get(), gm);
    int raised = 0;
    gm->levelCompleted.Add([&] { ++raised; });
    gm->LevelComplete();
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(hr::Log::Contains("LevelComplete"));
    EXPECT_EQ(gm->CurrentCamAngle(), 0.0f);
    engine.Destroy(&gm->GetGameObject());
    // Destruction takes effect when a frame ends, so the instance is checked only after a step.
    Steps(1);
    EXPECT_EQ(game::GameManager::Instance().Get(), nullptr);
}

}  // namespace
