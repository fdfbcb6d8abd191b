// Classroom activities: catching the cheating pupil in two steps, the schedule's OK, seats for named
// characters with their sliding chairs, and standing up again.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/core/Math.h"
#include "game/activities/CheatingStudents.h"
#include "game/activities/ClassScheduleOk.h"
#include "game/activities/SitHere.h"
#include "game/activities/Stand.h"
#include "game/player/PlayerMove.h"
#include "game/presentation/ChairBack.h"
#include "game/tasks/DoAction.h"
#include "tests/game/activities/ActivitiesTestSupport.h"

namespace {

using activitiestest::ActivityTest;
using activitiestest::kAway;

// Plays short classroom scenes with pupils that have animators and with plain markers for where
// they stand or sit. Each test wires one activity, runs a frame so it starts, brings a character
// into its volume or calls it directly, and then steps through its delays. The cheating scene uses
// the same component twice on one pupil, first to show the cheating and then to tell the pupil
// off, and the second part depends on the animator flag the first one set.
class ClassroomTest : public ActivityTest {
protected:
    hr::GameObject* Pupil(const std::string& name, glm::vec3 at) {
        hr::GameObject* o = Mover(name, "AI_Bot", at);
        o->AddComponent<hr::Animator>();
        return o;
    }
    // A bare position and heading with no volume, so nobody can set it off by standing there. The
    // yaw is in degrees.
    hr::GameObject* Marker(const std::string& name, glm::vec3 at, float yaw = 0.0f) {
        hr::GameObject* o = engine.CreateObject(name);
        o->GetTransform().SetPosition(at);
        o->GetTransform().SetEulerAngles({0, yaw, 0});
        return o;
    }
};

TEST_F(ClassroomTest, ACheatingEpisodeShowsThePupilThenTellsItOffAndFinishesTheActionPoint) {
    hr::GameObject* kid = Pupil("Kid", {3, 0, 0});
    hr::Animator& kidAnimator = *kid->GetComponent<hr::Animator>();
    hr::GameObject* catchPoint = Hidden("CatchPoint");
    hr::GameObject* desk = Spot("Desk");
    auto* show = desk->AddComponent<game::CheatingStudents>();
    // This flag picks the showing half of the component. The second one below leaves it unset and
    // so does the telling-off.
    show->cheat = true;
    show->kid = kid;
    show->EnableObjects = {catchPoint};
    hr::GameObject* hint = engine.CreateObject("Hint");
    show->DisableObject = {hint};
    Steps(1);
    EXPECT_EQ(show->GM.Get(), gm);

    teacher->GetTransform().SetPosition({0, 0.5f, 0});  // above the floor: she keeps her height
    Steps(1);
    EXPECT_FALSE(joystick->ActiveSelf());
    EXPECT_TRUE(kidAnimator.GetBool("cheating"));
    EXPECT_TRUE(catchPoint->ActiveSelf());
    Seconds(0.52);
    // From (0, 0.5, 0) to the pupil at (3, 0, 0) the straight line dips by half a metre. A forward
    // of (1, 0, 0) shows that the turn leaves the height out, so she does not tilt.
    const glm::vec3 facing = teacher->GetTransform().Forward();
    EXPECT_NEAR(facing.x, 1.0f, 1e-4f) << "she faces the pupil";
    EXPECT_NEAR(facing.y, 0.0f, 1e-4f);
    EXPECT_FALSE(hint->ActiveSelf());
    EXPECT_FALSE(joystick->ActiveSelf()) << "the controls stay off for the catch";
    WalkOut();

    // The catch: an action point whose chain the telling-off moves on; no cheat sheet to take away.
    hr::GameObject* point = Hidden("CatchAction");
    // Wired while its object is hidden and activated afterwards, so the action point starts with
    // its next checkpoint already set.
    auto* action = point->AddComponent<game::DoAction>();
    hr::GameObject* next = Hidden("NextStep");
    action->nextCheckpoint = next;
    point->SetActive(true);
    hr::GameObject* front = Marker("Front", {1, 0, 2}, 180.0f);
    hr::GameObject* seat = Marker("Seat", {5, 0, 5}, 90.0f);
    hr::GameObject* talk = Spot("Talk", {6, 0, 0});
    auto* telling = talk->AddComponent<game::CheatingStudents>();
    telling->kid = kid;
    telling->KidPos = front;
    telling->KidPos1 = seat;
    telling->apologyAnim = "Sorry";
    telling->doAction = action;
    Steps(1);
    WalkInto(talk);
    EXPECT_FALSE(kidAnimator.GetBool("cheating"));
    EXPECT_TRUE(kidAnimator.GetBool("Stand"));
    EXPECT_NEAR(glm::distance(kid->GetTransform().Position(), glm::vec3(1, 0, 2)), 0.0f, 1e-4f);
    // Counted from the entry: the apology plays by 1 s, the popup is up and the pupil no longer
    // stands by 2.6 s, the pupil is at the seat by 3.3 s, and the action point moves on by about
    // 4.3 s.
    Seconds(1.0);
    EXPECT_EQ(kidAnimator.CurrentState(), "Sorry");
    Seconds(1.6);
    EXPECT_TRUE(popups->ActiveSelf());
    EXPECT_FALSE(kidAnimator.GetBool("Stand"));
    Seconds(0.7);
    EXPECT_NEAR(glm::distance(kid->GetTransform().Position(), glm::vec3(5, 0, 5)), 0.0f, 1e-4f);
    EXPECT_FALSE(next->ActiveSelf());
    // Switched off by hand just before the end, so that finding it on again can only come from the
    // telling-off.
    follow->SetEnabled(false);
    Seconds(1.04);
    EXPECT_TRUE(follow->Enabled()) << "the main camera is given back";
    EXPECT_TRUE(next->ActiveSelf()) << "the action point moved the level on";
    EXPECT_TRUE(joystick->ActiveSelf());
}

TEST_F(ClassroomTest, ClassOkBringsInItsEnablesThenPutsItsDisablesAway) {
    hr::GameObject* panel = engine.CreateObject("SchedulePanel");
    auto* ok = panel->AddComponent<game::ClassScheduleOk>();
    hr::GameObject* next = Hidden("FirstLesson");
    ok->Enables = {next, panel};  // the same object in both: the panel still goes
    ok->Disables = {panel};
    Steps(1);
    EXPECT_EQ(ok->GM.Get(), gm);
    // The enables have to come first. The panel is in both lists, and with the order turned round
    // it would be switched back on and stay open.
    ok->ClassOk();
    EXPECT_TRUE(next->ActiveSelf());
    EXPECT_FALSE(panel->ActiveSelf());
}

TEST_F(ClassroomTest, ASeatTakesOnlyTheCharacterOfItsExactNameAfterTheChairSlidesBack) {
    hr::GameObject* chairObject = engine.CreateObject("Chair");
    chairObject->GetTransform().SetPosition({10, 0, 0});
    auto* chair = chairObject->AddComponent<game::ChairBack>();
    chair->speed = 0.5f;
    chair->SetEnabled(false);
    hr::GameObject* seatSpot = Marker("SittingPosition", {10, 0.4f, 1}, 90.0f);
    hr::GameObject* seat = Spot("Seat", {10, 0, 4});
    auto* sit = seat->AddComponent<game::SitHere>();
    sit->SitterName = "Son";
    sit->Chair = chairObject;
    sit->SittingPosition = seatSpot;
    sit->anim = "Sitting";
    Steps(1);

    // Wrong by case or by one trailing space, so a comparison that ignored either would seat the
    // wrong character. The empty temp shows that they are not even noted.
    for (const char* name : {"son", "Son ", "SON"}) {
        SCOPED_TRACE(name);
        hr::GameObject* other = Pupil(name, {10, 0, 4});
        Steps(2);
        EXPECT_FALSE(chair->Enabled());
        EXPECT_EQ(sit->temp.Get(), nullptr);
        engine.DestroyImmediate(other);
    }

    hr::GameObject* son = Pupil("Son", {10, 0, 4});
    son->GetComponent<hr::Animator>()->SetBool("walk", true);
    Steps(1);
    EXPECT_FALSE(son->GetComponent<hr::Animator>()->GetBool("walk"));
    EXPECT_TRUE(chair->Enabled());
    const float chairX = chairObject->GetTransform().Position().x;
    // Still short of one second after he comes in: the chair has moved its 0.5 and stopped, while
    // he stands about 3 m from the seat. The 0.06 s after it passes the second and puts him there;
    // the sitting animation follows half a second later.
    Seconds(0.96);
    EXPECT_NEAR(chairObject->GetTransform().Position().x, chairX - 0.5f, 0.03f)
        << "it slid for speed seconds only";
    EXPECT_GT(glm::distance(son->GetTransform().Position(), seatSpot->GetTransform().Position()), 1.0f);
    Seconds(0.06);
    EXPECT_NEAR(glm::distance(son->GetTransform().Position(), seatSpot->GetTransform().Position()), 0.0f,
                1e-4f);
    EXPECT_NE(son->GetComponent<hr::Animator>()->CurrentState(), "Sitting");
    Seconds(0.5);
    EXPECT_EQ(son->GetComponent<hr::Animator>()->CurrentState(), "Sitting");
    EXPECT_NE(engine.Find("Seat"), nullptr) << "a seat for an AI character stays";
}

TEST_F(ClassroomTest, ThePlayersSeatTakesHerControlsWinsTheLevelAndGoes) {
    int completions = 0;
    // The handler refers to a local of this test, so the event must not fire once the test body
    // has ended.
    gm->levelCompleted.Add([&] { ++completions; });
    hr::GameObject* seatSpot = Marker("TeacherChair", {0, 0, 3});
    hr::GameObject* seat = Spot("Seat");
    auto* sit = seat->AddComponent<game::SitHere>();
    sit->SitterName = "Teacher";
    sit->PlayerSit = true;
    sit->levelFinish = true;
    sit->SittingPosition = seatSpot;
    Steps(1);
    WalkInto(seat);
    EXPECT_EQ(sit->Player.Get(), teacher);
    EXPECT_FALSE(joystick->ActiveSelf());
    EXPECT_NEAR(glm::distance(teacher->GetTransform().Position(), glm::vec3(0, 0, 3)), 0.0f, 1e-4f)
        << "without a chair she sits at once";
    Seconds(0.5);
    // Exactly one completion, and the seat is gone, unlike the one used by an AI character.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(engine.Find("Seat"), nullptr);
}

TEST_F(ClassroomTest, StandWithNoDelayStandsAtOnceAndGivesTheMovementBackASecondLater) {
    auto* move = teacher->AddComponent<game::PlayerMove>();
    // Off beforehand, so that the movement being on at the end is the work of Stand.
    move->SetEnabled(false);
    hr::GameObject* o = engine.CreateObject("StandUp");
    auto* stand = o->AddComponent<game::Stand>();
    stand->Player = animator;
    // No delay is set, so a single frame is enough for the animation to start, while the movement
    // waits for its own second.
    Steps(1);
    EXPECT_EQ(animator->CurrentState(), "Stand");
    EXPECT_FALSE(move->Enabled());
    Seconds(1.0);
    EXPECT_TRUE(move->Enabled());
    EXPECT_EQ(engine.Find("StandUp"), nullptr);
}

}  // namespace
