// The small level scripts: hide and seek's places and the seeker's sight, the dog's walk, objects shown
// in turn, signals that share one sign, and the hand-washing cut of the current selection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/activities/AssignSignal.h"
#include "game/activities/CatchInRange.h"
#include "game/activities/DogWalk.h"
#include "game/activities/FindFriends.h"
#include "game/activities/NavMeshTest.h"
#include "game/activities/OneByOne.h"
#include "game/activities/WashHands.h"
#include "game/shop/PlayerTextureCustomization.h"
#include "tests/game/activities/ActivitiesTestSupport.h"

namespace {

using activitiestest::ActivityTest;

// Every hiding place made here writes to the same panel and text, so a test reads the result of
// the latest search from one spot.
class LevelScriptsTest : public ActivityTest {
protected:
    // A hiding place at `at` (x), with a friend in it or not; the shared status panel shows the result.
    game::FindFriends* HidingPlace(const std::string& name, float x, bool friendInside) {
        hr::GameObject* spot = Spot(name, {x, 0, 0});
        auto* place = spot->AddComponent<game::FindFriends>();
        place->Caught = friendInside;
        place->StatusPanel = panel;
        place->Status = status;
        if (friendInside) {
            // Named after its place, as in "BedFriend", which is how the test finds it. It is
            // created on its own rather than under the spot, and it needs the Animator because
            // being found sets "Stand" there.
            hr::GameObject* hider = engine.CreateObject(name + "Friend");
            hider->AddComponent<hr::Animator>();
            place->HidingPerson = hider;
        }
        return place;
    }
    void SetUp() override {
        ActivityTest::SetUp();
        panel = Hidden("StatusPanel");
        panel->AddComponent<hr::Animator>();
        status = engine.CreateObject("Status", panel)->AddComponent<hr::Text>();
    }

