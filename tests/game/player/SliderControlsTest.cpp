// The alternative controls: the walking and turning sliders (PlayerControl, PlayerRotate) and the
// look-to-turn controller (MoveMouse).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Slider.h"
#include "game/player/MoveMouse.h"
#include "game/player/PlayerControl.h"
#include "game/player/PlayerRotate.h"
#include "tests/game/player/PlayerTestSupport.h"

namespace {

using game::PlayerControl;

// Moves sliders, keys and the mouse axis, and checks the resulting animation flags, headings and
// fall speed. The walking slider and the W and S keys feed the same character's Animator and take
// the run state from the game manager, so SetUp creates both before a control is attached. A
// slider at 0.5 is at rest, which lets a test isolate the keys. The stop switch is static and
// shared by the walking slider and the look controller, so it is cleared before and after each
// test.
class SliderControlsTest : public playertest::PlayerSceneTest {
protected:
    void SetUp() override {
        PlayerSceneTest::SetUp();
        PlayerControl::stopControls = false;
        gm = Manager();
        character = engine.CreateObject("Teacher");
        animator = character->AddComponent<hr::Animator>();
    }
    // The flag outlives the fixture; left set, it would freeze the controls in whatever test runs
    // next.
    void TearDown() override { PlayerControl::stopControls = false; }

    hr::Slider* MakeSlider(const char* name) {
        hr::GameObject* o = engine.CreateObject(name);
        auto* s = o->AddComponent<hr::Slider>();
        s->value = 0.5f;
        return s;
    }
    // Packs the three flags into one string in a fixed order, so "010" means back alone and one
    // comparison also catches a flag that should be off.
    std::string Bools() const {
        std::string out;
        for (const char* p : {"walk", "back", "run"})
            out += animator->GetBool(p) ? '1' : '0';
        return out;  // walk, back, run
    }

