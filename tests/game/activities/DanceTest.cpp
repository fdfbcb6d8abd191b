// The dance lesson: the join-in question and its cameras, the zone that starts the lesson, five moves
// danced or clapped through with their count, and the win 4.2 s after the last press; the background
// dancers' random changes.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/Image.h"
#include "game/activities/Dancers.h"
#include "game/activities/DoTheDance.h"
#include "game/player/MainCamera.h"
#include "tests/game/level/LevelTestSupport.h"

using game::Dancers;
using game::DoTheDance;

namespace {

// Animator state names, indexed by move number. The first test reads kMoves[move] up to
// DoTheDance::kMoves, so the list must keep at least that many entries.
const std::vector<std::string> kMoves = {"Stretch", "Jump", "Spin", "Wave", "Bow"};

class DanceTest : public leveltest::LevelSceneTest {
protected:
    void SetUp() override {
        LevelSceneTest::SetUp();
        player->SetTag("Player");
        player->AddComponent<hr::SphereCollider>()->radius = 0.4f;
        // Kinematic, so gravity and contacts do not shift the player and only the tests move it
        // into the zone and out again.
        player->AddComponent<hr::Rigidbody>()->isKinematic = true;
        player->GetTransform().SetPosition({-10, 0, 0});
        camera->SetActive(true);
        joystick->SetActive(true);
        for (int i = 0; i < 2; ++i) {
            hr::GameObject* pupil = Object("Pupil" + std::to_string(i));
            // The pupils stand at x = -1 and x = 1, off the centre line, so each needs its own
            // turn to face the front.
            pupil->GetTransform().SetPosition({static_cast<float>(i) * 2 - 1, 0, 4});
            pupil->AddComponent<hr::Animator>();
            pupils.push_back(pupil);
        }
        lookAt = Object("Front");
        // Raised to y = 3 on purpose: a dancer aimed straight at this point would lean back, which
        // the facing check in the first test would notice.
        lookAt->GetTransform().SetPosition({0, 3, -5});
        yes = Object("YesView");
        yes->GetTransform().SetPosition({0, 2, -6});
        no = Object("NoView");
        no->GetTransform().SetPosition({4, 3, -6});
        // The yaw of -30 differs from the yes view's unturned pose, so a mixed-up answer shows in
        // the angle as well as in the position.
        no->GetTransform().SetEulerAngles({20, -30, 0});
    }
    // The lesson's zone at the origin with its marker, not yet started.
    DoTheDance* Lesson(bool dancePlayer, bool countBox) {
        hr::GameObject* zone = Zone("Lesson");
        // The zone stays inactive while the fields are filled, so the script starts with its
        // lists, cameras and texts in place. The activation and the single step at the end then
        // let it start before a test looks at it.
        zone->SetActive(false);
        // The marker has to be the zone's first child, because the first test finds it as
        // Child(0).
        engine.CreateObject("Marker", zone);
        auto* lesson = zone->AddComponent<DoTheDance>();
        lesson->Anims = kMoves;
        lesson->ClappingAnims = "Clap";
        for (int i = 0; i < DoTheDance::kMoves; ++i)
            lesson->DanceButtons.push_back(Object("Move" + std::to_string(i), false));
        for (hr::GameObject* p : pupils)
            lesson->OtherPlayers.push_back(p);
        lesson->RootMotion = true;
        lesson->LookTarget = true;
        lesson->LookAt = lookAt;
        lesson->AskingPop = Object("Question", false)->AddComponent<hr::Image>();
        lesson->CountText = Object("Count")->AddComponent<hr::Text>();
        // Without this the reference stays unset, which is how the case without a count box is
        // made; the count text exists either way.
        if (countBox) lesson->CountBox = Object("CountBox", false);
        lesson->yesCamera = yes;
        lesson->NoCamera = no;
        lesson->DancePlayer = dancePlayer;
        zone->SetActive(true);
        Steps(1);
        return lesson;
    }
    static bool Shown(const hr::Ref<hr::GameObject>& o) { return o->ActiveSelf(); }
    static bool Shown(const hr::GameObject* o) { return o->ActiveSelf(); }
    // Which move buttons show, as "02" for the first and the third.
    static std::string Buttons(const DoTheDance& lesson) {
        // Comparing the whole string checks two things at once: "3" means that button 3 shows and
        // that the others are hidden, and an empty string means that none shows.
        std::string out;
        for (std::size_t i = 0; i < lesson.DanceButtons.size(); ++i)
            if (Shown(lesson.DanceButtons[i])) out += std::to_string(i);
        return out;
    }
    static std::string State(const hr::GameObject* o) {
        return o->GetComponent<hr::Animator>()->CurrentState();
    }

