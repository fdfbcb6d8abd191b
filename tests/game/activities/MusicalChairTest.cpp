// Musical chairs: the music bar and the sit button, the seat each walker picks, the race for a seat,
// the elimination at the next round with the round's chairs replaced, and the last round's win.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/nav/NavMeshAgent.h"
#include "game/activities/GetChair.h"
#include "game/activities/Instantiate_OBJ.h"
#include "game/activities/MusicalChair.h"
#include "game/activities/NavMeshTest.h"
#include "game/activities/PlayingMember.h"
#include "tests/game/level/LevelTestSupport.h"

using game::GetChair;
using game::Instantiate_OBJ;
using game::MusicalChair;
using game::NavMeshTest;
using game::PlayingMember;

namespace {

// A 30 x 30 m floor and a game whose bar fills in 2 s a round; walkers stand still until sent to a
// seat. Each round has a chair set with one placeholder; seats are added per test.
class MusicalChairTest : public leveltest::LevelSceneTest {
protected:
    // The scene is prepared before Floor and Build run, since both put objects into it.
    void SetUp() override {
        LevelSceneTest::SetUp();
        Floor(30);
        Build();
    }
    // The game with its bar, button, circuit, chair sets and the player's walker, not yet started.
    void Build() {
        // The root starts inactive, so the game does not begin while its lists are still being
        // filled. A test adds its walkers and seats first and then activates the root; that
        // activation starts the clock the timings below are measured from.
        root = Object("MusicalChairs", false);
        game = root->AddComponent<MusicalChair>();
        game->speed = {2, 2, 2};
        game->MusicalBar = engine.CreateObject("MusicalBar", root);
        game->fill = engine.CreateObject("Fill", game->MusicalBar.Get())->AddComponent<hr::Image>();
        game->SitButton = Button("SitButton", root);
        game->Destinations = engine.CreateObject("Circuit", root);
        chair = Object("ChairTemplate", false);
        for (int r = 0; r < MusicalChair::kRounds; ++r) {
            hr::GameObject* set = engine.CreateObject("Chairs" + std::to_string(r), root);
            hr::GameObject* placeholder = engine.CreateObject("Placeholder", set);
            // The x position carries the round number: round 0 stands at 10, round 1 at 11 and
            // round 2 at 12. The elimination test relies on this to recognise the chair of round 1
            // at (11, 0, 10).
            placeholder->GetTransform().SetPosition({10.0f + static_cast<float>(r), 0, 10});
            // The three placeholders share one hidden template, and each keeps its own copy in
            // NewObj.
            placeholder->AddComponent<Instantiate_OBJ>()->Obj = chair;
            set->SetActive(r == 0);
            game->SpawnedChairs.push_back(set);
            // The second list, sittingPos, starts empty and is filled by Seat, so a test that adds
            // no seat to a round leaves that round with nothing to sit on.
            game->MCR.push_back({{placeholder}, {}});
        }
        me = Walker("Me", {3, 0, -3}, true);
        game->MainPlayer = me;
    }
    // The game must already exist, because the member keeps a pointer to it and pupils are added
    // to its Players list. The agent, the walker and the member are all switched off here, so a
    // test that finds one of them enabled knows that the game did it.
    hr::GameObject* Walker(const std::string& name, glm::vec3 at, bool player = false) {
        hr::GameObject* o = engine.CreateObject(name, root);
        o->SetTag(player ? "Player" : "OtherPlayers");
        o->GetTransform().SetPosition(at);
        o->AddComponent<hr::Animator>();
        o->AddComponent<hr::SphereCollider>()->radius = 0.3f;
        // A kinematic body with a collider lets the seat's trigger notice the walker while the
        // agent, not physics, moves it.
        o->AddComponent<hr::Rigidbody>()->isKinematic = true;
        auto* agent = o->AddComponent<hr::NavMeshAgent>();
        agent->speed = 4.0f;
        agent->SetEnabled(false);
        auto* walker = o->AddComponent<NavMeshTest>();
        walker->StoppingDistance = 0.3f;
        // With KeepGoing set a walker does not switch itself off on arrival, so when Walking turns
        // false in these tests it was stopped from outside or by taking a seat.
        walker->KeepGoing = true;
        walker->SetEnabled(false);
        auto* member = o->AddComponent<PlayingMember>();
        member->MC = game;
        member->Player = player;
        member->SetEnabled(false);
        // The player stays out of Players and is handed over through MainPlayer instead, which
        // keeps her apart from the pupils who choose a seat by themselves.
        if (!player) game->Players.push_back(o);
        return o;
    }
    // Seats are numbered by the order of these calls within a round, and that index is what
    // PlayingMember::val is compared with. The round must have an entry in MCR. A seat starts
    // hidden, so showing it is visible as a change, and its half turn lets a test tell a copied
    // rotation from the default one.
    hr::GameObject* Seat(int round, glm::vec3 at) {
        hr::GameObject* o = engine.CreateObject("Seat", root);
        o->GetTransform().SetPosition(at);
        o->GetTransform().SetEulerAngles({0, 180, 0});
        auto* box = o->AddComponent<hr::BoxCollider>();
        box->size = {1, 2, 1};
        box->isTrigger = true;
        o->AddComponent<GetChair>();
        o->SetActive(false);
        game->MCR[static_cast<std::size_t>(round)].sittingPos.push_back(o);
        return o;
    }
    // Starts the game and runs until the music has stopped.
    void UntilTheMusicStops() {
        root->SetActive(true);
        // The extra 0.05 s carries the run just past the 2 s bar. A failed assertion below leaves
        // only this helper and not the calling test, so the caller's next lines still run.
        Seconds(2.05);
        ASSERT_TRUE(game->stop);
    }
    static bool Sitting(hr::GameObject* walker) {
        return walker->GetComponent<hr::Animator>()->IsName("Sit") &&
               walker->GetComponent<PlayingMember>()->inn;
    }
    // This reads whether the component is switched on, not whether the walker is moving.
    static bool Walking(hr::GameObject* walker) { return walker->GetComponent<NavMeshTest>()->Enabled(); }

