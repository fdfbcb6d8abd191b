#include "game/level/LevelEnbalesDisables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/level/LevelTestSupport.h"

using game::Dialogues;
using game::LevelEnbalesDisables;
using game::LevelTalk;

namespace {

class LevelScriptTest : public leveltest::LevelSceneTest {
protected:
    // A level root carrying the script; it starts with the next frame.
    LevelEnbalesDisables* Script(std::vector<LevelTalk> talks) {
        hr::GameObject* root = engine.CreateObject("Level");
        auto* script = root->AddComponent<LevelEnbalesDisables>();
        script->talk = std::move(talks);
        // Chatting on the manager reaches the talks through this pointer, so it has to be set
        // before a test opens a talk.
        gm->levelManager = script;
        return script;
    }
    static Dialogues Line(std::string chat, hr::GameObject* enable = nullptr,
                          hr::GameObject* disable = nullptr) {
        Dialogues d;
        d.chat = std::move(chat);
        if (enable) d.ChatEnable.push_back(enable);
        if (disable) d.ChatDisable.push_back(disable);
        return d;
    }
    std::string Shown() const { return gm->Dialogtext->text; }
};

TEST_F(LevelScriptTest, StartSwitchesTheLevelsObjectsAndOkActivatesItsOkObjects) {
    hr::GameObject* on = Object("On", false);
    hr::GameObject* off = Object("Off");
    hr::GameObject* both = Object("Both", false);
    hr::GameObject* ok = Object("Ok", false);
    LevelEnbalesDisables* script = Script({});
    // The lists can be filled after the component is added because it reads them when it starts,
    // at the next step.
    script->Level_Enables = {on, both};
    script->Level_Disables = {off, both};
    script->oK_Objects = {ok};
    EXPECT_TRUE(off->ActiveSelf()) << "nothing before the script starts";
    Steps(1);
    EXPECT_TRUE(on->ActiveSelf());
    EXPECT_FALSE(off->ActiveSelf());
    EXPECT_FALSE(both->ActiveSelf()) << "disables come after enables";
    EXPECT_FALSE(ok->ActiveSelf());
    script->OKEnables();
    EXPECT_TRUE(ok->ActiveSelf());
}

TEST_F(LevelScriptTest, AOneLineTalkShowsCloseAfterASecondAndAppliesItsListsWhenClosed) {
    hr::GameObject* enable = Object("Enable", false);
    hr::GameObject* disable = Object("Disable");
    hr::GameObject* lateEnable = Object("LateEnable", false);
    hr::GameObject* lateDisable = Object("LateDisable");
    Dialogues d = Line("Hello", enable, disable);
    d.ChatLateEnable = {lateEnable};
    d.ChatLateDisable = {lateDisable};
    int ended = 0;
    // The listener runs inside the close, so its check sees the scene between the event and the
    // late lists.
    d.OnEnd.AddListener([&] {
        ++ended;
        EXPECT_FALSE(lateEnable->ActiveSelf()) << "the event comes before the late lists";
    });
    LevelEnbalesDisables* script = Script({LevelTalk{{d}}});
    Steps(1);

    gm->Chatting();
    EXPECT_EQ(Shown(), "Hello");
    EXPECT_TRUE(Active(gm->DialogBox));
    EXPECT_FALSE(hud->ActiveSelf());
    EXPECT_FALSE(joystick->ActiveSelf());
    EXPECT_FALSE(Active(gm->NextBtn));
    EXPECT_FALSE(enable->ActiveSelf()) << "a last line's lists wait for the close";
    // Tap returns false while the button cannot be used, so this also shows that the talk cannot
    // be closed during its first second.
    EXPECT_FALSE(Tap(gm->D_OffBtn));
    // The waits of 0.95 and 0.1 s put the checks on both sides of 1 s.
    Seconds(0.95);
    EXPECT_FALSE(Active(gm->D_OffBtn));
    Seconds(0.1);
    EXPECT_TRUE(Active(gm->D_OffBtn)) << "close after 1 s";
    EXPECT_FALSE(Active(gm->NextBtn));

    // Closing works in two parts: the button and the plain lists change at once, while the box,
    // the HUD, the event and the late lists follow 1 s later.
    ASSERT_TRUE(Tap(gm->D_OffBtn));
    EXPECT_FALSE(Active(gm->D_OffBtn));
    EXPECT_TRUE(enable->ActiveSelf());
    EXPECT_FALSE(disable->ActiveSelf());
    EXPECT_TRUE(Active(gm->DialogBox)) << "the box stays for a second";
    EXPECT_TRUE(lateDisable->ActiveSelf());
    Seconds(1.05);
    EXPECT_FALSE(Active(gm->DialogBox));
    EXPECT_TRUE(hud->ActiveSelf());
    EXPECT_FALSE(joystick->ActiveSelf()) << "the close does not give the joystick back";
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(lateEnable->ActiveSelf());
    EXPECT_FALSE(lateDisable->ActiveSelf());
    EXPECT_EQ(script->talkNum, 1);
    EXPECT_EQ(script->dialogueNum, 0);
    EXPECT_EQ(completions, 0);
}

TEST_F(LevelScriptTest, AThreeLineTalkAppliesEachLinesListsAsShownAndTheLastOnClose) {
    hr::GameObject* marks[3] = {Object("Mark0", false), Object("Mark1", false), Object("Mark2", false)};
    hr::GameObject* other = Object("Son");
    other->AddComponent<hr::Animator>();
    hr::GameObject* spot = Object("Spot");
    spot->GetTransform().SetPosition({3, 2, 1});
    Dialogues first = Line("One", marks[0]);
    first.Me = true;
    first.PlayerAnim = "Talk";
    Dialogues second = Line("Two", marks[1], marks[0]);
    // The second line hides the mark the first one showed, which proves that lists are applied
    // line by line and not all at the start.
    second.Other = true;
    second.OtherPerson = other;
    second.OppAnim = "Wave";
    second.cameraPosition = spot;
    LevelEnbalesDisables* script = Script({LevelTalk{{first, second, Line("Three", marks[2])}}});
    Steps(1);

    gm->Chatting();  // from the action point
    EXPECT_EQ(Shown(), "One");
    EXPECT_TRUE(marks[0]->ActiveSelf());
    EXPECT_EQ(player->GetComponent<hr::Animator>()->CurrentState(), "Talk");
    EXPECT_FALSE(Tap(gm->NextBtn)) << "no skipping within the first second";
    EXPECT_FALSE(Active(gm->D_OffBtn));
    Seconds(1.05);
    ASSERT_TRUE(Tap(gm->NextBtn));
    EXPECT_EQ(Shown(), "Two");
    EXPECT_FALSE(Active(gm->NextBtn));
    EXPECT_TRUE(marks[1]->ActiveSelf());
    EXPECT_FALSE(marks[0]->ActiveSelf());
    EXPECT_EQ(other->GetComponent<hr::Animator>()->CurrentState(), "Wave");
    EXPECT_FALSE(FollowCameraOn()) << "a line with a camera spot takes the camera";
    EXPECT_EQ(camera->GetTransform().Position(), glm::vec3(3, 2, 1));
    Seconds(1.05);
    ASSERT_TRUE(Tap(gm->NextBtn));
    EXPECT_EQ(Shown(), "Three");
    // Mark2 belongs to the last line, so it waits for the close, unlike the marks of the first two
    // lines.
    EXPECT_FALSE(marks[2]->ActiveSelf());
    EXPECT_FALSE(Active(gm->NextBtn));
    EXPECT_EQ(script->dialogueNum, 2) << "stays on the last line";
    Seconds(1.05);
    EXPECT_FALSE(Active(gm->NextBtn));
    ASSERT_TRUE(Tap(gm->D_OffBtn));
    EXPECT_TRUE(marks[2]->ActiveSelf());
    Seconds(1.05);
    EXPECT_EQ(script->talkNum, 1);
    EXPECT_FALSE(FollowCameraOn()) << "without an action point nothing gives the camera back";
}

TEST_F(LevelScriptTest, AllowWinCompletesTheLevelWhenTheTalkClosesNotWhenShown) {
    Dialogues win = Line("Well done");
    win.AllowWin = true;
    LevelEnbalesDisables* script = Script({LevelTalk{{Line("First"), win}}});
    Steps(1);
    script->Statement();
    Seconds(1.05);
    ASSERT_TRUE(Tap(gm->NextBtn));
    // Showing the line sets levelUp, and the level completes 1 s after the close; the 3 s in
    // between show that waiting alone does nothing.
    EXPECT_TRUE(script->levelUp);
    Seconds(3);
    EXPECT_EQ(completions, 0) << "showing the line completes nothing";
    ASSERT_TRUE(Tap(gm->D_OffBtn));
    Seconds(0.95);
    EXPECT_EQ(completions, 0);
    Seconds(0.1);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(hud->ActiveSelf()) << "the HUD goes off again after the close";
    EXPECT_FALSE(joystick->ActiveSelf());
}

TEST_F(LevelScriptTest, StatementPastTheLastTalkOrOnAnEmptyTalkDoesNothing) {
    LevelEnbalesDisables* script = Script({LevelTalk{}});
    Steps(1);
    // The one talk has no lines. So 0 is a valid talk without a line, 1 is just past the end and
    // -1 lies below the start.
    for (int talkNum : {0, 1, -1}) {
        script->talkNum = talkNum;
        // Switched on as a tell-tale: a Statement that got as far as showing a line would turn it
        // off.
        gm->NextBtn->SetActive(true);
        script->Statement();
        EXPECT_FALSE(Active(gm->DialogBox));
        EXPECT_TRUE(gm->NextBtn->ActiveSelf()) << "not even the next button is touched";
    }
    EXPECT_TRUE(hr::Log::Contains("no line 0 in talk 1"));
}

TEST_F(LevelScriptTest, AnActionPointWithoutItsComponentIsReportedAndTheCameraComesBack) {
    hr::GameObject* point = Object("Sink");
    hr::GameObject* spot = Object("Spot");
    Dialogues d = Line("Wash");
    // The line names an action point but the object has no DoAction. Closing reports that and
    // still returns the camera, which a talk without an action point does not do.
    d.currentCheckpoint = point;
    d.cameraPosition = spot;
    Script({LevelTalk{{d}}});
    Steps(1);
    gm->Chatting();
    EXPECT_FALSE(FollowCameraOn());
    Seconds(1.05);
    ASSERT_TRUE(Tap(gm->D_OffBtn));
    Seconds(1.05);
    EXPECT_TRUE(hr::Log::Contains("Sink: no DoAction to resume"));
    EXPECT_TRUE(FollowCameraOn());
}

}  // namespace