    std::vector<hr::GameObject*> pupils;
    hr::GameObject* lookAt = nullptr;
    hr::GameObject* yes = nullptr;
    hr::GameObject* no = nullptr;
};

TEST_F(DanceTest, FiveMovesDancedOrClappedWinTheLevelFourPointTwoSecondsAfterTheLastPress) {
    enum class Answer { none, yes, no };
    struct Case {
        const char* what;
        bool dancePlayer;
        Answer answer;
        bool countBox;
        bool dances;  // the player's character dances the moves rather than claps
    };
    // All cases run in one scene, one after another, so the end of the loop has to put back what a
    // lesson changed. With no answer given the question must stay hidden and the player dances
    // anyway.
    for (const Case& c : {Case{"always dances", true, Answer::none, true, true},
                          Case{"declined", false, Answer::no, true, false},
                          Case{"joined, no count box", false, Answer::yes, false, true}}) {
        SCOPED_TRACE(c.what);
        // The game controller outlives each case, and the previous one left this flag true.
        gm->isGameFinished = false;
        DoTheDance* lesson = Lesson(c.dancePlayer, c.countBox);
        EXPECT_EQ(lesson->AskingPop->GetGameObject().ActiveSelf(), !c.dancePlayer);
        if (c.answer != Answer::none) {
            c.answer == Answer::yes ? lesson->YesExercise() : lesson->NoExercise();
            EXPECT_FALSE(lesson->AskingPop->GetGameObject().ActiveSelf());
            EXPECT_FALSE(FollowCameraOn());
            hr::GameObject* pose = c.answer == Answer::yes ? yes : no;
            EXPECT_EQ(camera->GetTransform().Position(), pose->GetTransform().Position());
            EXPECT_NEAR(camera->GetTransform().EulerAngles().y, pose->GetTransform().EulerAngles().y, 1e-3);
            // One more frame gives a camera that still follows the player the chance to move away
            // from the pose.
            Steps(1);
            EXPECT_EQ(camera->GetTransform().Position(), pose->GetTransform().Position()) << "it stays there";
        }
        EXPECT_EQ(lesson->WithMe, c.dances ? 1 : 0);

        MoveTo(player, {0, 0, 0});
        EXPECT_FALSE(Shown(lesson->GetGameObject().Child(0))) << "the marker goes";
        EXPECT_FALSE(joystick->ActiveSelf());
        // The first button is due 2 s after the player enters: at 1.95 s it is still hidden, at
        // 2.05 s it shows.
        Seconds(1.95);
        if (c.answer == Answer::none) {
            EXPECT_EQ(Buttons(*lesson), "");
        }
        Seconds(0.1);
        EXPECT_EQ(Buttons(*lesson), "0");
        if (c.countBox) {
            EXPECT_TRUE(Shown(lesson->CountBox));
        }

        for (int move = 0; move < DoTheDance::kMoves; ++move) {
            SCOPED_TRACE(testing::Message() << "move " << move);
            // Stops the whole test when the expected button is missing, since the checks after the
            // press would then mean little.
            ASSERT_EQ(Buttons(*lesson), std::to_string(move));
            lesson->Dance();
            EXPECT_EQ(Buttons(*lesson), "");
            EXPECT_EQ(State(player), c.dances ? kMoves[static_cast<std::size_t>(move)] : "Clap");
            for (hr::GameObject* p : pupils) {
                EXPECT_EQ(State(p), kMoves[static_cast<std::size_t>(move)]);
                EXPECT_TRUE(p->GetComponent<hr::Animator>()->applyRootMotion);
                const glm::vec3 facing = p->GetTransform().Forward();
                // Expected heading with heights removed. For the pupil at (-1, 0, 4) it is (1, 0,
                // -9) normalised, about (0.11, 0, -0.99).
                const glm::vec3 toFront =
                    glm::normalize(glm::vec3(0, 0, -5) - p->GetTransform().Position() * glm::vec3(1, 0, 1));
                // 0.999 allows about 2.6 degrees. Leaning towards the target's height of 3 would
                // give about 0.95 and fail.
                EXPECT_GT(glm::dot(facing, toFront), 0.999f) << "it faces the front, upright";
            }
            Seconds(3.95);
            EXPECT_EQ(Buttons(*lesson), "");
            // After the last press no further button is due, so the loop ends at 3.95 s and the
            // checks below go on from that moment.
            if (move == DoTheDance::kMoves - 1) break;
            // Now 4.05 s after the press: the count has gone up, and the next round's first check
            // expects the next button.
            Seconds(0.1);
            if (c.countBox) {
                EXPECT_EQ(lesson->CountText->text, std::to_string(move + 1));
            }
        }
        if (!c.countBox) {
            EXPECT_EQ(lesson->CountText->text, "") << "no count without its box";
        }
        EXPECT_FALSE(gm->isGameFinished);
        Seconds(0.1);  // 4.05 s after the last press
        if (c.countBox) {
            EXPECT_EQ(lesson->CountText->text, "5");
            EXPECT_TRUE(Shown(lesson->CountBox));
        }
        EXPECT_FALSE(gm->isGameFinished);
        Seconds(0.2);  // 4.25 s
        EXPECT_TRUE(gm->isGameFinished) << "the success routine runs";
        if (c.countBox) {
            EXPECT_FALSE(Shown(lesson->CountBox));
        }

        // The success routine ends by freezing the game.
        gm->StopAllCoroutines();
        // Undoes the freeze if the routine got that far before it was stopped, so the next case's
        // time runs at normal speed.
        engine.time.timeScale = 1.0f;
        // The old lesson must go before the next one is built on the same spot, or the player's
        // next entry would reach both. Moving the player away makes that next move a fresh entry.
        engine.Destroy(&lesson->GetGameObject());
        player->GetTransform().SetPosition({-10, 0, 0});
        joystick->SetActive(true);
        gm->MainCameraOn();
        Steps(1);
    }
}

// The move in progress lasts 4 s and the opening wait 2 s. If coming back in restarted the opening
// wait, button 0 would be showing again when the test looks 3 s later.
TEST_F(DanceTest, SteppingOutAndBackInDoesNotShowTheMovesButtonAgainMidMove) {
    DoTheDance* lesson = Lesson(true, true);
    MoveTo(player, {0, 0, 0});
    Seconds(2.05);
    lesson->Dance();
    MoveTo(player, {-10, 0, 0});
    MoveTo(player, {0, 0, 0});
    Seconds(3);
    EXPECT_EQ(Buttons(*lesson), "");
    EXPECT_EQ(lesson->count, 0);
}

TEST_F(DanceTest, ABackgroundDancerChangesToARandomListedDanceEveryFourSeconds) {
    hr::GameObject* dancer = Object("Dancer", false);
    dancer->AddComponent<hr::Animator>()->defaultState = "Idle";
    const std::vector<std::string> dances = {"Dancing1", "Dancing2", "Dancing3"};
    dancer->AddComponent<Dancers>()->Anims = dances;
    dancer->SetActive(true);
    // Puts the samples 0.05 s either side of each change: 3.95 s and 4.05 s for the first, then
    // 7.95 s and 8.05 s, as every round adds 0.1 + 3.9 = 4 s.
    Seconds(3.95);
    EXPECT_EQ(State(dancer), "Idle");
    std::multiset<std::string> seen;
    for (int change = 0; change < 60; ++change) {
        Seconds(0.1);
        const std::string now = State(dancer);
        EXPECT_NE(std::find(dances.begin(), dances.end(), now), dances.end()) << now;
        seen.insert(now);
        // Back to a state outside the list, so that drawing the same dance twice running still
        // counts as a change and an early change is noticed.
        dancer->GetComponent<hr::Animator>()->Play("Idle");
        Seconds(3.9);
        EXPECT_EQ(State(dancer), "Idle") << "no change between the beats";
    }
    // 60 draws over 3 dances give about 20 each; a floor of 10 leaves room for chance but catches
    // a dance that is rarely or never picked.
    for (const std::string& d : dances)
        EXPECT_GE(seen.count(d), 10u) << d << " is drawn with an equal chance";
}

}  // namespace

TEST_F(DanceTest, MovesOrButtonsMissingFromTheListsAreReportedAndTheLessonStillEnds) {
    DoTheDance* lesson = Lesson(true, true);
    // Shortened after the lesson has started. Indexes count from 0, so moves 3 and 4 have no
    // animation and only move 4 has no button.
    lesson->Anims.resize(3);
    lesson->DanceButtons.resize(4);
    MoveTo(player, {0, 0, 0});
    Seconds(2.05);
    for (int move = 0; move < DoTheDance::kMoves; ++move) {
        // Called directly rather than through a button, so the presses go on even where no button
        // can show.
        lesson->Dance();
        Seconds(4.05);
    }
    // 4.35 s after the last press, past the 4.2 s at which the level is won.
    Seconds(0.3);
    EXPECT_TRUE(gm->isGameFinished);
    // Joins all error entries, so the checks below depend on neither their order nor their number.
    std::string errors;
    for (const hr::LogEntry& e : hr::Log::Entries())
        if (e.level == hr::LogLevel::Error) errors += e.text + "\n";
    EXPECT_NE(errors.find("has no move 3 (it has 3)"), std::string::npos) << errors;
    EXPECT_NE(errors.find("has no button for move 4 (it has 4)"), std::string::npos) << errors;
}
