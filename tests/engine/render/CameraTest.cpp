/*
 * Pins down which camera renders, how a camera turns world points into viewport and screen points,
 * and which screen sizes are accepted. Each test builds its own Engine and so starts from an empty
 * scene. Cameras come from one helper that creates the object, adds the component and sets the
 * depth. Expected projections are worked out from the field of view and the screen's shape.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraScreen.h"

namespace hr {
namespace {

Camera* MakeCamera(Engine& engine, const char* name, float depth, GameObject* parent = nullptr) {
    auto* camera = engine.CreateObject(name, parent)->AddComponent<Camera>();
    camera->depth = depth;
    return camera;
}

TEST(Camera, TheRenderingCameraIsTheLiveOneOfHighestDepthAndTheFirstOnATie) {
    Engine engine;
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* main = MakeCamera(engine, "Main", 0.0f);
    GameObject* rig = engine.CreateObject("Rig");
    Camera* car = MakeCamera(engine, "Car", 1.0f, rig);
    Camera* success = MakeCamera(engine, "Success", 1.0f);
    EXPECT_EQ(Camera::Main(), car) << "first in hierarchy order among equal depths";
    EXPECT_TRUE(car->IsRendering());
    EXPECT_FALSE(success->IsRendering());

    // Each of the next steps removes the current winner in a different way: an inactive parent, a
    // disabled component, an inactive object of its own. The next camera down must then take over,
    // until none is left.
    rig->SetActive(false);
    EXPECT_EQ(Camera::Main(), success) << "a camera under an inactive parent does not render";
    success->SetEnabled(false);
    EXPECT_EQ(Camera::Rendering(engine), main);
    main->GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST(Camera, WorldToViewportPointIsAPerspectiveProjectionWithTheScreensAspect) {
    Engine engine;
    Camera* camera = MakeCamera(engine, "Cam", 0.0f);
    camera->GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
    const float halfHeight = std::tan(glm::radians(30.0f));  // default field of view 60
    // tan(30°) is about 0.577, the half-height of the view one unit ahead; at 16:9 the half-width
    // is about 1.026. At depth 10 the top edge is therefore at y = 10 * halfHeight.
    const float halfWidth = halfHeight * 1920.0f / 1080.0f;
    struct Case {
        glm::vec3 local;  // relative to the camera, which looks along +z
        glm::vec3 viewport;
    } cases[] = {
        {{0, 0, 10}, {0.5f, 0.5f, 10}},
        {{0, 10 * halfHeight, 10}, {0.5f, 1.0f, 10}},
        {{-5 * halfWidth, 0, 5}, {0.0f, 0.5f, 5}},
        {{10 * halfWidth, -5 * halfHeight, 5}, {1.5f, 0.0f, 5}},  // off to the right
        {{5 * halfWidth, 0, -5}, {0.0f, 0.5f, -5}},               // behind: mirrored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.local.x << "," << c.local.y << "," << c.local.z);
        // Offsets can simply be added to the position while the camera is unrotated.
        glm::vec3 v = camera->WorldToViewportPoint(glm::vec3(1, 2, 3) + c.local);
        EXPECT_NEAR(v.x, c.viewport.x, 1e-4f);
        EXPECT_NEAR(v.y, c.viewport.y, 1e-4f);
        EXPECT_NEAR(v.z, c.viewport.z, 1e-4f);
    }

    // Turned to face +x, a point on +x is straight ahead; the screen's shape sets the aspect.
    camera->GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    CameraScreen::Of(engine).SetSize(1000, 1000);
    // On a square screen half-width equals half-height, so this point sits on the left edge; at
    // 16:9 it would land at about 0.22.
    glm::vec3 v = camera->WorldToViewportPoint({11.0f, 2.0f, 3.0f + 10.0f * halfHeight});
    EXPECT_NEAR(v.x, 0.0f, 1e-4f) << "+z is to the camera's left now";
    EXPECT_NEAR(v.z, 10.0f, 1e-4f);
    glm::vec3 s = camera->WorldToScreenPoint({11.0f, 2.0f, 3.0f});
    EXPECT_NEAR(s.x, 500.0f, 1e-2f);
    EXPECT_NEAR(s.y, 500.0f, 1e-2f);
}

TEST(CameraScreen, ASizeBelowOnePixelIsRefused) {
    Engine engine;
    Log::Reset();
    EXPECT_EQ(CameraScreen::Size(engine), glm::vec2(1920.0f, 1080.0f));
    // One bad side refuses the pair: the 600 is not kept either.
    CameraScreen::Of(engine).SetSize(0, 600);
    EXPECT_EQ(CameraScreen::Size(engine), glm::vec2(1920.0f, 1080.0f));
    EXPECT_TRUE(Log::Contains("0 x 600"));
}

}  // namespace
}  // namespace hr
