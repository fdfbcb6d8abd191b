// The clip-based cutscene player: easing, travel and hold, events and objects per clip, the return
// clip, the endings and the skip button.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/SavedData.h"
#include "game/presentation/CutSceneSkip.h"
#include "game/presentation/Cutscene.h"
#include "game/presentation/Easings.h"
#include "tests/game/tasks/CharactersTestSupport.h"

using game::Cutscene;
using game::CutsceneClip;
using game::Easings;
using testing::ElementsAre;

namespace {

// The expected values follow 4p^3 up to the middle and its mirror image after it: at 0.25 that is
// 4 * 0.015625 = 0.0625, and at 0.75 it is 1 - 0.0625 = 0.9375. Interpolate has to give the same
// curve when asked by EaseType, while Linear hands p back unchanged.
TEST(EasingsTest, CubicEaseInOutIsSlowAtBothEnds) {
    struct Case {
        float p, cubic;
    } cases[] = {{0.0f, 0.0f}, {0.25f, 0.0625f}, {0.5f, 0.5f}, {0.75f, 0.9375f}, {1.0f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.p);
        EXPECT_FLOAT_EQ(Easings::CubicEaseInOut(c.p), c.cubic);
        EXPECT_FLOAT_EQ(Easings::Interpolate(c.p, Easings::EaseType::CubicEaseInOut), c.cubic);
        EXPECT_FLOAT_EQ(Easings::Interpolate(c.p, Easings::EaseType::Linear), c.p);
    }
    EXPECT_FLOAT_EQ(Easings::HALFPI * 2.0f, Easings::PI);
}

// Gives the manager its two panels and the tests a camera at (0, 2, -10), then lets each test
// build a player through Make. Events land in journal in the order they fire, so one comparison
// checks both which events came and their order. OnReach is counted in reaches instead, because it
// fires on each held frame.
class CutsceneTest : public taskstest::TasksSceneTest {
protected:
    void SetUp() override {
        TasksSceneTest::SetUp();
        gm = Manager();
        // Both panels start hidden, so finding one active later shows that the cutscene turned it
        // on.
        gm->cutscenePanel = Marker("CutscenePanel", {}, false);
        gm->dialoguePanel = Marker("DialoguePanel", {}, false);
        // The text is tied to the manager only by its place under the dialogue panel; no pointer
        // to it is set here.
        line = engine.CreateObject("Line", gm->dialoguePanel.Get())->AddComponent<hr::Text>();
        camera = Marker("Camera", {0, 2, -10});
    }
    // Linear easing keeps the expected positions simple: a camera going from z -10 to 0 in 1 s
    // stands at -5 after half a second.
    static CutsceneClip Clip(glm::vec3 to, float reach, float stay) {
        CutsceneClip c;
        c.CameraPosition = to;
        c.ReachTime = reach;
        c.StayTime = stay;
        c.EaseType = Easings::EaseType::Linear;
        return c;
    }
    // A cutscene object set up by `configure` before it wakes; it plays from the next frame.
    template <class Fn>
    Cutscene* Make(Fn configure) {
        // The object is created inactive so that the camera, clips and listeners are all in place
        // before the component wakes.
        hr::GameObject* o = Marker("Intro", {}, false);
        auto* player = o->AddComponent<Cutscene>();
        player->cameraTransform = camera;
        // Runs after the camera is assigned, so a test can take the camera away again in its own
        // setup.
        configure(*player);
        player->OnCutsceneStarted.AddListener([this] { journal.push_back("started"); });
        player->OnCutsceneEnded.AddListener([this] { journal.push_back("ended"); });
        player->OnCutsceneStopped.AddListener([this] { journal.push_back("stopped"); });
        o->SetActive(true);
        return player;
    }
    // Call this on a clip already inside the player's vector. Assigning clips afterwards would
    // replace the clip that holds these listeners.
    void Note(CutsceneClip& c, const std::string& name) {
        c.OnStart.AddListener([this, name] { journal.push_back(name + " start"); });
        c.OnEnd.AddListener([this, name] { journal.push_back(name + " end"); });
        c.OnReach.AddListener([this, name] { ++reaches[name]; });
    }
    glm::vec3 CameraAt() const { return camera->GetTransform().Position(); }

