// The penalty game: the kick's wind-up, flight and reset with its cameras, goals counted once per
// kick (after a save too), the fifth goal winning, the spin of each kick, and the kicking zone that
// shows the controls and whom to pass to.
#include <gtest/gtest.h>

#include <string>

#include <glm/glm.hpp>

#include "engine/physics/Collision.h"
#include "game/activities/FootBall.h"
#include "game/activities/PlayGame.h"
#include "tests/game/level/LevelTestSupport.h"

using game::FootBall;
using game::PlayGame;

namespace {

// A floor, a goal wall 4 m to the left of the kicking spot with a keeper in front of it, the three
// cameras, the banners and the kick controls; the ball rests on its spot.
class FootBallTest : public leveltest::LevelSceneTest {
protected:
    void SetUp() override {
        LevelSceneTest::SetUp();
        Floor(40);
        goal = engine.CreateObject("Net");
        goal->SetTag("Goal");
        goal->GetTransform().SetPosition({-4, 1, 0});
        goal->AddComponent<hr::BoxCollider>()->size = {0.2f, 2, 6};
        keeper = engine.CreateObject("Keeper");
        keeper->AddComponent<hr::Animator>();
        hr::GameObject* body = engine.CreateObject("Body", keeper);
        body->SetTag("Defended");
        body->AddComponent<hr::Animator>();
        spot = Object("Spot");
        spot->GetTransform().SetPosition({0, 0.2f, 0});

        hr::GameObject* o = engine.CreateObject("Ball");
        o->SetTag("FootBall");
        o->GetTransform().SetPosition(spot->GetTransform().Position());
        o->AddComponent<hr::SphereCollider>()->radius = 0.2f;
        auto* rb = o->AddComponent<hr::Rigidbody>();
        rb->isKinematic = true;
        rb->mass = 6.0f;
        ball = o->AddComponent<FootBall>();
        ball->kick = "Kick";
        ball->Daughter = Object("Daughter");
        ball->Daughter->GetTransform().SetPosition({-4, 0.2f, 3});
        ball->Son = Object("Son");
        ball->Son->GetTransform().SetPosition({-4, 0.2f, -3});
        ball->KickControls = Object("KickControls");
        for (const char* name : {"NormalView", "KickView", "FlightView"})
            ball->Cameras.push_back(Object(name, ball->Cameras.empty()));
        ball->Ins = Object("Instruction")->AddComponent<hr::Text>();
        ball->Win = Object("GoalBanner", false);
        ball->Defended = Object("SavedBanner", false);
        ball->Keeper = keeper;
        ball->FootballPosition = spot;
        Steps(1);
    }
    hr::Rigidbody& Body() const { return *ball->GetComponent<hr::Rigidbody>(); }
    glm::vec3 BallAt() const { return ball->GetTransform().Position(); }
    std::string Ins() const { return ball->Ins->text; }
    // What the ball reports when it touches an object with `tag`.
    void Touch(const std::string& tag) {
        hr::GameObject* other = Object("Touched");
        other->SetTag(tag);
        hr::Collision collision;
        collision.gameObject = other;
        ball->OnCollisionEnter(collision);
    }
    bool Camera(int i) const { return ball->Cameras[static_cast<std::size_t>(i)]->ActiveSelf(); }

