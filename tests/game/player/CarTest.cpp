// Getting into the car, driving to an exit zone and getting out; the car-in button; traffic cars.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/hud/IndicatorTarget.h"
#include "engine/hud/MinimapDisplay.h"
#include "engine/vehicle/AiCarController.h"
#include "engine/vehicle/DrivingControls.h"
#include "engine/vehicle/VehicleController.h"
#include "game/frontend/OnBoardingManager.h"
#include "game/player/CarAI.h"
#include "game/player/CarEnter.h"
#include "game/player/CarExit.h"
#include "game/player/CarPlayer.h"
#include "tests/game/level/LevelTestSupport.h"

using game::CarPlayer;

namespace {

// Builds a parked car with a door volume, a seated driver figure, a place to get out and the
// driving controls, all wired to the level's controller. The tests then walk the teacher to the
// door, tap the button and watch the hand-over that follows within the fade.
class CarTest : public leveltest::LevelSceneTest {
protected:
    void SetUp() override {
        LevelSceneTest::SetUp();
        player->SetTag("Player");
        player->GetTransform().SetPosition({-10, 0, 0});
        player->AddComponent<hr::SphereCollider>()->radius = 0.4f;
        player->AddComponent<hr::Rigidbody>()->isKinematic = true;

        carObject = engine.CreateObject("Car");
        carObject->GetTransform().SetPosition({0, 0, 20});
        carObject->AddComponent<hr::BoxCollider>()->size = {1.8f, 1.4f, 4.4f};
        body = carObject->AddComponent<hr::Rigidbody>();
        // Parked means kinematic, without gravity and with the vehicle controller off. Getting in
        // has to undo the first and the last of these before the car can drive.
        body->isKinematic = true;
        body->useGravity = false;
        carObject->AddComponent<hr::VehicleController>()->SetEnabled(false);
        car = carObject->AddComponent<CarPlayer>();
        gm->car = carObject;
        door = engine.CreateObject("Door", carObject);
        // The door is a child of the car, so its volume lies at (-2, 0, 20) in the world and moves
        // with the car.
        door->GetTransform().SetLocalPosition({-2, 0, 0});
        auto* volume = door->AddComponent<hr::BoxCollider>();
        volume->size = {2, 2, 2};
        volume->isTrigger = true;
        door->AddComponent<game::CarEnter>();
        driver = engine.CreateObject("Driver", carObject);
        driver->AddComponent<hr::IndicatorTarget>();
        out = engine.CreateObject("Out");
        out->GetTransform().SetPosition({5, 0, 5});
        car->SitPlayer = driver;
        car->OutPosition = out;
        car->temp = Object("Temp", false);

        gm->carCamera = Object("CarCamera", false);
        carControls = Object("CarControls", false);
        gm->CarGUI.push_back(carControls);
        gm->TorqCanvas = carControls->AddComponent<hr::DrivingControls>();
        gm->TorqCanvas->SetEnabled(false);
        gm->Map = Object("Map", false);
        map = gm->Map->AddComponent<hr::MinimapDisplay>();
        gm->CarInButton = Button("CarInButton", engine.CreateObject("Hud2"));

        destination = Object("Destination", false);
        shown = Object("Shown", false);
        hidden = Object("Hidden");
        // The destination is switched on and the hidden list off when she gets in, while the shown
        // list is checked after she gets out.
        CarPlayer::Level level{destination, {shown}, {hidden}};
        // An empty record fills index 0, so the real one is at index 1 and matches the current
        // level set below. Reading the wrong index would leave the destination off.
        car->modes = {{"Home", {{}, level}}};
        gm->currentModeIndex = 0;
        gm->currentLevelIndex = 1;
        // Runs one frame with everything wired and the teacher away from the door, so her later
        // move counts as an entry.
        Steps(1);
    }

    // Walks the teacher to the door, taps the car-in button and waits out the fade.
    void GetIn() {
        // One second is 20 frames, and the hand-over happens on the twentieth, so the car is hers
        // when this returns. A refused tap fails the test but leaves only this helper.
        MoveTo(player, door->GetTransform().Position());
        ASSERT_TRUE(Tap(gm->CarInButton));
        Seconds(1.0);
    }