    hr::GameObject* panel = nullptr;
    hr::Text* status = nullptr;
};

// The places lie 4 units apart so that each walk searches one of them. One is empty and three hold
// a friend, which is just enough to win.
TEST_F(LevelScriptsTest, HideAndSeekRemovesEachSearchedPlaceAndTheThirdFriendWinsASecondLater) {
    // The counter is static and outlives a game, so a wrong starting value is planted here to show
    // that starting the places clears it.
    game::FindFriends::friendsCount = 7;  // left over from an earlier game
    std::vector<game::FindFriends*> places = {HidingPlace("Wardrobe", 0, false), HidingPlace("Bed", 4, true),
                                              HidingPlace("Curtain", 8, true), HidingPlace("Shed", 12, true)};
    // The places start in this step, before the first walk, so the counter is reset before
    // anything can be found.
    Steps(1);
    EXPECT_EQ(game::FindFriends::friendsCount, 0) << "a new game counts from 0";

    WalkTo({0, 0, 0});
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(status->text, "No one here! Find somewhere else");
    EXPECT_EQ(engine.Find("Wardrobe"), nullptr) << "an empty place goes too";
    EXPECT_EQ(game::FindFriends::friendsCount, 0);

    WalkTo({4, 0, 0});
    EXPECT_EQ(status->text, "You have Caught 1 friend out of 3");
    EXPECT_TRUE(engine.Find("BedFriend")->GetComponent<hr::Animator>()->GetBool("Stand"));
    EXPECT_EQ(panel->GetComponent<hr::Animator>()->CurrentState(), "StatusText");
    WalkTo({4, 0, 0});  // searching the same place again finds nothing new
    EXPECT_EQ(game::FindFriends::friendsCount, 1);
    WalkTo({8, 0, 0});
    WalkTo({12, 0, 0});
    EXPECT_EQ(status->text, "You have Caught 3 friend out of 3");
    EXPECT_NE(engine.Find("Shed"), nullptr);
    // The win comes 1 s after the third find: not yet at 0.9 s, done at 1.1 s. The last place is
    // still there when the wait begins and gone once it is over.
    Seconds(0.9);
    EXPECT_FALSE(gm->isGameFinished);
    Seconds(0.2);
    EXPECT_TRUE(gm->isGameFinished) << "the success routine runs on the controller";
    EXPECT_EQ(engine.Find("Shed"), nullptr);
}

TEST_F(LevelScriptsTest, BeingSeenLosesTheLevel) {
    hr::GameObject* sight = Spot("SeekerSight");
    sight->AddComponent<game::CatchInRange>();
    Steps(1);
    WalkInto(sight);
    // The 2 s delay lies between the checks at 1.9 s and 2.1 s. The finished flag must stay false,
    // which tells this end from a win.
    Seconds(1.9);
    EXPECT_FALSE(popups->ActiveSelf());
    Seconds(0.2);
    EXPECT_TRUE(popups->ActiveSelf()) << "the failure panel's canvas, 2 s after she was seen";
    EXPECT_FALSE(gm->isGameFinished);
}

TEST_F(LevelScriptsTest, TheDogCyclesItsWalkPlacesAdvancingBeforeEachWalk) {
    // Created dormant so that the clips and the disabled walker are in place before the dog enters
    // the scene.
    hr::GameObject* dog = engine.CreateObject("Dog", nullptr, /*dormant=*/true);
    auto* clips = dog->AddComponent<hr::Animation>();
    clips->clips = {{"idle", 1.0f, hr::WrapMode::Loop}, {"run", 0.5f, hr::WrapMode::Loop}};
    auto* walker = dog->AddComponent<game::NavMeshTest>();
    walker->SetEnabled(false);
    engine.Enter(*dog);
    hr::GameObject* kennel = Spot("Kennel");
    auto* walk = kennel->AddComponent<game::DogWalk>();
    walk->Dog = dog;
    walk->idle = "idle";
    walk->run = "run";
    std::vector<hr::GameObject*> places;
    for (int i = 0; i < 3; ++i)
        places.push_back(engine.CreateObject("Place" + std::to_string(i)));
    walk->WalkPlaces = {places[0], places[1], places[2]};
    // The kennel reacts to this tagged marker, not to the dog, so the test triggers a walk by
    // moving the marker in from far away.
    hr::GameObject* marker = Mover("DogMarker", "DogWalk", activitiestest::kAway);
    Steps(1);

    std::vector<int> visited;
    for (int visit = 0; visit < 4; ++visit) {
        marker->GetTransform().SetPosition({0, 1, 0});
        Steps(1);
        // Records the index of the chosen place. A visit that picks none of them adds nothing, so
        // the list comes out short and the comparison below fails.
        for (int i = 0; i < 3; ++i)
            if (walker->Destination.Get() == places[static_cast<std::size_t>(i)]) visited.push_back(i);
        EXPECT_TRUE(clips->IsPlaying("idle"));
        Seconds(1.9);
        EXPECT_FALSE(clips->IsPlaying("run"));
        Seconds(0.2);
        EXPECT_TRUE(clips->IsPlaying("run")) << "it runs off 2 s later";
        // The marker has to leave before the next round, otherwise setting it to the same position
        // would not be a new entry.
        marker->GetTransform().SetPosition(activitiestest::kAway);
        Steps(1);
    }
    // The index starts at 0 and moves on before it is used, so the first walk goes to place 1, and
    // after place 2 it wraps to 0.
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 0, 1}));

    // The last walk went to place 1, so simply moving on would give place 2; getting place 0 shows
    // that the bad index was replaced.
    walk->i = 9;  // a saved index out of range starts again at the first place
    marker->GetTransform().SetPosition({0, 1, 0});
    Steps(1);
    EXPECT_EQ(walker->Destination.Get(), places[0]);
    EXPECT_TRUE(hr::Log::Contains("out of range"));
}

TEST_F(LevelScriptsTest, OneByOneShowsExactlyOneEntryAtATimeAndEndsWithNone) {
    std::vector<hr::GameObject*> shown;
    for (int i = 0; i < 3; ++i)
        shown.push_back(Hidden("Slide" + std::to_string(i)));
    auto* show = engine.CreateObject("Slides")->AddComponent<game::OneByOne>();
    show->obj = {shown[0], shown[1], shown[2]};
    show->StartDelay = 0.5f;
    show->delay = 1.0f;
    // Adds up the active flags, so a result of 1 also rules out two slides overlapping.
    auto count = [&] {
        int n = 0;
        for (hr::GameObject* o : shown)
            n += o->ActiveSelf();
        return n;
    };
    Steps(1);
    Seconds(0.4);
    EXPECT_EQ(count(), 0);
    for (int i = 0; i < 3; ++i) {
        // Slides change at 0.5, 1.5, 2.5 and 3.5 s. The first wait takes the clock from 0.4 to 0.6
        // s and the later ones add 1 s, so each check falls 0.1 s after a change.
        Seconds(i == 0 ? 0.2 : 1.0);
        EXPECT_EQ(count(), 1);
        EXPECT_TRUE(shown[static_cast<std::size_t>(i)]->ActiveSelf());
    }
    Seconds(1.0);
    EXPECT_EQ(count(), 0);
}

