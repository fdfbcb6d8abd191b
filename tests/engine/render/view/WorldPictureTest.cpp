/*
 * Checks how a scene is turned into a list of coloured shapes to draw: what each object becomes,
 * what is left out, the order of the list and what is made see-through. The fixture builds a small
 * scene with a camera, a player figure, solid and trigger boxes, a floor and a car. A test then
 * aims the camera, adds its own objects and calls PictureWorld, which reads the scene as it stands
 * at that moment. The shapes refer back to their objects, so results are checked by object or by
 * name rather than by position in the list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/view/WorldPicture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/vehicle/VehicleController.h"

namespace hr {
namespace {

// googletest builds a new fixture for each test, so objects added, cameras turned and tags set in
// one test don't reach the next.
class WorldPictureTest : public testing::Test {
protected:
    // The camera stands ten units back on -z and is not aimed here; tests that depend on the exact
    // view call LookAt first. The player is left without the "Player" tag, which matters because
    // tagging her changes both transparency and draw order.
    void SetUp() override {
        GameObject* cam = engine.CreateObject("Camera");
        cam->GetTransform().SetPosition({0, 2, -10});
        camera = cam->AddComponent<Camera>();
        player = engine.CreateObject("Player");
        player->AddComponent<CharacterController>()->center = {0, 1, 0};
        body = AssetDatabase::Of(engine).AddMaterial("Teacher");
        body->SetColor("_Color", {0.9f, 0.1f, 0.1f, 1.0f});
        // The mesh sits on a child of the player, so the tests can tell whether it is folded into
        // the player's figure or drawn as a shape of its own.
        engine.CreateObject("Body", player)->AddComponent<SkinnedMeshRenderer>()->material = body;
        GameObject* wall = engine.CreateObject("Wall");
        wall->GetTransform().SetPosition({5, 1, 0});
        wall->AddComponent<BoxCollider>();
        engine.CreateObject("Zone")->AddComponent<BoxCollider>()->isTrigger = true;
        GameObject* floor = engine.CreateObject("Floor");
        floor->AddComponent<MeshRenderer>()->primitive = PrimitiveType::Plane;
        floor->AddComponent<BoxCollider>();  // drawn as its renderer, not twice
        GameObject* car = engine.CreateObject("Car");
        car->GetTransform().SetPosition({-5, 0, 0});
        car->AddComponent<VehicleController>();
        engine.Step(1.0f / 60.0f);
    }
    // Counts shapes per object name, so objects sharing a name are added together. Reading a
    // missing name with [] would insert it with a count of 0, which is why absence is tested with
    // count().
    std::map<std::string, int> ShapesByObject(const WorldPicture& picture) {
        std::map<std::string, int> out;
        for (const WorldShape& s : picture.shapes)
            ++out[s.object->Name()];
        return out;
    }

    Engine engine;
    // These point at objects made through the engine above and are valid only while it lives and
    // the objects are not destroyed.
    Camera* camera = nullptr;
    GameObject* player = nullptr;
    Material* body = nullptr;
};

TEST_F(WorldPictureTest, EachThingIsDrawnAsWhatThePlayerWouldSee) {
    WorldPicture picture = PictureWorld(engine, 16.0f / 9.0f);
    ASSERT_TRUE(picture.hasCamera);
    auto shapes = ShapesByObject(picture);
    EXPECT_EQ(shapes["Player"], 5) << "body (three pieces), head and facing marker";
    EXPECT_EQ(shapes.count("Body"), 0u) << "the body mesh is the figure, not a second one";
    EXPECT_EQ(shapes["Car"], 6) << "body, cabin and four wheels";
    EXPECT_EQ(shapes["Wall"], 1);
    EXPECT_EQ(shapes["Floor"], 1);
    // Zone is the fixture's one trigger box, so it is the one expected at the see-through end of
    // the list.
    EXPECT_EQ(picture.shapes.back().object->Name(), "Zone") << "see-through volumes come last";
    EXPECT_LT(picture.shapes.back().color.a, 1.0f);
    for (const WorldShape& s : picture.shapes) {
        if (s.object == player && s.kind == ShapeKind::Cylinder) {
            EXPECT_EQ(s.color, glm::vec4(0.9f, 0.1f, 0.1f, 1.0f)) << "the body's material";
        }
    }
}

TEST_F(WorldPictureTest, ALineIsAStripThroughItsPointsOneBoxASegment) {
    camera->GetTransform().LookAt({0, 0, 0});
    GameObject* guide = engine.CreateObject("Guide");
    auto* line = guide->AddComponent<LineRenderer>();
    line->width = 0.2f;
    // Four points make three pairs; the middle pair has no length, which leaves two strips.
    line->positions = {{0, 0, 0}, {0, 0, 4}, {0, 0, 4}, {3, 0, 4}};  // the repeated point draws nothing
    WorldPicture picture = PictureWorld(engine, 16.0f / 9.0f);
    std::vector<const WorldShape*> strips;
    for (const WorldShape& s : picture.shapes)
        if (s.object == guide) strips.push_back(&s);
    ASSERT_EQ(strips.size(), 2u);
    // The picture's order depends on distance from the camera, so the strips are put in a known
    // order by the x of their centres: 0 for the first segment, 1.5 for the second.
    std::sort(strips.begin(), strips.end(), [](auto* a, auto* b) { return a->model[3].x < b->model[3].x; });
    // The unit box placed between the ends: lying on the segment, as long as it (plus the width, so
    // the corners join), as wide as the line.
    const glm::mat4& first = strips[0]->model;
    // The centre is the midpoint of (0, 0, 0) and (0, 0, 4), raised by 0.01. The length on the
    // next line is 4 plus the width of 0.2, so 4.2.
    EXPECT_NEAR(glm::distance(glm::vec3(first[3]), glm::vec3(0, 0.01f, 2)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(glm::vec3(first * glm::vec4(0, 0, 1, 0))), 4.2f, 1e-4f);
    EXPECT_NEAR(glm::length(glm::vec3(first * glm::vec4(1, 0, 0, 0))), 0.2f, 1e-4f);
    const glm::mat4& second = strips[1]->model;
    EXPECT_NEAR(glm::distance(glm::vec3(second[3]), glm::vec3(1.5f, 0.01f, 4)), 0.0f, 1e-4f);
    glm::vec3 along = glm::normalize(glm::vec3(second * glm::vec4(0, 0, 1, 0)));
    // Only the axis is checked, not the sign, since a box looks the same from either end.
    EXPECT_NEAR(std::abs(along.x), 1.0f, 1e-4f) << "the second segment runs along x";
}

TEST_F(WorldPictureTest, AnImageIsACardInTheSceneOnlyOnAWorldSpaceCanvas) {
    camera->GetTransform().LookAt({0, 2, 0});
    // Both canvases get the same place, scale and picture size, so the render mode is the one
    // thing that can make their results differ.
    auto canvasWithImage = [&](const char* name, RenderMode mode) {
        GameObject* canvas = engine.CreateObject(name);
        canvas->AddComponent<Canvas>()->renderMode = mode;
        canvas->GetTransform().SetPosition({0, 2, 0});
        canvas->GetTransform().SetLocalScale(glm::vec3(0.01f));
        GameObject* picture = engine.CreateObject(std::string(name) + "Picture", canvas);
        picture->AddComponent<RectTransform>()->sizeDelta = {150, 90};
        picture->AddComponent<Image>();
        return picture;
    };
    GameObject* sign = canvasWithImage("Sign", RenderMode::WorldSpace);
    canvasWithImage("Hud", RenderMode::ScreenSpaceOverlay);
    WorldPicture picture = PictureWorld(engine, 16.0f / 9.0f);
    auto shapes = ShapesByObject(picture);
    EXPECT_EQ(shapes.count("HudPicture"), 0u) << "a screen canvas is drawn over the view, not in it";
    ASSERT_EQ(shapes["SignPicture"], 1);
    for (const WorldShape& s : picture.shapes) {
        if (s.object != sign) continue;
        EXPECT_EQ(s.kind, ShapeKind::Plane);
        // 150 x 90 canvas units at a hundredth of a metre each, standing up in the canvas's x-y plane.
        EXPECT_NEAR(glm::length(glm::vec3(s.model * glm::vec4(1, 0, 0, 0))), 1.5f, 1e-4f);
        // The plane's own z axis has to point up or down in the world: 90 units at 0.01 give 0.9.
        // The sign is left open.
        EXPECT_NEAR(std::abs((s.model * glm::vec4(0, 0, 1, 0)).y), 0.9f, 1e-4f);
    }
    // Only the Canvas component is switched off; its object and the image stay active, so the
    // image has to look at its canvas to know it is hidden.
    sign->Parent()->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_EQ(ShapesByObject(PictureWorld(engine, 16.0f / 9.0f)).count("SignPicture"), 0u)
        << "a switched-off canvas hides its images";
}

TEST_F(WorldPictureTest, TheViewMatchesTheCamerasOwnProjection) {
    camera->GetTransform().LookAt({0, 1, 0});
    // The aspect given here has to match the size passed to Project below and the camera's default
    // 1920 x 1080 screen, or the two projections would differ in x.
    WorldPicture picture = PictureWorld(engine, 1920.0f / 1080.0f);
    for (glm::vec3 p : {glm::vec3(0, 1, 0), glm::vec3(3, 0, 2), glm::vec3(-4, 2, 5)}) {
        glm::vec3 ours = picture.Project(p, {1920, 1080}), camera2 = camera->WorldToScreenPoint(p);
        EXPECT_NEAR(ours.x, camera2.x, 0.05f);
        EXPECT_NEAR(ours.y, camera2.y, 0.05f);
        EXPECT_NEAR(ours.z, camera2.z, 1e-3f);
    }
    camera->GetGameObject().SetActive(false);
    EXPECT_FALSE(PictureWorld(engine, 1.0f).hasCamera);
}

TEST_F(WorldPictureTest, WhatIsOutOfViewIsLeftOutAndTheRestIsOrderedForDrawing) {
    camera->GetTransform().LookAt({0, 1, 0});  // the camera at (0, 2, -10) looking at the player
    // Behind is ten units in back of the camera and Far about forty in front. Glass is about 5.1
    // away, nearer than the fixture's Zone at about 10.2, so of the two see-through boxes it must
    // be drawn last.
    GameObject* behind = engine.CreateObject("Behind");
    behind->GetTransform().SetPosition({0, 2, -20});
    behind->AddComponent<MeshRenderer>();
    GameObject* far = engine.CreateObject("Far");
    far->GetTransform().SetPosition({0, 1, 30});
    far->AddComponent<MeshRenderer>();
    GameObject* glass = engine.CreateObject("Glass");
    glass->GetTransform().SetPosition({0, 1, -5});
    glass->AddComponent<BoxCollider>()->isTrigger = true;
    WorldPicture picture = PictureWorld(engine, 16.0f / 9.0f);
    auto shapes = ShapesByObject(picture);
    EXPECT_EQ(shapes.count("Behind"), 0u) << "behind the camera";
    EXPECT_EQ(shapes["Far"], 1);
    EXPECT_EQ(shapes["Floor"], 1) << "a large shape whose centre is off screen still shows";
    // Opaque near to far, then see-through far to near.
    auto distance = [&](const WorldShape& s) {
        return glm::length(glm::vec3(s.model[3]) - picture.cameraPosition);
    };
    // Finds where the opaque run ends. The loop below compares each shape with the one before it
    // and skips this index, because the farthest opaque and the farthest see-through shape have no
    // order between them.
    std::size_t firstSeeThrough = 0;
    while (firstSeeThrough < picture.shapes.size() && picture.shapes[firstSeeThrough].color.a >= 1.0f)
        ++firstSeeThrough;
    for (std::size_t i = 1; i < picture.shapes.size(); ++i) {
        if (i == firstSeeThrough) continue;
        const bool opaque = i < firstSeeThrough;
        // Without this check an opaque shape placed after a see-through one could pass on distance
        // alone.
        EXPECT_EQ(picture.shapes[i].color.a >= 1.0f, opaque) << i;
        if (opaque)
            EXPECT_LE(distance(picture.shapes[i - 1]), distance(picture.shapes[i]) + 1e-4f) << i;
        else
            EXPECT_GE(distance(picture.shapes[i - 1]) + 1e-4f, distance(picture.shapes[i])) << i;
    }
    EXPECT_EQ(picture.shapes.back().object->Name(), "Glass") << "the nearest see-through shape";

    // A small thing right at the camera is seen through rather than filling the view.
    GameObject* close = engine.CreateObject("Close");
    // Half a unit ahead with sides of 0.4, the box begins roughly 0.3 from the camera.
    close->GetTransform().SetPosition(camera->GetTransform().Position() +
                                      camera->GetTransform().Forward() * 0.5f);
    close->AddComponent<MeshRenderer>()->size = glm::vec3(0.4f);
    int seen = 0;
    for (const WorldShape& s : PictureWorld(engine, 16.0f / 9.0f).shapes) {
        if (s.object != close) continue;
        // Counting guards against a loop that finds no shape and so checks nothing.
        ++seen;
        EXPECT_LT(s.color.a, 1.0f);
    }
    EXPECT_EQ(seen, 1);
}

TEST_F(WorldPictureTest, WhatStandsBetweenTheCameraAndThePlayerIsSeenThrough) {
    camera->GetTransform().LookAt({0, 1, 0});
    player->SetTag("Player");
    // Each wall is 4 wide, 3 high and 0.3 thick. The line from the camera at (0, 2, -10) to the
    // point (0, 1, 0) crosses z = -5 at y = 1.5, the middle of Between. Aside covers x from 2.5 to
    // 6.5 and misses that line; BehindHer lies beyond the player.
    auto wall = [&](const char* name, glm::vec3 at) {
        GameObject* o = engine.CreateObject(name);
        o->GetTransform().SetPosition(at);
        o->AddComponent<BoxCollider>()->size = {4, 3, 0.3f};
        return o;
    };
    wall("Between", {0, 1.5f, -5});
    wall("BehindHer", {0, 1.5f, 5});
    wall("Aside", {4.5f, 1.5f, -5});
    // A name with several shapes keeps the alpha of the one drawn last.
    std::map<std::string, float> alpha;
    WorldPicture picture = PictureWorld(engine, 16.0f / 9.0f);
    for (const WorldShape& s : picture.shapes)
        alpha[s.object->Name()] = s.color.a;
    // With a tagged player the plain rule of opaque first no longer holds: her opaque figure ends
    // the list, after the see-through shapes.
    EXPECT_EQ(picture.shapes.back().object, player) << "her figure is drawn over the faint walls";
    EXPECT_LT(alpha["Between"], 1.0f);
    EXPECT_EQ(alpha["BehindHer"], 1.0f);
    EXPECT_EQ(alpha["Aside"], 1.0f);
    EXPECT_EQ(alpha["Player"], 1.0f) << "she is not hidden by herself";
    EXPECT_EQ(alpha["Floor"], 1.0f);

    // With nobody tagged, nothing is singled out.
    player->SetTag("Untagged");
    for (const WorldShape& s : PictureWorld(engine, 16.0f / 9.0f).shapes) {
        if (s.object->Name() == "Between") {
            EXPECT_EQ(s.color.a, 1.0f);
        }
    }
}

TEST(WorldPictureColors, ANameKeepsItsColourAndMaterialsSayTheirs) {
    EXPECT_EQ(ColorFromName("Desk"), ColorFromName("Desk"));
    EXPECT_NE(ColorFromName("Desk"), ColorFromName("Chair"));
    // This material has a name but no colour property, so its colour comes from the name and the
    // fallback is ignored. The fallback counts only when there is no material.
    Material plain{"Wood", {}};
    EXPECT_EQ(MaterialColor(&plain, glm::vec4(0)), ColorFromName("Wood"));
    EXPECT_EQ(MaterialColor(nullptr, glm::vec4(0.5f)), glm::vec4(0.5f));
}

}  // namespace
}  // namespace hr
