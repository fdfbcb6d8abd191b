/*
 * Sends a pointer's press, move and release to UI controls and checks what reaches buttons, a
 * scroll list, a joystick and a slider. The fixture loads a scene and counts clicks on two of its
 * buttons. Gesture plays a whole touch, while the joystick and slider tests send the steps one by
 * one to look at the state in between. Positions are written in canvas units and scaled to screen
 * pixels as they are sent.
 */
#include <gtest/gtest.h>

#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiPointer.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace hr {
namespace {

constexpr glm::vec2 kScreen{1280, 720};  // two thirds of the fixture's 1920 x 1080 reference
constexpr float kThird = 2.0f / 3.0f;

class UiPointerTest : public ui_testing::UiSceneTest {
protected:
    void SetUp() override {
        // The base set-up comes first because it installs the content that Load draws on.
        UiSceneTest::SetUp();
        Load("Layout");
        Get<Button>("Hud/Go")->onClick.AddListener([this] { ++goClicks; });
        Get<Button>("Hud/List/Rows/Row0")->onClick.AddListener([this] { ++rowClicks; });
    }
    void Gesture(glm::vec2 from, glm::vec2 to) {
        pointer.Press(engine, kScreen, from * kThird);
        // The halfway move lets a drag show before the release: from y 640 to 790 the pointer
        // passes through 715.
        pointer.Move(engine, kScreen, (from + to) * 0.5f * kThird);
        pointer.Release(engine, kScreen, to * kThird);
    }

    UiPointer pointer;
    int goClicks = 0, rowClicks = 0;
};

TEST_F(UiPointerTest, ATapClicksWhereItBeganAndEnded) {
    Gesture({1760, 100}, {1770, 105});
    EXPECT_EQ(goClicks, 1);
    Gesture({1760, 100}, {1000, 100});  // slid off before letting go
    EXPECT_EQ(goClicks, 1);
    Get<Button>("Hud/Go")->SetInteractable(false);
    Gesture({1760, 100}, {1760, 100});
    EXPECT_EQ(goClicks, 1) << "a refused tap does nothing";
    engine.Find("Popups/Popup")->SetActive(true);
    // Go accepts taps again, so only the open popup can account for the missing click.
    Get<Button>("Hud/Go")->SetInteractable(true);
    Gesture({1760, 100}, {1760, 100});
    EXPECT_EQ(goClicks, 1) << "the popup's backdrop is in the way";
}

TEST_F(UiPointerTest, ADragOnAListScrollsItInsteadOfTappingTheRow) {
    ScrollRect* list = Get<ScrollRect>("Hud/List");
    // Up by 150 of the 600 spare units: a quarter of the way down the list.
    Gesture({960, 640}, {960, 790});
    // The list starts at the top, which is position 1, so 1 - 150 / 600 leaves 0.75.
    EXPECT_NEAR(list->verticalNormalizedPosition, 0.75f, 1e-3f);
    EXPECT_EQ(rowClicks, 0);
    Gesture({960, 640}, {962, 641});
    EXPECT_NEAR(list->verticalNormalizedPosition, 0.75f, 1e-3f) << "a small wobble is still a tap";
}

TEST_F(UiPointerTest, TheJoystickWritesTheAxesWhileHeld) {
    InputSystem& input = InputSystem::Of(engine);
    Joystick* stick = Get<Joystick>("Hud/Stick");
    const glm::vec2 centre{190, 190};  // canvas units; the stick is 300 across
    // The rim is 150 units from the centre, so 75 to the right reads as 75 / 150 = 0.5.
    pointer.Press(engine, kScreen, (centre + glm::vec2(75, 0)) * kThird);
    EXPECT_NEAR(input.GetAxis("Horizontal"), 0.5f, 1e-3f);
    EXPECT_NEAR(input.GetAxis("Vertical"), 0.0f, 1e-3f);
    // 600 units up is four times the radius, yet value and knob both stop at the rim.
    pointer.Move(engine, kScreen, (centre + glm::vec2(0, 600)) * kThird);
    EXPECT_NEAR(stick->Value().y, 1.0f, 1e-3f) << "pushed past the rim it stays at full tilt";
    EXPECT_NEAR(engine.Find("Hud/Stick/Knob")->GetTransform().LocalPosition().y, 150.0f, 1e-2f);
    pointer.Release(engine, kScreen, (centre + glm::vec2(0, 600)) * kThird);
    // Letting go far from the centre must still return the axis and the knob to exactly zero.
    EXPECT_EQ(input.GetAxis("Vertical"), 0.0f);
    EXPECT_EQ(engine.Find("Hud/Stick/Knob")->GetTransform().LocalPosition().y, 0.0f);
}

// A slider follows the finger and hears when it lets go, so a control that springs back can recentre.
TEST_F(UiPointerTest, ASliderFollowsTheFingerAndHearsTheRelease) {
    Load("Parts");
    Slider* volume = Get<Slider>("Canvas/Volume");
    int releases = 0;
    volume->onRelease.AddListener([&] { ++releases; });
    pointer.Press(engine, kScreen, glm::vec2(1250, 240) * kThird);
    pointer.Move(engine, kScreen, glm::vec2(1300, 240) * kThird);
    EXPECT_GT(volume->Value(), 0.9f);
    EXPECT_EQ(releases, 0) << "not while it is held";
    pointer.Release(engine, kScreen, glm::vec2(1300, 240) * kThird);
    EXPECT_EQ(releases, 1);
    Gesture({1760, 100}, {1760, 100});  // nothing there in this scene
    EXPECT_EQ(releases, 1) << "only the slider that was pressed hears it";
}

}  // namespace
}  // namespace hr
