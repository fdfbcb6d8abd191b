/*
 * Runs Animation through whole engine frames and checks which clip plays, how far it has run and
 * how strongly it is blended. AnimationTest fills in the clips of a dormant object, enters it and
 * steps the engine by a fixed delta, so expected times can be worked out by hand. AnimSceneTest
 * loads fixture scenes instead, to check that the settings arrive from scene files and that a bad
 * one fails the load.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/serial/Content.h"

namespace hr {
namespace {

constexpr float kDt = 0.1f;

class AnimationTest : public testing::Test {
protected:
    void SetUp() override {
        Log::Reset();
        // The settings go in while the object is dormant, so that waking sees the finished clip
        // list; nothing plays until a test asks for it.
        animation->playAutomatically = false;
        animation->clips = {
            {"idle", 1.0f, WrapMode::Loop}, {"walk", 1.0f, WrapMode::Loop}, {"die", 1.0f, WrapMode::Once}};
        engine.Enter(*model);
    }
    // Frames until `name` stops playing (at most 100).
    int FramesUntilStopped(const char* name) {
        int frames = 0;
        // The cap turns a clip that does not stop into a wrong count of 100 instead of a hang.
        while (animation->IsPlaying(name) && frames < 100) {
            engine.Step(kDt);
            ++frames;
        }
        return frames;
    }

    Engine engine;
    GameObject* model = engine.CreateObject("Model", nullptr, /*dormant=*/true);
    Animation* animation = model->AddComponent<Animation>();
};