    hr::GameObject* root = nullptr;
    MusicalChair* game = nullptr;
    hr::GameObject* chair = nullptr;
    hr::GameObject* me = nullptr;
};

TEST_F(MusicalChairTest, WalkersSetOffAfterASecondAndTheSitButtonShowsWhenTheBarIsFull) {
    // A bar of 8 s keeps the one-second start delay well apart from the moment the music stops.
    game->speed = {8, 8, 8};
    hr::GameObject* pupil = Walker("Pupil", {-3, 0, 0});
    root->SetActive(true);
    Seconds(0.95);
    EXPECT_FALSE(Walking(pupil));
    Seconds(0.1);
    EXPECT_TRUE(Walking(pupil) && Walking(me));
    EXPECT_TRUE(pupil->GetComponent<hr::NavMeshAgent>()->Enabled());
    Seconds(6.8);  // 7.9 s
    EXPECT_FALSE(Active(game->SitButton));
    // The expected fill is 7.9 / 8 = 0.9875. The tolerance of 0.01 equals 0.08 s of music, enough
    // to absorb the frame steps.
    EXPECT_NEAR(game->fill->FillAmount(), 7.9f / 8.0f, 0.01f);
    Seconds(0.15);  // 8.05 s
    EXPECT_TRUE(Active(game->SitButton));
    EXPECT_FALSE(Active(game->MusicalBar));
    EXPECT_EQ(game->fill->FillAmount(), 0.0f);
    EXPECT_FALSE(Walking(pupil) || Walking(me));
    EXPECT_FALSE(pupil->GetComponent<hr::Animator>()->GetBool("walk"));
    // Stopped, the bar no longer fills.
    Seconds(1);
    EXPECT_EQ(game->fill->FillAmount(), 0.0f);
}

TEST_F(MusicalChairTest, ThePlayerPicksTheNearestSeatWithinTenMetresAndShowsOnlyThatOne) {
    struct Case {
        std::vector<float> distances;  // seats straight ahead of her, in list order
        int chosen;                    // -1: none in reach
    };
    // The first case has two seats at 2 m and expects index 1, so the earlier one wins a tie and
    // neither the 3 m nor the 11 m seat matters. The second shows that the limit is exclusive: a
    // seat at exactly 10 m is not taken. The third has a single seat just inside the limit.
    for (const Case& c : {Case{{3, 2, 2, 11}, 1}, Case{{10, 12}, -1}, Case{{9.5f}, 0}}) {
        SCOPED_TRACE(testing::Message() << "first distance " << c.distances[0]);
        // Each case needs a fresh game. The seats are children of the root and go with it, while
        // the template stands alone and is destroyed separately. The step lets the engine deal
        // with the destruction before Build points root, game, chair and me at new objects;
        // pointers taken in an earlier case must not be used again.
        engine.Destroy(root);
        engine.Destroy(chair);
        Steps(1);
        Build();
        std::vector<hr::GameObject*> seats;
        for (float d : c.distances)
            seats.push_back(Seat(0, me->GetTransform().Position() + glm::vec3(d, 0, 0)));
        UntilTheMusicStops();
        game->FindSeat();
        auto* member = me->GetComponent<PlayingMember>();
        // When no seat is near enough, NearestChair still holds the 10 m limit.
        EXPECT_NEAR(member->NearestChair,
                    c.chosen < 0 ? 10.0f : c.distances[static_cast<std::size_t>(c.chosen)], 1e-3);
        for (std::size_t i = 0; i < seats.size(); ++i)
            EXPECT_EQ(Active(seats[i]), static_cast<int>(i) == c.chosen) << "seat " << i;
        EXPECT_EQ(Walking(me), c.chosen >= 0);
        if (c.chosen >= 0) {
            EXPECT_EQ(member->val, c.chosen);
            EXPECT_EQ(me->GetComponent<NavMeshTest>()->Destination.Get(),
                      seats[static_cast<std::size_t>(c.chosen)]);
        }
        EXPECT_FALSE(Active(game->SitButton));
        EXPECT_FALSE(Active(game->Destinations));
    }
}

// Both pupils have the contested seat as their nearest, at 2 m and 5 m, while the player's seat is
// about 6.7 m and 8.5 m from them. At 4 m/s those walks take roughly 0.5 s and 1.25 s, so the
// winner is clear and both are over before the check 3.55 s after the press.
TEST_F(MusicalChairTest, TheFirstPupilToASeatSitsAndTheOtherIsOutAtTheNextRound) {
    hr::GameObject* mine = Seat(0, {3, 0, -1});
    hr::GameObject* contested = Seat(0, {-3, 0, 0});
    hr::GameObject* nearer = Walker("Near", {-3, 0, 2});
    hr::GameObject* farther = Walker("Far", {-3, 0, 5});
    UntilTheMusicStops();
    // The chair copy has to exist now; otherwise finding NewObj null after the round change would
    // prove nothing.
    ASSERT_NE(game->MCR[0].ChairInst[0]->GetComponent<Instantiate_OBJ>()->NewObj.Get(), nullptr);
    game->FindSeat();
    Seconds(1.45);
    EXPECT_FALSE(Walking(nearer)) << "pupils pick 1.5 s after the press";
    EXPECT_TRUE(Sitting(me));
    Seconds(0.1);
    EXPECT_TRUE(Active(contested) && Active(mine)) << "a pupil shows every seat";
    EXPECT_EQ(nearer->GetComponent<NavMeshTest>()->Destination.Get(), contested);
    EXPECT_EQ(farther->GetComponent<NavMeshTest>()->Destination.Get(), contested);
    EXPECT_EQ(nearer->Tag(), "OtherPlayers");
    Seconds(2);  // 3.55 s after the press
    EXPECT_TRUE(Sitting(nearer));
    EXPECT_EQ(nearer->GetTransform().Position(), contested->GetTransform().Position());
    EXPECT_NEAR(nearer->GetTransform().EulerAngles().y, 180.0f, 1e-3);
    EXPECT_EQ(contested->GetComponent<GetChair>()->temp.Get(), nearer);
    EXPECT_FALSE(Sitting(farther));
    EXPECT_LT(glm::distance(farther->GetTransform().Position(), contested->GetTransform().Position()), 1.0f)
        << "it stopped beside the taken seat";

    Seconds(1.4);  // 4.95 s
    EXPECT_TRUE(farther->ActiveSelf());
    EXPECT_EQ(game->round, 0);
    Seconds(0.1);  // 5.05 s: the next round
    EXPECT_FALSE(farther->ActiveSelf());
    EXPECT_TRUE(nearer->ActiveSelf());
    // Having won a seat counts for one round: the flag that kept this pupil in is cleared again.
    EXPECT_FALSE(nearer->GetComponent<PlayingMember>()->inn);
    EXPECT_TRUE(nearer->GetComponent<hr::Animator>()->IsName("Idle"));
    EXPECT_TRUE(me->GetComponent<hr::Animator>()->IsName("Idle"));
    EXPECT_TRUE(Walking(nearer) && Walking(me));
    EXPECT_EQ(game->round, 1);
    EXPECT_FALSE(game->stop);
    EXPECT_TRUE(Active(game->MusicalBar) && Active(game->Destinations));
    EXPECT_FALSE(Active(game->SpawnedChairs[0]));
    EXPECT_TRUE(Active(game->SpawnedChairs[1]));
    EXPECT_EQ(game->MCR[0].ChairInst[0]->GetComponent<Instantiate_OBJ>()->NewObj.Get(), nullptr);
    hr::GameObject* next = game->MCR[1].ChairInst[0]->GetComponent<Instantiate_OBJ>()->NewObj.Get();
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->ActiveInHierarchy());
    EXPECT_EQ(next->GetTransform().Position(), glm::vec3(11, 0, 10));
    EXPECT_FALSE(chair->ActiveSelf()) << "the template stays hidden";
}