    hr::GameObject* carObject = nullptr;
    hr::Rigidbody* body = nullptr;
    CarPlayer* car = nullptr;
    hr::GameObject* door = nullptr;
    hr::GameObject* driver = nullptr;
    hr::GameObject* out = nullptr;
    hr::GameObject* carControls = nullptr;
    hr::MinimapDisplay* map = nullptr;
    hr::GameObject* destination = nullptr;
    hr::GameObject* shown = nullptr;
    hr::GameObject* hidden = nullptr;
};

// Coming to the door shows the button and adds one click handler; leaving hides the button and
// removes the handler. Without the removal every return would add another, and one tap would board
// several times.
TEST_F(CarTest, TheCarInButtonIsOfferedOnlyWhileThePlayerStandsAtTheDoor) {
    EXPECT_FALSE(Active(gm->CarInButton));
    MoveTo(player, door->GetTransform().Position());
    EXPECT_TRUE(Active(gm->CarInButton));
    MoveTo(player, {-10, 0, 0});
    MoveTo(player, door->GetTransform().Position());
    auto& onClick = gm->CarInButton->GetComponent<hr::Button>()->onClick;
    EXPECT_EQ(onClick.RuntimeListenerCount(), 1u) << "one handler however often she comes back";

    MoveTo(player, {-10, 0, 0});
    EXPECT_FALSE(Active(gm->CarInButton));
    EXPECT_EQ(onClick.RuntimeListenerCount(), 0u);
    EXPECT_FALSE(Tap(gm->CarInButton)) << "a tap where it was does nothing";
    // Longer than the one second a boarding takes, so a hand-over started by mistake would show by
    // now.
    Seconds(1.5);
    EXPECT_TRUE(player->ActiveSelf());
    EXPECT_FALSE(carObject->CompareTag("Player"));
}

// Boarding has two stages. The tap at once hides the walking controls, shows the map and starts
// the fade; cameras, bodies, tags and level objects change together one second later, when the
// screen is dark.
TEST_F(CarTest, GettingInHandsTheCarToThePlayerAtTheDarkestOfTheFade) {
    MoveTo(player, door->GetTransform().Position());
    ASSERT_TRUE(Tap(gm->CarInButton));
    EXPECT_FALSE(hud->ActiveSelf());
    EXPECT_FALSE(joystick->ActiveSelf());
    EXPECT_TRUE(gm->Map->ActiveSelf());
    EXPECT_FALSE(driver->GetComponent<hr::IndicatorTarget>()->Enabled());
    EXPECT_TRUE(fader->GetGameObject().ActiveSelf()) << "the fade runs";
    // Nineteen frames, one short of the hand-over, so the next single step marks the exact frame
    // of the change.
    Seconds(0.95);
    EXPECT_TRUE(player->ActiveSelf()) << "nothing changes before the screen is dark";

    Steps(1);
    EXPECT_TRUE(gm->carCamera->ActiveSelf());
    EXPECT_FALSE(camera->ActiveSelf());
    EXPECT_FALSE(player->ActiveSelf());
    EXPECT_EQ(map->target.Get(), carObject);
    EXPECT_TRUE(carObject->CompareTag("Player"));
    EXPECT_TRUE(carObject->GetComponent<hr::VehicleController>()->Enabled());
    EXPECT_FALSE(body->isKinematic);
    // Low drag for driving; an exit zone raises it to 5 to bring the car to a halt.
    EXPECT_FLOAT_EQ(body->drag, 0.05f);
    EXPECT_TRUE(carControls->ActiveSelf());
    EXPECT_TRUE(gm->TorqCanvas->Enabled());
    EXPECT_TRUE(destination->ActiveSelf());
    EXPECT_FALSE(hidden->ActiveSelf());
    EXPECT_FALSE(driver->ActiveSelf());
    EXPECT_FALSE(Active(gm->CarInButton));
    EXPECT_TRUE(car->temp->ActiveSelf());
}

// The saved key decides: it is missing before the first drive and holds 1 afterwards, so the
// second boarding finds it and leaves the walkthrough alone.
TEST_F(CarTest, OnlyTheFirstDriveAfterInstallStartsTheWalkthrough) {
    auto* walkthrough = carControls->AddComponent<game::OnBoardingManager>();
    walkthrough->fade = Object("Dim", false)->AddComponent<hr::Image>();
    game::TutorialObjects gas;
    gas.interactionButton = Button("Gas", carControls)->GetComponent<hr::Button>();
    walkthrough->tutorialPhases = {gas};
    EXPECT_FALSE(engine.Store().HasKey("Gas"));
    GetIn();
    EXPECT_EQ(engine.Store().GetInt("Gas"), 1);
    EXPECT_TRUE(walkthrough->fade->GetGameObject().ActiveSelf()) << "the walkthrough runs";
    EXPECT_EQ(walkthrough->currentButton.Get(), gas.interactionButton.Get());

    walkthrough->Stop();
    // No exit zone is used here, so the teacher and the driver figure are switched back on by
    // hand. Without her active at the door the button would not be offered again.
    gm->player->SetActive(true);
    driver->SetActive(true);
    GetIn();
    EXPECT_TRUE(carObject->CompareTag("Player"));
    EXPECT_FALSE(walkthrough->fade->GetGameObject().ActiveSelf()) << "later drives skip it";
}

struct ExitCase {
    const char* name;
    bool park;         // the zone has a parking position
    bool joystickOff;  // the zone keeps the joystick hidden
};

// Runs the one exit test once for each case, on top of a car that GetIn has already handed over.
class CarExitTest : public CarTest, public testing::WithParamInterface<ExitCase> {};

// Leaving also has stages. The zone goes and the drag rises on contact, the car is fixed and the
// teacher stands outside after one second, and the cameras and controls change back half a second
// later.
TEST_P(CarExitTest, AnExitZoneParksTheCarAndPutsTheTeacherBackOnFoot) {
    const ExitCase c = GetParam();
    GetIn();
    hr::GameObject* zone = Zone("Exit", {0, 0, 40});
    auto* exit = zone->AddComponent<game::CarExit>();
    hr::GameObject* next = Object("Next", false);
    hr::GameObject* spot = Object("ParkingSpot");
    spot->GetTransform().SetPosition({3, 0, 45});
    exit->Next = next;
    // Left unset in the other case, where the car has to stay where it stopped.
    if (c.park) exit->position = spot;
    exit->joystickOff = c.joystickOff;
    hr::Ref<hr::GameObject> alive(zone);
    Steps(1);

    // Boarding switched her off, so she is brought back for a moment to show that walking into the
    // zone does not use it up. She is off again before the car arrives, as in a real drive.
    player->SetActive(true);
    MoveTo(player, {0, 0, 40});
    EXPECT_TRUE(alive) << "on foot it is no way out";
    player->SetActive(false);
    // Half a metre past the centre, so staying put (z = 40.5) can be told from being moved to the
    // zone itself (z = 40) or to the parking spot (z = 45).
    MoveTo(carObject, {0, 0, 40.5f});
    EXPECT_FALSE(alive);
    // Checked in the frame of contact, so the car is already slowing while the fade runs.
    EXPECT_FLOAT_EQ(body->drag, 5.0f);
    Seconds(1.0);
    EXPECT_TRUE(body->isKinematic);
    // The parked case compares with the spot at (3, 0, 45), the other with the place of contact.
    EXPECT_EQ(carObject->GetTransform().Position(),
              c.park ? spot->GetTransform().Position() : glm::vec3(0, 0, 40.5f));
    EXPECT_TRUE(player->ActiveSelf());
    EXPECT_EQ(player->GetTransform().Position(), out->GetTransform().Position());
    EXPECT_TRUE(gm->carCamera->ActiveSelf()) << "the car camera holds for half a second";

    Seconds(0.5);
    EXPECT_FALSE(gm->carCamera->ActiveSelf());
    EXPECT_TRUE(camera->ActiveSelf());
    EXPECT_TRUE(shown->ActiveSelf());
    EXPECT_FALSE(carControls->ActiveSelf());
    EXPECT_FALSE(gm->TorqCanvas->Enabled());
    EXPECT_FALSE(gm->Map->ActiveSelf());
    // The one control whose return depends on the zone; the coins bar comes back in both cases.
    EXPECT_EQ(joystick->ActiveSelf(), !c.joystickOff);
    EXPECT_TRUE(gm->coinsBar->GetGameObject().ActiveSelf());
    EXPECT_TRUE(next->ActiveSelf());
    EXPECT_TRUE(carObject->CompareTag("Player")) << "the car keeps the tag";
}

// The two cases flip both flags together, so each flag is tried on and off but not in every
// combination. The lambda uses the case's name as the test's suffix, which therefore has to be
// unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Zones, CarExitTest,
                         testing::Values(ExitCase{"Parked", true, false},
                                         ExitCase{"WhereItStoppedJoystickOff", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CarTest, ACarWithoutARecordForTheLevelDrivesAndReportsIt) {
    // The mode has records for levels 0 and 1 only, so 7 lies past the end. Boarding must still go
    // through, with a logged message and the level's objects left as they were.
    gm->currentLevelIndex = 7;
    GetIn();
    EXPECT_TRUE(carObject->CompareTag("Player"));
    EXPECT_TRUE(hr::Log::Contains("CarPlayer has no record for mode 0 level 7"));
    EXPECT_FALSE(destination->ActiveSelf());
}

// Builds a traffic car whose own 2 m trigger volume notices what stands in its way. The player's
// car waits 30 m to the side, clear of the route, until a test moves it in.
class CarAITest : public leveltest::LevelSceneTest {
protected:
    void SetUp() override {
        LevelSceneTest::SetUp();
        traffic = Zone("Traffic", {0, 0, 0});
        traffic->AddComponent<hr::Rigidbody>()->isKinematic = true;
        driver = traffic->AddComponent<hr::AiCarController>();
        driver->speed = 10.0f;
        driver->reachDistance = 0.5f;
        driver->detectionDistance = 0.0f;
        ai = traffic->AddComponent<game::CarAI>();
        // Three corners of a square with 20 m sides. The car starts on the fourth, and after the
        // last point it cuts straight across to the first, about 28 m.
        for (glm::vec3 at : {glm::vec3(0, 0, 20), glm::vec3(20, 0, 20), glm::vec3(20, 0, 0)}) {
            hr::GameObject* point = Object("Point");
            point->GetTransform().SetPosition(at);
            ai->destinations.push_back(point);
        }
        playerCar = Mover("PlayerCar", "Player", {-30, 0, 0});
        // The player is recognised by this collider, while the last test below stops the car with
        // an object tagged as a hurdle.
        ai->playerTrigger = playerCar->GetComponent<hr::Collider>();
    }
    float Z() const { return traffic->GetTransform().Position().z; }

    hr::GameObject* traffic = nullptr;
    hr::AiCarController* driver = nullptr;
    game::CarAI* ai = nullptr;
    hr::GameObject* playerCar = nullptr;
};

TEST_F(CarAITest, ItSetsOffAfterItsDelayAndDrivesItsRouteRoundAndRound) {
    ai->initialDelay = 1.0f;
    Seconds(0.9);
    EXPECT_EQ(traffic->GetTransform().Position(), glm::vec3(0.0f)) << "held by the delay";
    EXPECT_EQ(ai->destPoint, 0);
    // Brings the total to 1.4 s, past the delay of 1 s.
    Seconds(0.5);
    EXPECT_GT(Z(), 0.0f);
    // Holds the current target and then only changes of it, so the list reads as the order of the
    // route.
    std::vector<int> seen{ai->destPoint};
    // 400 frames are 20 s. At 10 m a second the three sides take about 6 s and the way back to the
    // first point about 3 s, so the fifth entry comes well within the limit.
    for (int i = 0; i < 400; ++i) {
        Steps(1);
        if (ai->destPoint != seen.back()) seen.push_back(ai->destPoint);
    }
    ASSERT_GE(seen.size(), 5u);
    EXPECT_EQ(std::vector<int>(seen.begin(), seen.begin() + 5), (std::vector<int>{0, 1, 2, 0, 1}));
}

TEST_F(CarAITest, ItStandsWhileThePlayerIsInItsVolumeAndDrivesOnFourSecondsAfterTheWayClears) {
    Seconds(0.5);
    MoveTo(playerCar, traffic->GetTransform().Position());
    // Read after the frame that reported the entry, so it is the place where the car came to rest.
    const float stoppedAt = Z();
    Seconds(2.0);
    EXPECT_EQ(Z(), stoppedAt);
    MoveTo(playerCar, {-30, 0, 0});
    Seconds(2.0);
    // The first wait is at 2 s of its 4 when the player returns. If it ran on, it would end about
    // 2 s into the last wait, and the check at 3.9 s would find the car already moved.
    MoveTo(playerCar, traffic->GetTransform().Position());  // back before the wait is over
    MoveTo(playerCar, {-30, 0, 0});
    Seconds(3.9);
    EXPECT_EQ(Z(), stoppedAt) << "the wait starts again when the way clears again";
    // Takes the wait from 3.9 s to 4.1 s, just past the four seconds.
    Seconds(0.2);
    EXPECT_GT(Z(), stoppedAt);

    // Both bodies start off the route and differ in their tag, so the tag alone must decide which
    // of them stops the car.
    hr::GameObject* cone = Mover("Cone", "Hurdle", {-30, 0, 5});
    hr::GameObject* other = Mover("Walker", "Untagged", {-30, 0, 5});
    MoveTo(other, traffic->GetTransform().Position());
    Steps(2);
    EXPECT_FALSE(driver->IsStopped()) << "other things do not stop it";
    MoveTo(cone, traffic->GetTransform().Position());
    EXPECT_TRUE(driver->IsStopped()) << "a hurdle does";
}

}  // namespace