    game::GameManager* gm = nullptr;
    hr::GameObject* character = nullptr;
    hr::Animator* animator = nullptr;
};

TEST_F(SliderControlsTest, TurningSliderTurnsFiftyDegreesASecondAndSnapsBackWhenReleased) {
    hr::Slider* slider = MakeSlider("TurnSlider");
    auto* rotate = slider->GetGameObject().AddComponent<game::PlayerRotate>();
    rotate->CurrentPlayer = character;
    // Ten steps of 0.1 s make one second, so the yaw equals the turning speed: -50 below the
    // centre, 50 above it and 0 at rest.
    struct Case {
        float value, yawAfterOneSecond;
    } cases[] = {{0.2f, -50.0f}, {0.8f, 50.0f}, {0.5f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        character->GetTransform().SetEulerAngles({0, 0, 0});
        slider->value = c.value;
        Steps(10, 0.1f);
        // The difference is wrapped before comparing, because a heading of -50 may be read back as
        // 310.
        EXPECT_NEAR(hr::NormalizeDegrees(character->GetTransform().EulerAngles().y - c.yawAfterOneSecond),
                    0.0f, 1e-3f);
    }

    int changes = 0;
    // Counts notifications over the direct write, the frame and the snap back; together they must
    // add up to one.
    slider->onValueChanged.AddListener([&](float) { ++changes; });
    slider->value = 0.9f;
    Steps(1);
    rotate->abc();
    EXPECT_EQ(slider->Value(), 0.5f);
    EXPECT_EQ(changes, 1);
    // Taken after the slider is back at 0.5, so a change over the next five frames would mean the
    // turn was still going.
    float heading = character->GetTransform().EulerAngles().y;
    Steps(5);
    EXPECT_FLOAT_EQ(character->GetTransform().EulerAngles().y, heading) << "turning stopped";
}

TEST_F(SliderControlsTest, WalkingSliderDrivesWalkBackAndRunFromItsSide) {
    hr::Slider* slider = MakeSlider("WalkSlider");
    auto* control = slider->GetGameObject().AddComponent<PlayerControl>();
    control->CurrentPlayer = character;

    slider->value = 0.2f;
    Steps(1);
    EXPECT_EQ(Bools(), "010");
    slider->value = 0.8f;
    Steps(1);
    EXPECT_EQ(Bools(), "100");
    EXPECT_EQ(animator->speed, 1.0f);

    // Each call flips the manager's run state at once; the animator speed follows in the next
    // frame.
    control->RunFast();
    EXPECT_TRUE(gm->Run);
    Steps(1);
    EXPECT_EQ(Bools(), "100") << "the slider alone never sets run";
    EXPECT_EQ(animator->speed, 1.6f);
    control->RunFast();
    EXPECT_FALSE(gm->Run);

    slider->value = 0.5f;  // the centre leaves everything as it was
    Steps(1);
    EXPECT_EQ(Bools(), "100");
}

TEST_F(SliderControlsTest, WAndSKeysWalkRunAndBackUntilReleased) {
    hr::Slider* slider = MakeSlider("WalkSlider");
    slider->GetGameObject().AddComponent<PlayerControl>()->CurrentPlayer = character;
    // Runs a frame with no key held, so the presses below arrive as new ones. The slider rests at
    // 0.5 and leaves the flags alone, so they can only come from the keys.
    Steps(1);
    struct Case {
        int key;
        bool run;
        const char* pressed;
    } cases[] = {
        {hr::KeyCode::S, false, "010"},
        {hr::KeyCode::W, false, "100"},
        {hr::KeyCode::W, true, "001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << hr::KeyCode::NameOf(c.key) << " run " << c.run);
        gm->Run = c.run;
        // An odd speed serves as a marker. If it is still 0.3 after the press, the key did not
        // touch the speed; walking with W resets it to 1, while running and S leave it.
        animator->SetSpeed(0.3f);
        script.SetKey(c.key, true);
        Steps(1);
        EXPECT_EQ(Bools(), c.pressed);
        EXPECT_EQ(animator->speed, c.key == hr::KeyCode::W && !c.run ? 1.0f : 0.3f);
        Steps(1);
        EXPECT_EQ(Bools(), c.pressed) << "holding the key changes nothing";
        script.SetKey(c.key, false);
        // Letting go clears the flags within one frame, which also gives the next case a clean
        // start.
        Steps(1);
        EXPECT_EQ(Bools(), "000");
    }
}

TEST_F(SliderControlsTest, StopControlsFreezesTheWalkingSliderAndTheLookButNotTheFall) {
    hr::Slider* slider = MakeSlider("WalkSlider");
    slider->GetGameObject().AddComponent<PlayerControl>()->CurrentPlayer = character;
    hr::GameObject* looker = engine.CreateObject("Looker");
    // High up and with no floor below, so the controller keeps falling throughout.
    looker->GetTransform().SetPosition({0, 100, 0});
    looker->AddComponent<hr::CharacterController>();
    auto* look = looker->AddComponent<game::MoveMouse>();

    // Set before the first frame, so the look controller never gets to apply its own heading of 0
    // over the 45 set below.
    PlayerControl::stopControls = true;
    slider->value = 0.2f;
    script.SetKey(hr::KeyCode::W, true);
    script.SetAxis("Mouse X", 1.0f);
    looker->GetTransform().SetEulerAngles({0, 45, 0});
    Steps(3);
    EXPECT_EQ(Bools(), "000");
    EXPECT_EQ(look->Yaw(), 0.0f);
    EXPECT_NEAR(looker->GetTransform().EulerAngles().y, 45.0f, 1e-3f);
    // The full gravity value is added per frame, without scaling by the frame time: three frames
    // give 3 * -9.81 = -29.43.
    EXPECT_FLOAT_EQ(look->MoveVector().y, 3 * -9.81f) << "gravity is added every frame regardless";
}

TEST_F(SliderControlsTest, MoveMouseSnapsToHeadingZeroThenTurnsWithTheSwipe) {
    hr::GameObject* looker = engine.CreateObject("Looker");
    looker->GetTransform().SetEulerAngles({0, 45, 0});
    looker->GetTransform().SetPosition({0, 100, 0});
    looker->AddComponent<hr::CharacterController>();
    auto* look = looker->AddComponent<game::MoveMouse>();
    // The controller keeps its own yaw, which starts at 0, and writes it over the object's 45 in
    // the first frame.
    Steps(1);
    EXPECT_NEAR(hr::NormalizeDegrees(looker->GetTransform().EulerAngles().y), 0.0f, 1e-3f);

    script.SetAxis("Mouse X", 1.5f);
    script.SetAxis("Mouse Y", 1.0f);
    Steps(2);
    // At this frame length the swipe counts 2 degrees per unit and frame: 1.5 * 2 * 2 = 6. Pitch
    // runs the other way, 1 * 2 * 2 = 4 with a minus sign.
    EXPECT_FLOAT_EQ(look->Yaw(), 6.0f);
    EXPECT_FLOAT_EQ(look->Pitch(), -4.0f);
    EXPECT_NEAR(looker->GetTransform().EulerAngles().y, 6.0f, 1e-3f);
    EXPECT_NEAR(looker->GetTransform().EulerAngles().x, 0.0f, 1e-3f) << "pitch is not applied";

    // The fall: the world's gravity is summed once a frame and moves the controller by it.
    hr::PhysicsWorld::Of(engine).SetGravity({0, -20, 0});
    float before = looker->GetTransform().Position().y;
    // Three frames have already built up a fall speed of about -29.43, so the check is on the
    // change and not on the total.
    glm::vec3 v = look->MoveVector();
    Steps(1, 0.1f);
    EXPECT_FLOAT_EQ(look->MoveVector().y, v.y - 20.0f);
    // The frame time scales the movement but not the gravity sum: the speed goes to -49.43, which
    // over 0.1 s is a drop of about 4.94 m.
    EXPECT_NEAR(looker->GetTransform().Position().y, before + look->MoveVector().y * 0.1f, 1e-3f);
}

}  // namespace