TEST_F(MusicalChairTest, TheLastRoundsSitButtonWinsAtOnceAndPutsNobodyOut) {
    Seat(2, {3, 0, -1});
    hr::GameObject* pupil = Walker("Pupil", {-3, 0, 2});
    root->SetActive(true);
    // The first step lets the game start as round 0, and only then is the round forced to 2, the
    // last index of three. Waiting for two real rounds would take much longer.
    Steps(1);
    game->round = 2;
    Seconds(2.05);
    ASSERT_TRUE(Active(game->SitButton));
    EXPECT_EQ(completions, 0);
    game->FindSeat();
    // No frame runs between the press and this check, so the win must come from within FindSeat.
    EXPECT_EQ(completions, 1);
    // Six seconds go beyond the 5 s after which an earlier round would change, so a wrongly
    // scheduled elimination would show up here.
    Seconds(6);
    EXPECT_TRUE(pupil->ActiveSelf());
    EXPECT_FALSE(pupil->GetComponent<PlayingMember>()->Enabled()) << "pupils do not look for a seat";
    EXPECT_EQ(game->round, 2);
    EXPECT_TRUE(gm->isGameFinished);
}

}  // namespace

// Lists shorter than the three rounds are reported where they are used; the game goes on with what it has.
TEST_F(MusicalChairTest, RoundsMissingFromItsListsAreReportedAndTheMusicStopsAtOnce) {
    // Shortening speed and MCR but leaving SpawnedChairs alone gives the counts 1, 3 and 1 quoted
    // in the expected message.
    game->speed = {2};
    game->MCR.resize(1);
    hr::GameObject* pupil = Walker("Pupil", {-3, 0, 2});
    // This seat is 2 m from the player but belongs to round 0. That she stays put in round 1 shows
    // the game does not fall back on another round's seats.
    Seat(0, {3, 0, -1});
    root->SetActive(true);
    Steps(1);
    game->round = 1;
    Steps(1);
    EXPECT_TRUE(game->stop) << "no speed for the round: the music stops at once";
    game->FindSeat();
    Seconds(6);
    EXPECT_FALSE(Walking(me));
    EXPECT_EQ(game->round, 2);
    EXPECT_FALSE(pupil->ActiveSelf()) << "with no chair to find it is out";
    // The errors are joined into one string so that each message can be looked for without fixing
    // their order, and so that a failure prints them all.
    std::string errors;
    for (const hr::LogEntry& e : hr::Log::Entries())
        if (e.level == hr::LogLevel::Error) errors += e.text + "\n";
    EXPECT_NE(errors.find("needs 3 entries in speed, SpawnedChairs and MCR (it has 1, 3 and 1)"),
              std::string::npos)
        << errors;
    EXPECT_NE(errors.find("no positive speed for round 1"), std::string::npos) << errors;
    EXPECT_NE(errors.find("no chairs for round 1"), std::string::npos) << errors;
}