// The whistle starts at 0 s and would end at 2 s; the flag takes the sign at 1 s and ends at 3 s.
// The checks at 2.5 s and 3.2 s fall after each of these ends.
TEST_F(LevelScriptsTest, OfTwoSignalsSharingASignTheLaterKeepsItAndTheEarlierDoesNotHideIt) {
    auto& assets = hr::AssetDatabase::Of(engine);
    hr::GameObject* sign = Hidden("Sign");
    hr::Image* picture = engine.CreateObject("Picture", sign)->AddComponent<hr::Image>();
    auto signal = [&](const std::string& name, const char* sprite) {
        // Starts hidden, because activating the object is what shows the signal, and its picture
        // and sign must be set by then.
        hr::GameObject* o = Hidden(name);
        auto* s = o->AddComponent<game::AssignSignal>();
        s->img = assets.AddSprite(sprite);
        s->SignalCanv = sign;
        return o;
    };
    hr::GameObject* whistle = signal("Whistle", "WhistleIcon");
    hr::GameObject* flag = signal("Flag", "FlagIcon");
    whistle->SetActive(true);
    Seconds(1.0);
    EXPECT_TRUE(sign->ActiveSelf());
    EXPECT_EQ(picture->sprite->name, "WhistleIcon");
    flag->SetActive(true);
    Seconds(1.5);  // the whistle's 2 s are over
    EXPECT_TRUE(sign->ActiveSelf()) << "the flag keeps the sign";
    EXPECT_EQ(picture->sprite->name, "FlagIcon");
    EXPECT_TRUE(whistle->ActiveSelf());
    Seconds(0.7);
    EXPECT_FALSE(sign->ActiveSelf());
    EXPECT_FALSE(flag->ActiveSelf());

    // The whistle was left active above, so it has to be switched off first for switching it on to
    // count as a new activation.
    whistle->SetActive(false);
    whistle->SetActive(true);  // each activation shows it again
    Seconds(0.2);
    EXPECT_TRUE(sign->ActiveSelf());
}

TEST_F(LevelScriptsTest, TheHandWashShowsTheFigureOfTheGaragesCurrentSelection) {
    hr::GameObject* basin = Spot("Basin");
    engine.CreateObject("Marker", basin);
    auto* wash = basin->AddComponent<game::WashHands>();
    std::vector<hr::GameObject*> figures = {Hidden("Figure0"), Hidden("Figure1")};
    for (hr::GameObject* figure : figures)
        wash->HandwashPlayer.push_back(figure);
    hr::GameObject* cut = Hidden("CutCamera");
    hr::GameObject* next = Hidden("Next");
    wash->CutCamera = cut;
    wash->Next = next;
    // Static, so it is set before the scripts start and put back to 0 at the end for the tests
    // that follow. The value 1 differs from that default, so always showing the first figure would
    // fail.
    game::PlayerTextureCustomization::ID = 1;
    Steps(1);
    WalkInto(basin);
    Seconds(1.1);
    EXPECT_TRUE(figures[1]->ActiveSelf()) << "the shown entry of the garage is the current selection";
    EXPECT_FALSE(figures[0]->ActiveSelf());
    EXPECT_TRUE(cut->ActiveSelf());
    // 5.1 s after walking in, the figure is hidden again, the next object is on and the basin has
    // been removed.
    Seconds(4.0);
    EXPECT_FALSE(figures[1]->ActiveSelf());
    EXPECT_TRUE(next->ActiveSelf()) << "and the washer is gone";
    EXPECT_EQ(engine.Find("Basin"), nullptr);
    game::PlayerTextureCustomization::ID = 0;
}

}  // namespace