    hr::GameObject* goal = nullptr;
    hr::GameObject* keeper = nullptr;
    hr::GameObject* spot = nullptr;
    FootBall* ball = nullptr;
};

TEST_F(FootBallTest, OpensWithFiveGoalsRemainingAndTheKickerOnRootMotion) {
    EXPECT_EQ(Ins(), "5 Goals Remaining");
    EXPECT_EQ(ball->count, 5);
    EXPECT_EQ(ball->TotalChances, 8);
    EXPECT_EQ(ball->Player.Get(), player);
    EXPECT_TRUE(player->GetComponent<hr::Animator>()->applyRootMotion);
}

TEST_F(FootBallTest, AKickWindsUpFliesIntoTheGoalAndResetsForTheNextWithTheGoalsStillNeeded) {
    ball->FatherToDaughter();
    EXPECT_TRUE(ball->hit);
    EXPECT_FALSE(Body().isKinematic);
    EXPECT_FALSE(ball->KickControls->ActiveSelf());
    EXPECT_TRUE(!Camera(0) && Camera(1) && !Camera(2));
    EXPECT_TRUE(player->GetComponent<hr::Animator>()->IsName("Kick"));
    Seconds(1.35);
    EXPECT_LT(glm::distance(BallAt(), spot->GetTransform().Position()), 0.05f) << "still at the foot";
    Seconds(0.1);  // 1.45 s: the ball is off
    EXPECT_TRUE(keeper->Child(0)->GetComponent<hr::Animator>()->IsName("KeeperTake"));
    EXPECT_FALSE(keeper->GetComponent<hr::Animator>()->Enabled());
    EXPECT_TRUE(!Camera(1) && Camera(2));
    EXPECT_LT(BallAt().x, -0.05f);
    EXPECT_GT(BallAt().z, 0.0f) << "towards the daughter";
    Seconds(1);
    EXPECT_EQ(ball->count, 4) << "the ball reached the net";
    EXPECT_FALSE(ball->hit);
    EXPECT_TRUE(ball->Win->ActiveSelf());
    EXPECT_EQ(Ins(), "5 Goals Remaining") << "shown again only at the reset";
    Seconds(3);  // 5.45 s: the banners go, the fade starts
    EXPECT_FALSE(ball->Win->ActiveSelf());
    EXPECT_TRUE(Camera(2));
    Seconds(1);  // 6.45 s: reset
    EXPECT_TRUE(Camera(0) && !Camera(2));
    EXPECT_TRUE(ball->KickControls->ActiveSelf());
    EXPECT_TRUE(Body().isKinematic);
    EXPECT_EQ(BallAt(), spot->GetTransform().Position());
    EXPECT_TRUE(keeper->GetComponent<hr::Animator>()->Enabled());
    hr::GameObject* body = keeper->Child(0);
    EXPECT_TRUE(body->GetComponent<hr::Animator>()->IsName("Idle"));
    EXPECT_EQ(body->GetTransform().LocalPosition(), glm::vec3(0));
    EXPECT_NEAR(body->GetTransform().EulerAngles().y, 90.0f, 1e-3);
    EXPECT_EQ(Ins(), "4 Goals Remaining");
    // The son's kick drifts the other way.
    ball->FatherToSon();
    Seconds(1.45);
    EXPECT_LT(BallAt().z, 0.0f);
}

TEST_F(FootBallTest, AKickScoresOnceHoweverOftenTheBallTouchesTheGoalAndAfterASave) {
    ball->FatherToSon();
    Touch("Defended");
    EXPECT_TRUE(ball->Defended->ActiveSelf());
    EXPECT_FALSE(ball->Win->ActiveSelf());
    Touch("Goal");
    EXPECT_FALSE(ball->Defended->ActiveSelf());
    EXPECT_TRUE(ball->Win->ActiveSelf());
    Touch("Goal");
    EXPECT_EQ(ball->count, 4);
    Touch("Untagged");
    EXPECT_EQ(ball->count, 4);
    EXPECT_FALSE(gm->isGameFinished) << "no chance is used up, nothing is lost";
}

TEST_F(FootBallTest, TheFifthGoalWinsTheLevelAndNoResetFollows) {
    ball->count = 1;
    ball->FatherToDaughter();
    Seconds(1.45);
    Touch("Goal");
    EXPECT_EQ(ball->count, 0);
    EXPECT_TRUE(gm->isGameFinished) << "the success routine runs";
    Seconds(6);
    EXPECT_TRUE(Camera(2));
    EXPECT_FALSE(ball->KickControls->ActiveSelf());
    EXPECT_FALSE(Body().isKinematic);
}

TEST_F(FootBallTest, KicksTowardsTheSonSpinAHundredTimesLessThanTowardsTheDaughter) {
    // A heavy, floating ball, so neither spin meets the physics' limit and nothing rubs it off.
    Body().mass = 1000.0f;
    Body().useGravity = false;
    Body().angularDrag = 0.0f;
    ball->FatherToDaughter();
    Seconds(1.45);
    const float daughter = glm::length(Body().AngularVelocity());
    Seconds(5.1);  // back on the spot
    ball->FatherToSon();
    Seconds(1.45);
    const float son = glm::length(Body().AngularVelocity());
    ASSERT_GT(son, 0.0f);
    EXPECT_NEAR(daughter / son, 100.0f, 1.0f);
}

// The kicking zone at the spot, with the player and the ball moved in and out of it.
class PlayGameTest : public FootBallTest {
protected:
    void SetUp() override {
        FootBallTest::SetUp();
        hr::GameObject* zone = Zone("KickZone", {0, 0, 0});
        zone->GetComponent<hr::BoxCollider>()->size = {3, 3, 3};
        kickZone = zone->AddComponent<PlayGame>();
        kickZone->Controls = Object("Controls", false);
        kickZone->ft = ball;
        kicker = Mover("Kicker", "Player", {6, 0, 0});
        gm->player = kicker;
        camera->SetActive(true);
        hud->SetActive(true);
        Steps(1);
    }
    PlayGame* kickZone = nullptr;
    hr::GameObject* kicker = nullptr;
};

TEST_F(PlayGameTest, ControlsShowOnlyWithBallAndPlayerInsideAndTheInstructionNamesWhomToPassTo) {
    EXPECT_FALSE(kickZone->Controls->ActiveSelf());
    EXPECT_TRUE(kickZone->ballIn);
    EXPECT_FALSE(kickZone->playerIn);
    EXPECT_TRUE(camera->ActiveSelf());
    EXPECT_EQ(Ins(), "5 Goals Remaining");
    MoveTo(kicker, {1, 0, 0});
    Steps(1);
    EXPECT_TRUE(kickZone->Controls->ActiveSelf());
    EXPECT_FALSE(camera->ActiveSelf()) << "the game's own view takes over";
    EXPECT_FALSE(hud->ActiveSelf());
    for (auto [goals, text] :
         {std::pair{5, "Daughter"}, {4, "Son"}, {3, "Daughter"}, {2, "Son"}, {1, "Son"}, {0, "Daughter"}}) {
        ball->count = goals;
        Steps(1);
        EXPECT_EQ(Ins(), std::string("Pass the Ball to Your ") + text) << goals << " goals still needed";
    }
    MoveTo(kicker, {6, 0, 0});
    Steps(1);
    EXPECT_FALSE(kickZone->playerIn);
    EXPECT_FALSE(kickZone->Controls->ActiveSelf());
    // The ball kicked away takes the controls too.
    MoveTo(kicker, {1, 0, 0});
    ball->GetTransform().SetPosition({-8, 0.2f, 0});
    Steps(2);
    EXPECT_FALSE(kickZone->ballIn);
    EXPECT_FALSE(kickZone->Controls->ActiveSelf());
}

}  // namespace
