/*
 * Steps an engine by hand to check that a sprite fade lowers the alpha in game time and ends by
 * hiding its object, and that without a sprite it only reports the problem.
 */
#include "game/presentation/SpriteFade.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"

using game::SpriteFade;

namespace {

class SpriteFadeTest : public testing::Test {
protected:
    // The log is static and outlives a test, so an old message could otherwise satisfy a Contains
    // check.
    void SetUp() override { hr::Log::Reset(); }
    hr::Engine engine;
};

TEST_F(SpriteFadeTest, FadesAtItsSpeedInGameTimeAndHidesItsObjectAFrameAfterReachingZero) {
    hr::GameObject* footprint = engine.CreateObject("Footprint");
    auto* sprite = footprint->AddComponent<hr::SpriteRenderer>();
    sprite->color = {0.5f, 0.4f, 0.3f, 1.0f};
    footprint->AddComponent<SpriteFade>()->fadeSpeed = 0.5f;
    engine.Step(0.05f);  // starts; the first step uses this frame's duration
    // One frame removes 0.5 * 0.05 = 0.025 from the alpha of 1.
    EXPECT_NEAR(sprite->color.a, 0.975f, 1e-5);
    engine.time.timeScale = 0.0f;
    for (int i = 0; i < 20; ++i)
        engine.Step(0.05f);
    EXPECT_NEAR(sprite->color.a, 0.975f, 1e-5) << "no fading while time stands still";
    engine.time.timeScale = 1.0f;
    int frames = 0;
    // The limit of 100 frames ends the loop if the object is never hidden; the range check below
    // then fails.
    while (footprint->ActiveSelf() && frames < 100) {
        engine.Step(0.05f);
        ++frames;
    }
    // 39 more frames of 0.025 reach 0 (a frame more when rounding leaves a sliver), one frame is
    // spent at 0, and the next ends the fade.
    EXPECT_GE(frames, 41);
    EXPECT_LE(frames, 42);
    EXPECT_EQ(sprite->color.a, 0.0f);
    EXPECT_FLOAT_EQ(sprite->color.r, 0.5f) << "only the alpha changes";
    EXPECT_FALSE(footprint->ActiveSelf());
    EXPECT_TRUE(hr::Log::Contains("Fade complete!"));
}

TEST_F(SpriteFadeTest, WithoutASpriteRendererItReportsTheObjectAndLeavesItAlone) {
    hr::GameObject* plain = engine.CreateObject("Plain");
    plain->AddComponent<SpriteFade>();
    // Several frames run, so the missing renderer must be harmless beyond the start as well.
    for (int i = 0; i < 5; ++i)
        engine.Step(0.05f);
    EXPECT_TRUE(hr::Log::Contains("no SpriteRenderer component found on 'Plain'"));
    EXPECT_TRUE(plain->ActiveSelf());
    EXPECT_FALSE(hr::Log::Contains("Fade complete!"));
}

}  // namespace