    game::GameManager* gm = nullptr;
    hr::Text* line = nullptr;
    hr::GameObject* camera = nullptr;
    std::vector<std::string> journal;
    std::map<std::string, int> reaches;
};

// The clips take 1.0 + 0.5 and 2.0 + 0.5 seconds, 4 s in all. The checks fall at about 0.5 s
// (travelling), 1.2 s (holding), 1.6 s (second clip under way) and 4.2 s (over).
TEST_F(CutsceneTest, ClipsTravelThenHoldWithTheirDialogueAndTheLastOneEndsTheCutscene) {
    hr::GameObject* shown = Marker("Shown", {}, false);
    hr::GameObject* closing = Marker("Closing", {}, false);
    // Turns false once the object is destroyed. The raw player pointer must not be used after the
    // cutscene has ended.
    hr::Ref<hr::GameObject> intro;
    Cutscene* player = Make([&](Cutscene& c) {
        c.clips = {Clip({0, 2, 0}, 1.0f, 0.5f), Clip({10, 2, 0}, 2.0f, 0.5f)};
        c.clips[0].dialogue_Statement = "Good morning, class!";
        c.clips[0].ObjectsToTurnOnOnStart = {shown};
        c.clips[0].ObjectsToTurnOffOnEnd = {shown};
        c.ObjectsToTurnOnOnEnd = {closing};
        Note(c.clips[0], "first");
        Note(c.clips[1], "second");
    });
    intro = &player->GetGameObject();
    Steps(1);
    // The first clip's start event comes before the cutscene's own.
    EXPECT_THAT(journal, ElementsAre("first start", "started"));
    EXPECT_TRUE(shown->ActiveSelf());
    EXPECT_TRUE(hr::Screen::Of(engine).KeepsAwake());
    Seconds(0.5);
    // The camera covers 10 units in 1 s, about 0.17 a frame, so the tolerance allows for roughly
    // one frame of offset from the first step.
    EXPECT_NEAR(CameraAt().z, -5.0f, 0.2f) << "halfway, linearly";
    EXPECT_FALSE(gm->dialoguePanel->ActiveSelf()) << "no dialogue while travelling";
    Seconds(0.7);
    EXPECT_EQ(CameraAt(), glm::vec3(0, 2, 0));
    EXPECT_TRUE(gm->dialoguePanel->ActiveSelf());
    EXPECT_EQ(line->text, "Good morning, class!");
    Seconds(0.4);
    EXPECT_THAT(journal, ElementsAre("first start", "started", "first end", "second start"));
    // Half a second at 60 frames a second is 30 calls; one more or less depends on which frame the
    // hold begins and ends.
    EXPECT_NEAR(reaches["first"], 30, 1) << "every frame of the half-second hold";
    EXPECT_FALSE(gm->dialoguePanel->ActiveSelf());
    EXPECT_EQ(line->text, "");
    EXPECT_FALSE(shown->ActiveSelf());
    Seconds(2.6);
    EXPECT_FALSE(intro) << "a cutscene with neither flag ends at once and takes its object with it";
    EXPECT_THAT(journal,
                ElementsAre("first start", "started", "first end", "second start", "second end", "ended"));
    EXPECT_TRUE(closing->ActiveSelf());
    EXPECT_FALSE(hr::Screen::Of(engine).KeepsAwake());
}

// The first clip has no travel and the second no hold. The third is there to give the index
// somewhere to go, so that the end of the second can be caught.
TEST_F(CutsceneTest, AClipWithoutTravelOrHoldSkipsThatPart) {
    Cutscene* player = Make([&](Cutscene& c) {
        c.clips = {Clip({5, 5, 5}, 0.0f, 0.5f), Clip({1, 1, 1}, 0.5f, 0.0f), Clip({9, 9, 9}, 1.0f, 1.0f)};
        Note(c.clips[0], "jump");
        Note(c.clips[1], "pass");
    });
    Steps(1);
    EXPECT_EQ(reaches["jump"], 1) << "the first frame already holds";
    Seconds(0.5);
    EXPECT_EQ(CameraAt(), glm::vec3(0, 2, -10)) << "a clip with no travel never moves the camera";
    // Stopping on the very frame the index changes matters: the third clip heads for (9, 9, 9) and
    // would soon pull the camera off the second clip's end point.
    ASSERT_TRUE(StepUntil([&] { return player->currentClipIndex == 2; }, 2.0));
    EXPECT_NEAR(glm::distance(CameraAt(), glm::vec3(1, 1, 1)), 0.0f, 1e-5f);
    EXPECT_EQ(reaches["pass"], 0) << "a clip with no hold never reaches";
}

// The two clips have different reach times, 1.0 and 2.0, so the 2.0 found on the return clip can
// only match the last one.
TEST_F(CutsceneTest, TheReturnClipTravelsBackWithTheLastReachTimeAndHoldsHalfASecond) {
    Cutscene* player = Make([&](Cutscene& c) {
        c.returnToInitialPosition = true;
        c.clips = {Clip({0, 5, 0}, 1.0f, 0.2f), Clip({4, 5, 0}, 2.0f, 0.2f)};
    });
    Steps(1);
    ASSERT_EQ(player->clips.size(), 3u);
    // Read only before the second Play. After it the vector is indexed afresh, since an added
    // element could leave this reference dangling.
    const CutsceneClip& back = player->clips[2];
    EXPECT_EQ(back.CameraPosition, glm::vec3(0, 2, -10));
    EXPECT_FLOAT_EQ(back.ReachTime, 2.0f);
    EXPECT_FLOAT_EQ(back.StayTime, 0.5f);
    EXPECT_EQ(back.EaseType, Easings::EaseType::CubicEaseInOut);

    // Moving the camera before playing again shows that the return position is taken at each Play
    // and not kept from the first.
    camera->GetTransform().SetPosition({7, 7, 7});
    player->Play();
    EXPECT_EQ(player->clips.size(), 3u) << "a second play reuses the return clip";
    EXPECT_EQ(player->clips[2].CameraPosition, glm::vec3(7, 7, 7));
    // The given clips last 1.0 + 0.2 + 2.0 + 0.2 = 3.4 s, so 3.5 s is just inside the return. Its
    // travel ends at 5.4 s and its hold at 5.9 s, which puts the next check, at 5.6 s, within the
    // hold.
    Seconds(3.5);
    EXPECT_EQ(player->currentClipIndex, 2);
    Seconds(2.1);
    EXPECT_NEAR(glm::distance(CameraAt(), glm::vec3(7, 7, 7)), 0.0f, 1e-5f) << "back where it was played";
    EXPECT_TRUE(player->isPlaying) << "holding the return for 0.5 s";
}

// From the clip's end at (0, 2, 0) the desk lies straight along +x, hence a forward x of 1. The
// clip's own rotation, a half turn, would give an x near 0, so the look target has to win over it.
TEST_F(CutsceneTest, TheCameraTurnsTowardTheLookTargetOnTheWay) {
    hr::GameObject* desk = Marker("Desk", {10, 2, 0});
    Make([&](Cutscene& c) {
        c.clips = {Clip({0, 2, 0}, 1.0f, 1.0f)};
        c.clips[0].LookAtTransform = desk;
        c.clips[0].CameraRotation = hr::QuatFromEuler({0, 180, 0});
    });
    Seconds(1.1);
    EXPECT_NEAR(camera->GetTransform().Forward().x, 1.0f, 1e-3f);
}

// Two players fail for different reasons, one with no clips and one with no camera. Neither may
// fire an event, yet the panel has to come up.
TEST_F(CutsceneTest, WithoutClipsOrCameraNothingPlaysButThePanelStillShows) {
    Make([&](Cutscene& c) { c.chat = true; });
    Make([&](Cutscene& c) {
        c.clips = {Clip({}, 1, 1)};
        c.cameraTransform.Reset();
    });
    Steps(1);
    EXPECT_TRUE(hr::Log::Contains("Cutscene have 0 clips, Play call ignored"));
    EXPECT_TRUE(hr::Log::Contains("Cutscene have no camera, Play call ignored"));
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(gm->cutscenePanel->ActiveSelf());
}

// The skip comes about half a second in, during the first clip's travel. That clip still gets its
// end event, the second never starts, and the cutscene reports stopped in place of ended. The
// second click must add nothing.
TEST_F(CutsceneTest, TheSkipButtonStopsTheLevelsCutsceneOnceAndAChatLingersHalfASecond) {
    Cutscene* player = Make([&](Cutscene& c) {
        c.chat = true;
        c.clips = {Clip({0, 2, 0}, 1.0f, 1.0f), Clip({4, 2, 0}, 1.0f, 1.0f)};
        Note(c.clips[0], "first");
        Note(c.clips[1], "second");
    });
    hr::Ref<hr::GameObject> intro = &player->GetGameObject();
    game::SavedData::SetSelectedModeIndex(0);
    // The button finds the cutscene through the selected mode and the current level, so mode 0
    // needs at least two levels for index 1 to exist.
    gm->currentLevelIndex = 1;
    gm->gameModes.resize(1);
    gm->gameModes[0].levels.resize(2);
    gm->gameModes[0].levels[1].cutscene = intro;
    hr::GameObject* skipObject = Marker("Skip", {}, false);
    auto* button = skipObject->AddComponent<hr::Button>();
    skipObject->AddComponent<game::CutSceneSkip>()->skipButton = button;
    skipObject->SetActive(true);
    Steps(1);
    EXPECT_TRUE(gm->cutscenePanel->ActiveSelf());
    Seconds(0.5);
    button->Click();
    button->Click();
    EXPECT_FALSE(player->isPlaying);
    Seconds(0.4);
    EXPECT_TRUE(gm->cutscenePanel->ActiveSelf()) << "a chat lingers";
    Seconds(0.2);
    EXPECT_FALSE(gm->cutscenePanel->ActiveSelf());
    EXPECT_FALSE(intro);
    EXPECT_THAT(journal, ElementsAre("first start", "started", "first end", "stopped"));
}

// Here player is the cutscene, while gm->player is the character to be moved. The character starts
// at the origin, away from the spawn at (3, 0, 3), so that the move under the fade can be seen.
TEST_F(CutsceneTest, AFullCutsceneFadesToTheLevelsInstructions) {
    gm->PopupCanvas = Marker("PopupCanvas", {}, false);
    gm->Instruction = Marker("Instruction", {}, false);
    gm->player = Marker("Teacher", {0, 0, 0});
    gm->currentLevelData.spawnPoint = Marker("Spawn", {3, 0, 3});
    Cutscene* player = Make([&](Cutscene& c) {
        c.cutscene = true;
        c.clips = {Clip({0, 2, 0}, 0.5f, 0.5f)};
    });
    hr::Ref<hr::GameObject> intro = &player->GetGameObject();
    Steps(1);
    EXPECT_TRUE(gm->cutscenePanel->ActiveSelf());
    // Stepping to the exact frame on which playing stops gives the waits below a fixed start: the
    // swap falls between 0.9 and 1.1 s after it.
    ASSERT_TRUE(StepUntil([&] { return !player->isPlaying; }, 2.0));
    EXPECT_TRUE(gm->PopupCanvas->ActiveSelf()) << "the fade";
    EXPECT_EQ(gm->player->GetTransform().Position(), glm::vec3(0, 0, 0));
    Seconds(0.9);
    EXPECT_TRUE(intro);
    Seconds(0.2);
    EXPECT_FALSE(intro);
    EXPECT_FALSE(gm->cutscenePanel->ActiveSelf());
    EXPECT_EQ(gm->player->GetTransform().Position(), glm::vec3(3, 0, 3))
        << "the player stands at the level's spawn";
    EXPECT_THAT(journal, ElementsAre("started", "ended"));
    Seconds(2.1);
    EXPECT_TRUE(gm->Instruction->ActiveSelf()) << "the instruction follows 2 s later";
}

// No modes are filled in here, so mode 3 cannot be looked up. The click has to end in a log entry
// and not in an index past the end of the list.
TEST_F(CutsceneTest, TheSkipButtonReportsALevelTheSceneDoesNotHave) {
    game::SavedData::SetSelectedModeIndex(3);
    hr::GameObject* skipObject = Marker("Skip", {}, false);
    auto* button = skipObject->AddComponent<hr::Button>();
    skipObject->AddComponent<game::CutSceneSkip>()->skipButton = button;
    skipObject->SetActive(true);
    Steps(1);
    button->Click();
    EXPECT_TRUE(hr::Log::Contains("CutSceneSkip: the scene has no level 0 of mode 3"));
}

}  // namespace
