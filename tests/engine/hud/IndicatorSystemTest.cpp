/*
 * Checks which targets get an indicator and where it sits on a 1000 by 500 screen. Targets are
 * placed in front of or behind a camera at the origin, and IndicatorSystem is queried directly
 * without stepping the engine. Positions are in pixels with y growing upward, angles in degrees
 * counted from the right.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/hud/IndicatorSystem.h"
#include "engine/hud/IndicatorTarget.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraScreen.h"
#include "engine/serial/Dump.h"

namespace hr {
namespace {

class IndicatorSystemTest : public testing::Test {
protected:
    void SetUp() override { CameraScreen::Of(engine).SetSize(1000, 500); }
    IndicatorTarget* Target(const char* name, glm::vec3 at) {
        GameObject* o = engine.CreateObject(name);
        o->GetTransform().SetPosition(at);
        return o->AddComponent<IndicatorTarget>();
    }

    // Must precede camera, which is created from it during member initialization.
    Engine engine;
    Camera* camera = engine.CreateObject("Camera")->AddComponent<Camera>();  // at the origin, looking +z
};

TEST_F(IndicatorSystemTest, OnlyTargetsThatAreOnGetAnEntry) {
    IndicatorTarget* car = Target("Car", {0, 0, 10});
    IndicatorTarget* quiz = Target("Quiz", {0, 0, 20});
    IndicatorTarget* atm = Target("Atm", {0, 0, 30});
    // A target is off either by its own switch or by its object's; both ways are covered.
    quiz->SetEnabled(false);
    atm->GetGameObject().SetActive(false);
    auto arrows = IndicatorSystem::Arrows(engine);
    ASSERT_EQ(arrows.size(), 1u);
    EXPECT_EQ(arrows[0].target.Get(), car);
    EXPECT_TRUE(arrows[0].onScreen);
    EXPECT_NEAR(arrows[0].position.x, 500.0f, 1e-2f);
    EXPECT_NEAR(arrows[0].position.y, 250.0f, 1e-2f);
    EXPECT_EQ(DumpObject(quiz->GetGameObject())["components"][0]["runtime"]["on"], false);
    EXPECT_EQ(DumpObject(car->GetGameObject())["components"][0]["runtime"]["on"], true);

    camera->SetEnabled(false);
    EXPECT_TRUE(IndicatorSystem::Arrows(engine).empty()) << "no rendering camera, no arrows";
}

TEST_F(IndicatorSystemTest, AnOffScreenTargetGetsAnArrowOnTheEdgeTowardIt) {
    // Half extents of the view at depth 1 for a 60 degree vertical field: tan 30 is about 0.577,
    // doubled for the 2:1 screen. At depth 10 the right edge is at x = 10 * halfWidth, so four
    // times that is well outside.
    const float halfHeight = std::tan(glm::radians(30.0f));
    const float halfWidth = halfHeight * 2.0f;
    // The corner case projects 1000 right and 500 up from the centre. A margin of 20 leaves 480 by
    // 230, so the offset scales by min(0.48, 0.46) to (460, 230), giving (960, 480); atan(0.5) is
    // 26.565 degrees.
    struct Case {
        const char* what;
        glm::vec3 at;
        glm::vec2 position;
        float angle;
    } cases[] = {
        {"far right", {4 * 10 * halfWidth, 0, 10}, {1000 - 20, 250}, 0.0f},
        {"above", {0, 3 * 10 * halfHeight, 10}, {500, 500 - 20}, 90.0f},
        {"behind, to the right", {5, 0, -10}, {1000 - 20, 250}, 0.0f},
        {"straight behind", {0, 0, -10}, {500, 20}, -90.0f},
        {"up and right, corner", {2 * 10 * halfWidth, 2 * 10 * halfHeight, 10}, {960, 480}, 26.565f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* o = engine.CreateObject(c.what);
        o->GetTransform().SetPosition(c.at);
        o->AddComponent<IndicatorTarget>();
        auto arrows = IndicatorSystem::Arrows(*camera, 20.0f);
        ASSERT_EQ(arrows.size(), 1u);
        EXPECT_FALSE(arrows[0].onScreen);
        EXPECT_NEAR(arrows[0].position.x, c.position.x, 0.05f);
        EXPECT_NEAR(arrows[0].position.y, c.position.y, 0.05f);
        EXPECT_NEAR(arrows[0].angle, c.angle, 0.01f);
        // Removed at once, since the next pass expects its own target to be the sole entry.
        engine.DestroyImmediate(o);
    }
}

}  // namespace
}  // namespace hr