TEST_F(AnimationTest, AOnceClipFinishesAfterItsLengthOverItsSpeed) {
    // Frames are length / speed / kDt: 1 / 0.5 / 0.1 = 20 at half speed, 1 / 2 / 0.1 = 5 at
    // double. The runs share one state, so the rewind to 0 also gives the next run its full
    // length.
    struct Case {
        float speed;
        int frames;
    } cases[] = {{1.0f, 10}, {0.5f, 20}, {2.0f, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        animation->State("die")->speed = c.speed;
        animation->Play("die");
        EXPECT_EQ(FramesUntilStopped("die"), c.frames);
        EXPECT_EQ(animation->State("die")->Time(), 0.0f) << "rewound when it ends";
    }
}

TEST_F(AnimationTest, ALoopClipRunsOnAndPlayingItAgainDoesNotRestartIt) {
    animation->Play("idle");
    for (int i = 0; i < 15; ++i)
        engine.Step(kDt);
    EXPECT_TRUE(animation->IsPlaying("idle"));
    // 15 frames of 0.1 s on a 1 s clip give 1.5: normalized time counts the loops and does not
    // wrap to 0.5.
    EXPECT_NEAR(animation->State("idle")->NormalizedTime(), 1.5f, 1e-4f);
    animation->Play("idle");
    animation->CrossFade("idle");
    EXPECT_NEAR(animation->State("idle")->NormalizedTime(), 1.5f, 1e-4f);

    animation->Play("walk");
    EXPECT_FALSE(animation->IsPlaying("idle")) << "Play plays the clip alone";
    EXPECT_EQ(animation->State("idle")->Time(), 0.0f);
}

TEST_F(AnimationTest, CrossFadeBlendsTheOldClipOutOverTheFadeLength) {
    animation->Play("idle");
    animation->CrossFade("walk", 0.3f);
    // One frame is 0.1 s of a 0.3 s fade, so the new clip weighs 1/3; the third frame completes
    // the fade and drops the old clip. The new clip's time runs from the start of the fade, hence
    // 0.3 at the end.
    engine.Step(kDt);
    EXPECT_TRUE(animation->IsPlaying("idle")) << "still fading out";
    EXPECT_NEAR(animation->State("walk")->Weight(), 1.0f / 3.0f, 1e-4f);
    engine.Step(kDt);
    engine.Step(kDt);
    EXPECT_FALSE(animation->IsPlaying("idle"));
    EXPECT_EQ(animation->State("walk")->Weight(), 1.0f);
    EXPECT_NEAR(animation->State("walk")->Time(), 0.3f, 1e-4f);
}

TEST_F(AnimationTest, StopUnknownClipsAndTheDefaultClip) {
    animation->Play("run");
    EXPECT_FALSE(animation->IsPlaying());
    EXPECT_TRUE(Log::Contains("'run'"));
    EXPECT_EQ(animation->State("run"), nullptr);

    animation->clip = "idle";
    animation->Play();
    EXPECT_TRUE(animation->IsPlaying("idle"));
    animation->Stop();
    EXPECT_FALSE(animation->IsPlaying());

    animation->playAutomatically = true;
    model->SetActive(false);
    model->SetActive(true);
    EXPECT_TRUE(animation->IsPlaying("idle")) << "played automatically when it is enabled again";
}

TEST_F(AnimationTest, ABadOrRepeatedClipIsReportedAndSkipped) {
    GameObject* other = engine.CreateObject("Other", nullptr, /*dormant=*/true);
    auto* legacy = other->AddComponent<Animation>();
    // Entry 1 has an empty name and entry 3 a negative length. Entry 2 repeats "a" and the earlier
    // one stays, so the length reads 1, not 2.
    legacy->clips = {{"a", 1.0f, WrapMode::Once},
                     {"", 1.0f, WrapMode::Once},
                     {"a", 2.0f, WrapMode::Loop},
                     {"b", -1.0f, WrapMode::Once}};
    engine.Enter(*other);
    EXPECT_EQ(legacy->State("a")->Length(), 1.0f);
    EXPECT_EQ(legacy->State("b"), nullptr);
    EXPECT_TRUE(Log::Contains("clips[1]"));
    EXPECT_TRUE(Log::Contains("clips[2] ('a') repeats a name"));
    EXPECT_TRUE(Log::Contains("clips[3]"));
}

class AnimSceneTest : public testing::Test {
protected:
    void SetUp() override {
        Log::Reset();
        std::vector<LoadIssue> issues;
        auto content =
            Content::Open(std::string(HOMEROOM_SOURCE_DIR) + "/tests/engine/anim/fixtures", issues);
        // A fatal failure in SetUp keeps the test body from running, so no test uses an engine
        // without its content.
        ASSERT_TRUE(content);
        Content::Install(engine, std::move(content), issues);
        ASSERT_TRUE(issues.empty()) << FormatIssues(issues);
    }
    Engine engine;
};

TEST_F(AnimSceneTest, SettingsLoadFromTheScene) {
    std::string error;
    ASSERT_TRUE(engine.LoadSceneNow("Models", error)) << error;
    // No frame is stepped before these checks: the default state and the playing clip must be in
    // place when the load returns.
    auto* animator = engine.Find("Teacher")->GetComponent<Animator>();
    EXPECT_EQ(animator->CurrentState(), "Idle");
    EXPECT_EQ(animator->speed, 1.5f);
    EXPECT_EQ(animator->StateLength("Dancing4"), 3.0f);
    auto* legacy = engine.Find("Dog")->GetComponent<Animation>();
    EXPECT_TRUE(legacy->IsPlaying("idle"));
    EXPECT_EQ(legacy->State("idle")->GetWrapMode(), WrapMode::Loop);
    EXPECT_EQ(legacy->State("die")->GetWrapMode(), WrapMode::Once) << "once unless said";
}

TEST_F(AnimSceneTest, AWrapModeThatIsNotOnceOrLoopIsReportedWithItsPlace) {
    std::string error;
    EXPECT_FALSE(engine.LoadSceneNow("BadWrap", error));
    // The message has to lead to the mistake: the file, the field and the values it accepts.
    EXPECT_NE(error.find("BadWrap.json"), std::string::npos) << error;
    EXPECT_NE(error.find("wrapMode"), std::string::npos) << error;
    EXPECT_NE(error.find("\"once\" or \"loop\""), std::string::npos) << error;
}

}  // namespace
}  // namespace hr
