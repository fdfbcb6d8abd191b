// The question-and-answer activities: a pupil's question, the quiz panel with its hint, the revision
// before a test, the walk that starts a test, and the test sheet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/hud/IndicatorTarget.h"
#include "game/activities/FruitTest.h"
#include "game/activities/PrepareTest.h"
#include "game/activities/QuizSession.h"
#include "game/activities/StartTest.h"
#include "game/activities/UserQuiz.h"
#include "game/player/PlayerMove.h"
#include "tests/game/level/LevelTestSupport.h"

namespace {

// Shared ground for the quiz tests: a player with a body that triggers can notice, parked 10 m
// from the origin so that a zone reacts only once a test moves the player in, and the two objects
// the level manager shows on success and on failure.
class QuizTest : public leveltest::LevelSceneTest {
protected:
    void SetUp() override {
        LevelSceneTest::SetUp();
        // The joystick starts hidden, so finding it shown later means that an activity turned it
        // on.
        joystick->SetActive(false);
        player->SetTag("Player");
        player->GetTransform().SetPosition({-10, 0, 0});
        player->AddComponent<hr::SphereCollider>()->radius = 0.4f;
        player->AddComponent<hr::Rigidbody>()->isKinematic = true;
        gm->successCamera = Object("SuccessCamera", false);
        gm->Loose = Object("Loose", false);
    }
    // An answer button, interactable, under `parent`.
    hr::GameObject* Answer(const std::string& name, hr::GameObject* parent) {
        hr::GameObject* o = engine.CreateObject(name, parent);
        o->AddComponent<hr::Button>();
        // The animator starts switched off; the activities play a button's animation by enabling
        // it, which is what Animating looks for.
        o->AddComponent<hr::Animator>()->SetEnabled(false);
        return o;
    }
    static bool Interactable(hr::GameObject* o) { return o->GetComponent<hr::Button>()->interactable; }
    static bool Animating(hr::GameObject* o) { return o->GetComponent<hr::Animator>()->Enabled(); }
    // Taps the way the panel's buttons are bound: the question first, then the verdict.
    void Press(hr::GameObject* button, game::QuizSession* quiz, int question, bool right) {
        auto* b = button->GetComponent<hr::Button>();
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([quiz, question, right] {
            quiz->IndexNumber(question);
            quiz->AnswerGiven(right);
        });
        ASSERT_TRUE(Tap(button));
    }
};

// One run of the pupil's question. The name becomes the suffix of the generated test, and male
// matters only after a right answer, where it selects the trigger that seats the pupil.
struct PupilCase {
    const char* name;
    bool right;
    bool male;
    bool joyStickoff;
};

class UserQuizTest : public QuizTest, public testing::WithParamInterface<PupilCase> {};

TEST_P(UserQuizTest, ThePupilAsksAndEitherAnswerMovesTheLevelOn) {
    const PupilCase c = GetParam();
    Sound();
    auto& assets = hr::AssetDatabase::Of(engine);
    hr::GameObject* zone = Zone("Question");
    // The child and the indicator exist so that the test can see both go out when the player
    // enters.
    engine.CreateObject("Marker", zone);
    zone->AddComponent<hr::IndicatorTarget>();
    auto* quiz = zone->AddComponent<game::UserQuiz>();
    quiz->nextCheckpoint = Object("Next", false);
    quiz->joyStickoff = c.joyStickoff;
    hr::GameObject* seat = Object("Seat");
    // The seat lies away from the middle of the zone, so matching its position shows that the
    // player was placed there and did not just walk in.
    seat->GetTransform().SetPosition({1, 0, 1});
    quiz->PositionSeter = seat;
    quiz->positionset = true;
    quiz->male = c.male;
    quiz->student = Object("Pupil")->AddComponent<hr::Animator>();
    quiz->quizPanel = Object("Panel", false);
    hr::GameObject* yes = Answer("Yes", quiz->quizPanel.Get());
    hr::GameObject* no = Answer("No", quiz->quizPanel.Get());
    quiz->quizButtons = {yes->GetComponent<hr::Button>(), no->GetComponent<hr::Button>()};
    quiz->answerImage = Object("Verdict")->AddComponent<hr::Image>();
    // The order matters: index 1 is shown for a right answer and index 2 for a wrong one.
    quiz->answerSprites = {assets.AddSprite("Blank"), assets.AddSprite("Tick"), assets.AddSprite("Cross")};
    quiz->right = assets.AddClip("Right", 0.5f);
    quiz->wrong = assets.AddClip("Wrong", 0.5f);
    quiz->SerpriseAnim = "Surprised";
    // The question destroys its own object at the end. This reference then tests false, whereas
    // the raw zone pointer would dangle.
    hr::Ref<hr::GameObject> alive(zone);
    Steps(1);

    MoveTo(player);
    EXPECT_FALSE(zone->Child(0)->ActiveSelf());
    EXPECT_FALSE(zone->GetComponent<hr::IndicatorTarget>()->Enabled());
    EXPECT_EQ(player->GetTransform().Position(), seat->GetTransform().Position());
    EXPECT_EQ(player->GetComponent<hr::Animator>()->CurrentState(), "Player_Talking2");
    EXPECT_TRUE(quiz->student->HasParameter("Stand"));
    // Stopping just short of 2 s and then taking one step pins the delay from both sides; the same
    // pattern is used for most delays below.
    Seconds(1.95);
    EXPECT_FALSE(quiz->quizPanel->ActiveSelf());
    Steps(1);
    ASSERT_TRUE(quiz->quizPanel->ActiveSelf());

    if (c.right)
        quiz->RightAnswer();
    else
        quiz->WrongAnswer();
    EXPECT_EQ(quiz->student->CurrentState(), c.right ? "Player_Talking1" : "Surprised");
    EXPECT_EQ(quiz->answerImage->sprite->name, c.right ? "Tick" : "Cross");
    EXPECT_FALSE(Interactable(yes));
    EXPECT_FALSE(Interactable(no));
    EXPECT_EQ(OneShots(), (std::vector<std::string>{"Click", c.right ? "Right" : "Wrong"}));

    // The question goes at the end: hold on to what it pointed at.
    hr::GameObject* next = quiz->nextCheckpoint.Get();
    hr::GameObject* panel = quiz->quizPanel.Get();
    hr::Animator* pupil = quiz->student.Get();
    // A right answer holds the scene for 3 s and a wrong one for 1.5 s before the next checkpoint
    // appears.
    const double end = c.right ? 3.0 : 1.5;
    Seconds(end - 0.05);
    EXPECT_FALSE(next->ActiveSelf());
    Steps(1);
    EXPECT_TRUE(next->ActiveSelf());
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_EQ(joystick->ActiveSelf(), !c.joyStickoff);
    // A wrong answer sets neither trigger, so the two checks together also rule out seating the
    // pupil in that case.
    EXPECT_EQ(pupil->HasParameter("Sit"), c.right && c.male);
    EXPECT_EQ(pupil->HasParameter("maleSit"), c.right && !c.male);
    EXPECT_FALSE(alive);
}

// Three cases are enough to cover both seat triggers, both verdicts and both joystick settings.
// Only the second leaves the joystick hidden.
INSTANTIATE_TEST_SUITE_P(Answers, UserQuizTest,
                         testing::Values(PupilCase{"RightMale", true, true, false},
                                         PupilCase{"RightNotMaleJoystickOff", true, false, true},
                                         PupilCase{"Wrong", false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

class QuizSessionTest : public QuizTest {
protected:
    void SetUp() override {
        QuizTest::SetUp();
        panel = Object("QuizPanel");
        quiz = panel->AddComponent<game::QuizSession>();
        // Each question gets its own right button, two wrong ones and a hint. They are children of
        // the panel and vanish with it.
        for (int i = 0; i < 3; ++i) {
            game::QuizQuestions q;
            q.RightButton = Answer("Right", panel);
            q.WrongButtons = {Answer("WrongA", panel), Answer("WrongB", panel)};
            q.IdeaButton = Answer("Idea", panel);
            quiz->QQ.push_back(q);
        }
        // One frame lets the session start before a test presses anything.
        Steps(1);
    }
    hr::GameObject* Right(int q) { return quiz->QQ[q].RightButton.Get(); }
    // Only the first of the two wrong buttons; tests that need the second go through QQ directly.
    hr::GameObject* Wrong(int q) { return quiz->QQ[q].WrongButtons[0].Get(); }
    hr::GameObject* Idea(int q) { return quiz->QQ[q].IdeaButton.Get(); }

    hr::GameObject* panel = nullptr;
    game::QuizSession* quiz = nullptr;
};

TEST_F(QuizSessionTest, ThreeRightAnswersWinTheLevelPointFourSecondsAfterTheLastPress) {
    Press(Right(1), quiz, 1, true);
    EXPECT_TRUE(Animating(Right(1))) << "the pressed button plays its animation";
    // The buttons lock with the verdict 0.4 s later, so this tap still gets through, and the
    // session itself has to avoid counting the question twice.
    Press(Right(1), quiz, 1, true);  // a second tap before it locks
    Seconds(0.4);
    EXPECT_FALSE(Interactable(Right(1)));
    EXPECT_FALSE(Interactable(Wrong(1)));
    EXPECT_FALSE(Idea(1)->ActiveSelf());
    EXPECT_EQ(quiz->SolvedQuestions, 1) << "a double tap counts once";

    Press(Right(0), quiz, 0, true);
    // Two verdicts are now pending at once. Each must count for its own question: with question 1
    // already solved they bring the total to 3, which wins. If both were credited to question 2,
    // the total would stop at 2.
    Press(Right(2), quiz, 2, true);  // the next question before the verdict on the last
    Seconds(0.35);
    EXPECT_EQ(completions, 0);
    Steps(1);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(panel->ActiveSelf());
}

TEST_F(QuizSessionTest, AFirstWrongAnswerOnlyAnimatesTheHintAndASecondOneLosesHalfASecondLater) {
    Press(Wrong(0), quiz, 0, false);
    // This press moves the current index to 1 while the verdict on question 0 is still pending.
    // The hint that animates must nevertheless be that of question 0.
    Press(Right(1), quiz, 1, true);  // another question pressed before the verdict comes
    Seconds(0.5);
    EXPECT_TRUE(Animating(Idea(0)));
    EXPECT_FALSE(Animating(Idea(1)));
    EXPECT_EQ(quiz->QQ[0].WrongCounter, 1);
    EXPECT_EQ(quiz->QQ[1].WrongCounter, 0);
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_TRUE(Interactable(Wrong(0))) << "the question stays open";

    // Wrong answers are counted per question. This is the second one in the session but the first
    // for question 2, so the panel stays.
    Press(Wrong(2), quiz, 2, false);  // another question's first wrong answer: no loss
    Seconds(0.5);
    EXPECT_TRUE(panel->ActiveSelf());
    Press(Wrong(0), quiz, 0, false);
    // The second wrong answer to question 0 ends the quiz after 0.5 s, checked here at 0.45 s and
    // one step later.
    Seconds(0.45);
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_TRUE(hud->ActiveSelf());
    Steps(1);
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_FALSE(hud->ActiveSelf()) << "the failure routine has started";
    Seconds(2.0);
    EXPECT_TRUE(Active(gm->Loose));
    EXPECT_EQ(completions, 0);
}

TEST_F(QuizSessionTest, TheHintHidesItselfThenTheWrongAnswersAnimateAndThePopupCanvasGoes) {
    // Shown beforehand, so that hiding it at the end is a visible change.
    popupCanvas->SetActive(true);
    auto* idea = Idea(2)->GetComponent<hr::Button>();
    idea->onClick.AddListener([this] {
        quiz->IndexNumber(2);
        quiz->GiveIdea();
    });
    ASSERT_TRUE(Tap(Idea(2)));
    EXPECT_FALSE(Idea(2)->ActiveSelf());
    // The wrong buttons begin to animate 0.2 s after the hint is taken, and only those of the
    // chosen question.
    Seconds(0.15);
    EXPECT_FALSE(Animating(Wrong(2)));
    Steps(1);
    EXPECT_TRUE(Animating(quiz->QQ[2].WrongButtons[0].Get()));
    EXPECT_TRUE(Animating(quiz->QQ[2].WrongButtons[1].Get()));
    EXPECT_FALSE(Animating(Wrong(0)));
    EXPECT_FALSE(popupCanvas->ActiveSelf());
}

TEST_F(QuizSessionTest, AnAnswerForAQuestionThePanelDoesNotHaveIsReportedAndIgnored) {
    // The button is a real one of question 0; only the index is out of range. The press must
    // neither read past the three questions nor count for the one the button belongs to.
    Press(Right(0), quiz, 7, true);
    Seconds(0.5);
    EXPECT_EQ(quiz->SolvedQuestions, 0);
    EXPECT_TRUE(hr::Log::Contains("QuizSession has no question 7 (it has 3)"));
}

class PrepareTestTest : public QuizTest {
protected:
    void SetUp() override {
        QuizTest::SetUp();
        camera->SetActive(true);
        // The board stays inactive until its lists are filled, because activating it starts the
        // sequence. The questions and steps are separate objects, not children of the board.
        hr::GameObject* board = Object("Revision", false);
        prepare = board->AddComponent<game::PrepareTest>();
        for (const char* name : {"Q1", "Q2", "Q3"})
            prepare->Question.push_back(Object(name, false));
        for (const char* name : {"Prompt", "Arrow", "Next"})
            prepare->ClickToGo.push_back(Object(name, false));
        board->SetActive(true);
    }
    // Which of the questions and of the prompt, arrow and next button are shown, as "Q1|PAN".
    std::string Shown() {
        std::string s;
        for (auto& q : prepare->Question)
            if (q->ActiveSelf()) s += q->Name();
        s += "|";
        for (auto& step : prepare->ClickToGo)
            if (step->ActiveSelf()) s += step->Name()[0];
        return s;
    }
    game::PrepareTest* prepare = nullptr;
};

TEST_F(PrepareTestTest, QuestionsComeOneByOneAndTheLastHasNoPromptOrNextButton) {
    Steps(1);
    EXPECT_TRUE(gm->successCamera->ActiveSelf());
    EXPECT_FALSE(camera->ActiveSelf());
    // The sequence for a question is: the question after 1 s, the prompt after 2 s, the arrow
    // after 2.5 s and the next button after 3 s.
    Seconds(1.0);
    EXPECT_EQ(Shown(), "Q1|");
    Seconds(1.0);
    EXPECT_EQ(Shown(), "Q1|P");
    Seconds(0.5);
    EXPECT_EQ(Shown(), "Q1|PA");
    Seconds(0.5);
    EXPECT_EQ(Shown(), "Q1|PAN");

    prepare->NextQuestion();
    EXPECT_EQ(Shown(), "|");
    Seconds(3.0);
    EXPECT_EQ(Shown(), "Q2|PAN");
    prepare->NextQuestion();
    // Three seconds would bring up all three steps for an earlier question, so their absence is
    // due to this being the last one.
    Seconds(3.0);
    EXPECT_EQ(Shown(), "Q3|") << "the last question stands alone";

    // This starts over from the first question, not from the current one, and hides what is shown
    // before the delay begins.
    prepare->AllQuestionsAgain();
    EXPECT_EQ(Shown(), "|");
    Seconds(1.0);
    EXPECT_EQ(Shown(), "Q1|");
    Seconds(2.0);
    EXPECT_EQ(Shown(), "Q1|PAN") << "back at the first, with its prompt";

    prepare->ReadyForTest();
    // ReadyForTest hides the question and the board but leaves the three steps as they were.
    EXPECT_EQ(Shown(), "|PAN");
    EXPECT_FALSE(prepare->GetGameObject().ActiveSelf());
    EXPECT_EQ(completions, 1);
}

TEST_F(QuizTest, WalkingToTheFrontFadesToTheClassCameraAndShowsTheTestFourSecondsLater) {
    camera->SetActive(true);
    hr::GameObject* zone = Zone("Front");
    auto* start = zone->AddComponent<game::StartTest>();
    start->ProjectorTest = Object("Projector", false);
    start->SceneCamera = Object("ClassCamera", false);
    start->Disables = {Object("Desk"), Object("Board")};
    Steps(1);
    MoveTo(player);
    // Leaving and entering again would start a second scene if the zone did not remember that it
    // had already begun.
    MoveTo(player, {-10, 0, 0});
    MoveTo(player);  // in again: one scene only
    Seconds(0.85);
    EXPECT_FALSE(fader->GetGameObject().ActiveSelf());
    Steps(1);
    EXPECT_TRUE(fader->GetGameObject().ActiveSelf());
    EXPECT_TRUE(popupCanvas->ActiveSelf());
    // The swap of cameras and the hiding of the desk and board happen behind the fade, within a
    // second of its appearing. The projector follows 4 s after this point.
    Seconds(1.0);
    EXPECT_FALSE(camera->ActiveSelf());
    EXPECT_TRUE(start->SceneCamera->ActiveSelf());
    EXPECT_FALSE(start->Disables[0]->ActiveSelf());
    EXPECT_FALSE(start->Disables[1]->ActiveSelf());
    Seconds(3.95);
    EXPECT_FALSE(start->ProjectorTest->ActiveSelf());
    Steps(1);
    EXPECT_TRUE(start->ProjectorTest->ActiveSelf());
    EXPECT_EQ(completions, 0) << "the test itself ends the level";
}

class FruitTestTest : public QuizTest {
protected:
    void SetUp() override {
        QuizTest::SetUp();
        hr::GameObject* o = Object("TestSheet", false);
        sheet = o->AddComponent<game::FruitTest>();
        // The four numbers and four sheets share an index: entry i of both lists belongs to
        // question i.
        for (int i = 0; i < 4; ++i) {
            sheet->TestNumber.push_back(Object("Number" + std::to_string(i), false));
            sheet->TestSheet.push_back(Object("Sheet" + std::to_string(i), false));
        }
        sheet->Sheetobj = Object("Holder", false);
        sheet->Right = Object("Right", false)->AddComponent<hr::Text>();
        sheet->Wrong = Object("Wrong", false)->AddComponent<hr::Text>();
        // Activated last, so that the component starts with its lists, holder and texts in place
        // and can show the first sheet.
        o->SetActive(true);
        Steps(1);
    }
    game::FruitTest* sheet = nullptr;
};

TEST_F(FruitTestTest, FourRightAnswersInOrderWinTheLevelTwoSecondsAfterTheLast) {
    EXPECT_TRUE(sheet->Sheetobj->ActiveSelf());
    EXPECT_TRUE(sheet->TestSheet[0]->ActiveSelf());
    EXPECT_TRUE(sheet->TestNumber[0]->ActiveSelf());
    const char* praise[] = {"Correct...", "Good! Ok Next...", "Thats fine! Last One...",
                            "You are Awesome..."};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // The answer takes effect at once: the sheet and number go and the praise appears. The
        // next sheet, or after the fourth answer the win, comes 2 s later.
        sheet->TestAnswers(true);
        EXPECT_FALSE(sheet->TestSheet[i]->ActiveSelf());
        EXPECT_FALSE(sheet->TestNumber[i]->ActiveSelf());
        EXPECT_TRUE(sheet->Right->GetGameObject().ActiveSelf());
        EXPECT_EQ(sheet->Right->text, praise[i]);
        Seconds(1.95);
        EXPECT_EQ(completions, 0);
        Steps(1);
        EXPECT_FALSE(sheet->Right->GetGameObject().ActiveSelf());
        // After the last answer there is no sheet i + 1; index 4 would lie beyond the four
        // entries.
        if (i < 3) {
            EXPECT_TRUE(sheet->TestSheet[i + 1]->ActiveSelf());
        }
    }
    EXPECT_EQ(completions, 1);
    // The count is the index of the current question and stops at the last one, so four right
    // answers leave it at 3.
    EXPECT_EQ(sheet->count, 3);
}

TEST_F(FruitTestTest, AWrongAnswerLosesTheLevelAtOnceAndShowsTheWrongTextForTwoSeconds) {
    sheet->TestAnswers(true);
    // The first praise has to run out before the second question is open. The wrong answer then
    // falls on index 1, which the checks below use.
    Seconds(2.0);
    sheet->TestAnswers(false);
    EXPECT_TRUE(sheet->Wrong->GetGameObject().ActiveSelf());
    EXPECT_FALSE(sheet->TestSheet[1]->ActiveSelf());
    EXPECT_TRUE(sheet->TestNumber[1]->ActiveSelf()) << "only the sheet goes";
    EXPECT_FALSE(hud->ActiveSelf()) << "the failure routine started at once";
    Seconds(2.0);
    EXPECT_FALSE(sheet->Wrong->GetGameObject().ActiveSelf());
    EXPECT_TRUE(Active(gm->Loose));
    EXPECT_EQ(completions, 0);
}

}  // namespace
