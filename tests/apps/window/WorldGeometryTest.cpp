/*
 * Checks the geometry behind a view of the world from above. Colliders are reduced to footprints
 * on the ground, whose 2D points hold world x and z, as a polygon, a circle or a capsule given by
 * its two end points and a radius. The tests set position, rotation and scale on an object, add a
 * collider and compare its footprint with values worked out by hand. The last test covers the
 * mapping between those ground points and screen pixels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "apps/window/WorldGeometry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"

namespace hr::window {
namespace {

// Points equal within a millimetre, in any order and from any starting corner.
void ExpectSamePoints(std::vector<glm::vec2> actual, std::vector<glm::vec2> expected) {
    // Stops only this helper, not the calling test. With the sizes equal, finding every expected
    // point also proves that there is no extra one.
    ASSERT_EQ(actual.size(), expected.size());
    for (glm::vec2 e : expected) {
        auto it = std::find_if(actual.begin(), actual.end(),
                               [&](glm::vec2 a) { return glm::distance(a, e) < 1e-3f; });
        EXPECT_NE(it, actual.end()) << "missing " << e.x << ", " << e.y;
        // Each match is used up, so a point expected twice must also occur twice. This is why
        // `actual` is taken by value.
        if (it != actual.end()) actual.erase(it);
    }
}

class WorldGeometryTest : public testing::Test {
protected:
    void SetUp() override { Log::Reset(); }
    GameObject* Object(glm::vec3 position, glm::vec3 euler = {}, glm::vec3 scale = glm::vec3(1.0f)) {
        GameObject* o = engine.CreateObject("Thing");
        o->GetTransform().SetLocalPosition(position);
        o->GetTransform().SetLocalEulerAngles(euler);
        o->GetTransform().SetLocalScale(scale);
        return o;
    }
    Engine engine;
};

TEST_F(WorldGeometryTest, ConvexHullDropsInnerRepeatedAndCollinearPointsAndRunsCounterClockwise) {
    // The points (1,0) and (0,1) lie on edges, (1,1) is inside and (2,2) is given twice, so only
    // the four corners may remain.
    std::vector<glm::vec2> hull =
        ConvexHull({{0, 0}, {2, 0}, {1, 0}, {2, 2}, {0, 2}, {1, 1}, {2, 2}, {0, 1}});
    ExpectSamePoints(hull, {{0, 0}, {2, 0}, {2, 2}, {0, 2}});
    // Needed because ExpectSamePoints ignores order. The sum is twice the signed area: 8 for this
    // 2 by 2 square, or -8 if it ran clockwise.
    float area = 0.0f;  // positive for counter-clockwise
    for (std::size_t i = 0; i < hull.size(); ++i) {
        glm::vec2 a = hull[i], b = hull[(i + 1) % hull.size()];
        area += a.x * b.y - b.x * a.y;
    }
    EXPECT_GT(area, 0.0f);
    // Repeated points alone collapse to a single point instead of an empty or doubled hull.
    EXPECT_EQ(ConvexHull({{1, 1}, {1, 1}}).size(), 1u);
}

TEST_F(WorldGeometryTest, BoxesAreTheirTurnedScaledOutlineSeenFromAbove) {
    // Outlines are (x, z) pairs. The plain box at x 3, z 4 with size 2 by 4 spans x 2 to 4 and z 2
    // to 6; its height of 5 plays no part. In the mirrored case the centre goes to 1 * -2 = -2 and
    // the width becomes 2, so x runs from -3 to -1.
    struct Case {
        const char* what;
        glm::vec3 position, euler, scale, centre, size;
        std::vector<glm::vec2> outline;
    } cases[] = {
        {"plain", {3, 5, 4}, {}, {1, 1, 1}, {}, {2, 2, 4}, {{2, 2}, {4, 2}, {4, 6}, {2, 6}}},
        {"a quarter turn puts +z on +x",
         {0, 0, 0},
         {0, 90, 0},
         {1, 1, 1},
         {0, 0, 1},
         {2, 1, 4},
         {{-1, -1}, {3, -1}, {3, 1}, {-1, 1}}},
        {"turned 45 degrees",
         {0, 0, 0},
         {0, 45, 0},
         {1, 1, 1},
         {},
         {2, 2, 2},
         {{1.41421f, 0}, {0, 1.41421f}, {-1.41421f, 0}, {0, -1.41421f}}},
        {"a mirroring scale keeps the size and mirrors the centre",
         {0, 0, 0},
         {},
         {-2, 1, 1},
         {1, 0, 0},
         {1, 1, 1},
         {{-3, -0.5f}, {-1, -0.5f}, {-1, 0.5f}, {-3, 0.5f}}},
        {"tipped on its side, its height shows",
         {0, 0, 0},
         {0, 0, 90},
         {1, 1, 1},
         {},
         {1, 4, 1},
         {{-2, -0.5f}, {2, -0.5f}, {2, 0.5f}, {-2, 0.5f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* box = Object(c.position, c.euler, c.scale)->AddComponent<BoxCollider>();
        box->center = c.centre;
        box->size = c.size;
        Footprint f = FootprintOf(*box);
        EXPECT_EQ(f.kind, Footprint::Kind::Polygon);
        ExpectSamePoints(f.points, c.outline);
    }
}

TEST_F(WorldGeometryTest, SpheresAndCapsulesScaleAsThePhysicsWorldDoes) {
    // The centre is scaled before it is added: z is 2 + 1 * 2 = 4. The radius takes the largest
    // scale, 0.5 * 3 = 1.5, even though that axis is the vertical one.
    auto* sphere = Object({1, 0, 2}, {}, {1, 3, 2})->AddComponent<SphereCollider>();
    sphere->radius = 0.5f;
    sphere->center = {0, 0, 1};
    Footprint s = FootprintOf(*sphere);
    EXPECT_EQ(s.kind, Footprint::Kind::Circle);
    ExpectSamePoints(s.points, {{1, 4}});
    EXPECT_FLOAT_EQ(s.radius, 1.5f);  // the largest axis

    // `height` includes the round ends, so each end point lies half the height minus the radius
    // from the middle: 3 / 2 - 0.5 = 1. Scaling along the axis stretches only the height (6 / 2 -
    // 0.5 = 2.5), while scaling across it widens the radius (3 / 2 - 1 = 0.5). When nothing is
    // left between the ends, the shape is a circle.
    struct Case {
        const char* what;
        // Axis index: 0 is x, 1 is y and 2 is z; the case with 7 shows that other values count as
        // y.
        int direction;
        float radius, height;
        glm::vec3 euler, scale;
        Footprint::Kind kind;
        std::vector<glm::vec2> points;
        float footprintRadius;
    } cases[] = {
        {"upright: a circle", 1, 0.5f, 2.0f, {}, {1, 1, 1}, Footprint::Kind::Circle, {{0, 0}}, 0.5f},
        {"lying along x", 0, 0.5f, 3.0f, {}, {1, 1, 1}, Footprint::Kind::Capsule, {{-1, 0}, {1, 0}}, 0.5f},
        {"along z, stretched along",
         2,
         0.5f,
         3.0f,
         {},
         {1, 1, 2},
         Footprint::Kind::Capsule,
         {{0, -2.5f}, {0, 2.5f}},
         0.5f},
        {"along x, widened across",
         0,
         0.5f,
         3.0f,
         {},
         {1, 1, 2},
         Footprint::Kind::Capsule,
         {{-0.5f, 0}, {0.5f, 0}},
         1.0f},
        {"shorter than its width: a circle",
         0,
         1.0f,
         1.0f,
         {},
         {1, 1, 1},
         Footprint::Kind::Circle,
         {{0, 0}},
         1.0f},
        {"a bad axis reads as y", 7, 0.5f, 3.0f, {}, {1, 1, 1}, Footprint::Kind::Circle, {{0, 0}}, 0.5f},
        {"turned a quarter: x becomes -z",
         0,
         0.5f,
         3.0f,
         {0, 90, 0},
         {1, 1, 1},
         Footprint::Kind::Capsule,
         {{0, 1}, {0, -1}},
         0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* capsule = Object({}, c.euler, c.scale)->AddComponent<CapsuleCollider>();
        capsule->direction = c.direction, capsule->radius = c.radius, capsule->height = c.height;
        Footprint f = FootprintOf(*capsule);
        EXPECT_EQ(f.kind, c.kind);
        ExpectSamePoints(f.points, c.points);
        EXPECT_FLOAT_EQ(f.radius, c.footprintRadius);
    }
}

TEST_F(WorldGeometryTest, ACharacterControllerStaysUprightWhileItsCentreTurns) {
    auto* cc = Object({2, 0, 0}, {90, 0, 0})->AddComponent<CharacterController>();  // pitched to face down
    cc->center = {0, 1, 0};
    Footprint f = FootprintOf(*cc);
    EXPECT_EQ(f.kind, Footprint::Kind::Circle);  // a turned capsule would lie along z
    ExpectSamePoints(f.points, {{2, 1}});        // +y turned by the pitch points along +z
    // The test sets no radius, so this is the component's default at scale 1.
    EXPECT_FLOAT_EQ(f.radius, 0.5f);
}

TEST_F(WorldGeometryTest, TheViewFitsBoundsAndMapsBothWaysWithForwardUp) {
    GroundView view;
    view.screenCentre = {200, 100};
    // Height would allow 200 / 4 = 50 pixels per metre, but the smaller of the two scales must win
    // or the width would not fit. The middle of the bounds, (0, 2), lands on `screenCentre`.
    view.Fit({-10, 0}, {10, 4}, {400, 200}, 0.0f);
    EXPECT_FLOAT_EQ(view.pixelsPerMetre, 20.0f);  // the width decides: 400 px for 20 m
    glm::vec2 centre = view.ToScreen({0, 2});
    EXPECT_FLOAT_EQ(centre.x, 200.0f);
    EXPECT_FLOAT_EQ(centre.y, 100.0f);
    // Screen y grows downwards while forward is up, so one metre forward subtracts: 100 - 20 = 80.
    glm::vec2 ahead = view.ToScreen({1, 3});  // one metre right and one forward
    EXPECT_FLOAT_EQ(ahead.x, 220.0f);
    EXPECT_FLOAT_EQ(ahead.y, 80.0f);
    // Mapping the screen point back must return the ground point (1, 3) it came from.
    glm::vec2 back = view.ToGround(ahead);
    EXPECT_FLOAT_EQ(back.x, 1.0f);
    EXPECT_FLOAT_EQ(back.y, 3.0f);

    // Bounds of zero size would otherwise mean dividing by zero. The expected 80 matches 100
    // pixels less 10 on each side, spread over one metre.
    view.Fit({5, 5}, {5, 5}, {100, 100}, 10.0f);  // a single point still gets a sensible zoom
    EXPECT_FLOAT_EQ(view.pixelsPerMetre, 80.0f);
}

}  // namespace
}  // namespace hr::window
