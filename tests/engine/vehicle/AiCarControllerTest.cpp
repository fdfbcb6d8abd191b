/*
 * Steps an engine by hand and checks how a computer-driven car follows waypoints, waits for
 * obstacles and heads for a single destination, then how the minimap places points and chooses its
 * markers. The car tests share a fixture whose Run records the waypoint indices as they change, so
 * a whole route can be compared with a short list. Stop, resume and obstacle tests compare
 * positions before and after further steps. The minimap tests build their own engine and never
 * step it, because the values they read are available at once.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/hud/MinimapDisplay.h"
#include "engine/hud/MinimapMarker.h"
#include "engine/serial/Dump.h"
#include "engine/vehicle/AiCarController.h"

namespace hr {
namespace {

using testing::ElementsAre;

constexpr float kStep = 1.0f / 60.0f;

class AiCarControllerTest : public testing::Test {
protected:
    void SetUp() override { Log::Reset(); }
    GameObject* Point(const char* name, glm::vec3 at, GameObject* parent = nullptr) {
        GameObject* o = engine.CreateObject(name, parent);
        o->GetTransform().SetPosition(at);
        return o;
    }
    // Steps up to `seconds`, noting each waypoint index the car turns to; stops once it finishes.
    std::vector<int> Run(float seconds) {
        // The starting index is noted before the first step, and after that only changes are.
        // Three waypoints driven once give 0, 1, 2, 3, where 3 is one past the last and means the
        // route is done. A looping route does not finish, so there the time limit ends the run.
        std::vector<int> seen{ai->CurrentWaypoint()};
        for (int i = 0; i < static_cast<int>(seconds / kStep) && !ai->Finished(); ++i) {
            engine.Step(kStep);
            if (ai->CurrentWaypoint() != seen.back()) seen.push_back(ai->CurrentWaypoint());
        }
        return seen;
    }

    // Declared first because the initialisers below create their objects in it.
    Engine engine;
    GameObject* car = engine.CreateObject("TrafficCar");
    AiCarController* ai = car->AddComponent<AiCarController>();
};

TEST_F(AiCarControllerTest, ItDrivesTheRouteInOrderAndStopsAfterTheLast) {
    // A sharp turn back at the second waypoint: it must slow to make it, not circle it.
    ai->waypoints = {Point("A", {0, 0, 20}), Point("B", {2, 0, 15}), Point("C", {20, 0, 0})};
    EXPECT_THAT(Run(30.0f), ElementsAre(0, 1, 2, 3));
    EXPECT_TRUE(ai->Finished());
    // The car counts as arrived within 2 units of a waypoint, so it may stop that far short.
    EXPECT_LT(glm::distance(car->GetTransform().Position(), glm::vec3(20, 0, 0)), 2.0f + 1e-3f);
    const glm::vec3 stopped = car->GetTransform().Position();
    // One more step after the finish shows that the car really stays put.
    engine.Step(kStep);
    EXPECT_EQ(car->GetTransform().Position(), stopped);
    EXPECT_EQ(car->GetTransform().Position().y, 0.0f) << "it keeps its own height";
}

TEST_F(AiCarControllerTest, ALoopingRouteFromTheContainersChildrenStartsOverAndSkipsMissingPoints) {
    GameObject* container = engine.CreateObject("Waypoints");
    Point("A", {0, 0, 15}, container);
    GameObject* gone = Point("B", {15, 0, 15}, container);
    Point("C", {15, 0, 0}, container);
    ai->waypointsContainer = container;
    ai->loop = true;
    std::vector<int> seen = Run(20.0f);
    // The copy of the first five entries below needs at least five to exist.
    ASSERT_GE(seen.size(), 5u);
    EXPECT_THAT(std::vector<int>(seen.begin(), seen.begin() + 5), ElementsAre(0, 1, 2, 0, 1));

    // The container is still set, but the explicit list wins: the indices below go 0, 2, 3, which
    // the container's remaining children could not give.
    ai->waypoints = {Point("P", {0, 0, 30}), gone, Point("Q", {-10, 0, 30})};
    engine.Destroy(gone);
    // The looping run left the index somewhere along the old route; without the reset the next run
    // would not begin at 0.
    ai->ResetRoute();
    ai->loop = false;
    EXPECT_THAT(Run(30.0f), ElementsAre(0, 2, 3)) << "a destroyed waypoint is passed over";
    EXPECT_TRUE(Log::Contains("waypoint 1 is missing"));
}

TEST_F(AiCarControllerTest, ItStandsWhileAHurdleIsAheadAndDrivesOnWhenItIsGone) {
    ai->waypoints = {Point("End", {0, 0, 40})};
    GameObject* hurdle = Point("Cone", {0, 0, 12});
    hurdle->SetTag("Hurdle");
    // It starts at 45 degrees from the heading, and the angle only grows as the car advances: from
    // z = 4 it is about 72 degrees. By then it is some 6.3 units away, closer than the 8 at which
    // the cone stops the car, so the angle alone rules it out.
    GameObject* aside = Point("Parked", {6, 0, 6});  // off to the side: never within 30 degrees ahead
    aside->SetTag("Hurdle");
    Run(3.0f);
    EXPECT_TRUE(ai->Blocked());
    EXPECT_EQ(ai->CurrentSpeed(), 0.0f);
    const float z = car->GetTransform().Position().z;
    // The car can overshoot by at most one step of travel, 8 / 60 or about 0.13 units, before it
    // notices the cone.
    EXPECT_NEAR(z, 12.0f - 8.0f, 8.0f * kStep + 1e-3f) << "stopped at the detection distance";

    hurdle->SetActive(false);
    engine.Step(kStep);
    EXPECT_FALSE(ai->Blocked());
    EXPECT_GT(car->GetTransform().Position().z, z);
    EXPECT_EQ(DumpObject(*car)["components"][0]["runtime"]["blocked"], false);
}

TEST_F(AiCarControllerTest, ADestinationReplacesTheRouteAndStopHoldsTheCarUntilResume) {
    ai->waypoints = {Point("Elsewhere", {-30, 0, 0})};
    // Set below the 2 units left after the first second, so that the car has not already arrived
    // when it is stopped.
    ai->reachDistance = 0.5f;
    EXPECT_EQ(ai->RemainingDistance(), 0.0f) << "no destination yet";
    ai->SetDestination({0, 0, 10});
    EXPECT_NEAR(ai->RemainingDistance(), 10.0f, 1e-4f);
    for (int i = 0; i < 60; ++i)
        engine.Step(kStep);
    EXPECT_NEAR(car->GetTransform().Position().z, 8.0f, 1e-3f) << "straight on at 8 m/s";
    EXPECT_NEAR(car->GetTransform().Position().x, 0.0f, 1e-4f) << "the route is not followed";

    ai->Stop();
    // Half a second at 8 m/s would carry the car 4 units if the stop did not hold.
    for (int i = 0; i < 30; ++i)
        engine.Step(kStep);
    EXPECT_NEAR(car->GetTransform().Position().z, 8.0f, 1e-3f);
    EXPECT_EQ(ai->CurrentSpeed(), 0.0f);
    EXPECT_EQ(DumpObject(*car)["components"][0]["runtime"]["stopped"], true);

    ai->Resume();
    for (int i = 0; i < 60; ++i)
        engine.Step(kStep);
    EXPECT_EQ(ai->RemainingDistance(), 0.0f) << "arrived";
    // Arrival counts from half a unit away, so the remaining distance reads 0 although the car may
    // stand up to 0.5 short.
    EXPECT_NEAR(car->GetTransform().Position().z, 10.0f, 0.5f);
    const glm::vec3 arrived = car->GetTransform().Position();
    engine.Step(kStep);
    EXPECT_EQ(car->GetTransform().Position(), arrived) << "it waits at the destination for the next";
}

TEST(MinimapDisplay, MapPointsFollowTheTargetAndTurnWithItsHeading) {
    Engine engine;
    GameObject* car = engine.CreateObject("Car");
    auto* map = engine.CreateObject("Map")->AddComponent<MinimapDisplay>();
    map->zoom = 2.0f;
    map->SetTarget(car);
    car->GetTransform().SetPosition({10, 0, 10});
    car->GetTransform().SetEulerAngles({0, 90, 0});  // facing +x
    // With the car facing +x, ahead is up on the map and -z is right. The second point is 3 units
    // ahead, so zoom 2 puts it at (0, 6), and its height of 5 plays no part. The third is 3 units
    // to the right and lands at (6, 0).
    struct Case {
        glm::vec3 world;
        glm::vec2 map;
    } cases[] = {{{10, 0, 10}, {0, 0}}, {{13, 5, 10}, {0, 6}}, {{10, 0, 7}, {6, 0}}, {{10, 0, 11}, {-2, 0}}};
    for (const Case& c : cases) {
        glm::vec2 p = map->ToMap(c.world);
        EXPECT_NEAR(p.x, c.map.x, 1e-4f);
        EXPECT_NEAR(p.y, c.map.y, 1e-4f);
    }
    map->rotateWithTarget = false;
    // Without rotation +x is to the right, so the point that was above the centre now lies 3 * 2 =
    // 6 beside it.
    EXPECT_NEAR(map->ToMap({13, 0, 10}).x, 6.0f, 1e-4f) << "north up";
}

TEST(MinimapMarker, AMarkerShowsWhileOnAndFlaggedActive) {
    Engine engine;
    auto* map = engine.CreateObject("Map")->AddComponent<MinimapDisplay>();
    auto* school = engine.CreateObject("School")->AddComponent<MinimapMarker>();
    auto* shop = engine.CreateObject("Shop")->AddComponent<MinimapMarker>();
    auto* home = engine.CreateObject("Home")->AddComponent<MinimapMarker>();
    auto* atm = engine.CreateObject("Atm")->AddComponent<MinimapMarker>();
    // Three separate ways to hide a marker: its own flag, the disabled component and the inactive
    // object. Only the school has none of them.
    shop->active = false;
    home->SetEnabled(false);
    atm->GetGameObject().SetActive(false);
    EXPECT_THAT(map->Markers(), ElementsAre(school));
    EXPECT_EQ(DumpObject(map->GetGameObject())["components"][0]["runtime"]["markers"],
              nlohmann::json::array({"School"}));
    EXPECT_EQ(DumpObject(shop->GetGameObject())["components"][0]["runtime"]["shown"], false);
}

}  // namespace
}  // namespace hr
