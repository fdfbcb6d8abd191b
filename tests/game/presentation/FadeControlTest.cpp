/*
 * Checks two scripted steps of a level that run over the shared fader: FadeControl, which switches
 * objects, camera and player and then hands on to the next checkpoint, and faderContoler, which
 * shows a text and may complete the level. Each test sets the fields first and then steps frames,
 * since the work starts with the next frame. The checks sit just before and just after each
 * expected moment, so moving a delay by a tenth of a second or so makes them fail.
 */
#include "game/presentation/FadeControl.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/render/SkinnedMeshRenderer.h"
#include "game/presentation/faderContoler.h"
#include "tests/game/level/LevelTestSupport.h"

using game::FadeControl;
using game::faderContoler;
using testing::ElementsAre;

namespace {

class FadeControlTest : public leveltest::LevelSceneTest {
protected:
    // A link placed the way a level chain activates it: it starts with the next frame.
    FadeControl* Link(bool fadeOut, float waitTime) {
        // Each object starts in the state opposite to the one expected later, the joystick
        // included, so a change can only come from the link.
        next = Object("Next", false);
        shown = Object("Shown", false);
        hidden = Object("Hidden");
        joystick->SetActive(false);
        auto* link = Object("FadeLink")->AddComponent<FadeControl>();
        link->nextCheckpoint = next;
        link->fadeOut = fadeOut;
        link->waitTime = waitTime;
        link->itemsToEnable = {shown};
        link->itemsToDisable = {hidden};
        return link;
    }
    hr::GameObject* next = nullptr;
    hr::GameObject* shown = nullptr;
    hr::GameObject* hidden = nullptr;
};

// A fade in and out switches its items at 0.5 s, under the overlay, and its wait of 1.0 s runs
// from there. The next checkpoint is therefore still off at 1.45 s and on at 1.55 s.
TEST_F(FadeControlTest, FadesInAndOutSwitchesHalfASecondInAndEndsAfterItsWait) {
    FadeControl* link = Link(false, 1.0f);
    hr::GameObject* spot = Object("Spot");
    spot->GetTransform().SetPosition({1, 5, 2});
    link->cameraPosition = spot;
    // The link removes its own object at the end, so this reference is what can still be asked;
    // the link pointer is not used after that.
    hr::Ref<hr::GameObject> self(&link->GetGameObject());
    popupCanvas->SetActive(false);
    Steps(1);
    EXPECT_TRUE(popupCanvas->ActiveSelf()) << "through the controller's FadeInOut";
    EXPECT_TRUE(fader->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(fader->waitTime, 1.0f);
    Seconds(0.45);
    EXPECT_FALSE(shown->ActiveSelf());
    EXPECT_TRUE(FollowCameraOn());
    Seconds(0.1);
    EXPECT_TRUE(shown->ActiveSelf());
    EXPECT_FALSE(hidden->ActiveSelf());
    EXPECT_FALSE(FollowCameraOn());
    EXPECT_EQ(camera->GetTransform().Position(), glm::vec3(1, 5, 2));
    Seconds(0.9);
    EXPECT_FALSE(next->ActiveSelf());
    Seconds(0.1);
    EXPECT_TRUE(next->ActiveSelf());
    EXPECT_TRUE(joystick->ActiveSelf());
    EXPECT_FALSE(self);
}

TEST_F(FadeControlTest, AFadeOutSwitchesAtOnceAndJoyStickoffKeepsTheControlsOff) {
    FadeControl* link = Link(true, 0.5f);
    link->joyStickoff = true;
    Steps(1);
    EXPECT_TRUE(shown->ActiveSelf()) << "no half-second wait";
    // A 0.05 s frame takes 0.05 / 0.75, about 0.067, off the full value, so one or two steps stay
    // above 0.8.
    EXPECT_LT(fader->ColorValue(), 1.0f) << "falling from full";
    EXPECT_GT(fader->ColorValue(), 0.8f);
    Seconds(0.55);
    EXPECT_TRUE(next->ActiveSelf());
    EXPECT_FALSE(joystick->ActiveSelf());
}

// Hide and show are both set, so one run covers the switch at the start and the return after the 1
// s wait. Shadow has to be created last, because the child order decides which renderer is spared.
TEST_F(FadeControlTest, HidingThePlayerLeavesItsLastChildsRendererAndShowingBringsTheOthersBack) {
    auto* body = engine.CreateObject("Body", player)->AddComponent<hr::SkinnedMeshRenderer>();
    engine.CreateObject("Hips", player);  // a child without a mesh is skipped
    auto* last = engine.CreateObject("Shadow", player)->AddComponent<hr::SkinnedMeshRenderer>();
    FadeControl* link = Link(true, 1.0f);
    link->playerHide = true;
    link->playerShow = true;
    Steps(1);
    EXPECT_FALSE(body->Enabled());
    EXPECT_TRUE(last->Enabled()) << "the last child keeps its renderer";
    Seconds(1.05);
    EXPECT_TRUE(body->Enabled());
}

TEST_F(FadeControlTest, FaderContolerShowsItsInformationOverTheFadeAndMayCompleteTheLevel) {
    Sound();
    const hr::AudioClip* clip = hr::AssetDatabase::Of(engine).AddClip("Morning", 1.0f);
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete);
        // The counter belongs to the fixture and would otherwise carry over between passes.
        completions = 0;
        auto* info = engine.CreateObject("Info", popupCanvas)->AddComponent<hr::Text>();
        info->GetGameObject().SetActive(false);
        auto* link = Object("FaderLink")->AddComponent<faderContoler>();
        link->audioClip = clip;
        link->FaderInfoText = info;
        link->FaderInfo = "The next morning";
        link->levelComplete = complete;
        link->FaderTime = 2.0f;
        popupCanvas->SetActive(false);
        Steps(1);
        EXPECT_TRUE(popupCanvas->ActiveSelf());
        EXPECT_FLOAT_EQ(fader->waitTime, 2.0f);
        Seconds(0.65);
        EXPECT_FALSE(info->GetGameObject().ActiveSelf());
        Seconds(0.1);
        EXPECT_TRUE(info->GetGameObject().ActiveSelf());
        EXPECT_EQ(info->text, "The next morning");
        Seconds(1.5);
        EXPECT_FALSE(info->GetGameObject().ActiveSelf());
        EXPECT_EQ(completions, 0);
        Seconds(0.2);
        EXPECT_EQ(completions, complete ? 1 : 0);
        EXPECT_FALSE(link->GetGameObject().IsDestroyed()) << "its object stays";
        // Lets the whole fade, 0.75 + 2 + 0.75 = 3.5 s, run out before the next pass hides the
        // canvas and starts another.
        Seconds(3);
    }
    EXPECT_THAT(OneShots(), ElementsAre("Morning", "Morning"));
}

}  // namespace
