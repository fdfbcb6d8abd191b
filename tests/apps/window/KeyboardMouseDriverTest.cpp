/*
 * Checks how key and drag events become axes, buttons and key states. Events go into the driver,
 * but the tests read results from the input system only after `engine.Step`, which feeds the
 * drivers. Down and up edges and mouse motion last for one step, while held keys keep their state
 * until released. The final test adds a second driver to pin down who wins when both write the
 * same axis.
 */
#include <gtest/gtest.h>

#include "apps/window/KeyboardMouseDriver.h"
#include "engine/core/Log.h"
#include "engine/input/KeyCode.h"

namespace hr::window {
namespace {

class KeyboardMouseDriverTest : public testing::Test {
protected:
    // The log is shared by all tests, so it is cleared for the check on "not defined" to see only
    // its own test's messages.
    void SetUp() override { Log::Reset(); }
    Engine engine;
    // Member order matters: `input` is looked up from `engine` and `driver` is added to `input`,
    // so each initialiser needs the member above it.
    InputSystem& input = InputSystem::Of(engine);
    KeyboardMouseDriver& driver = input.AddDriver<KeyboardMouseDriver>();
};

TEST_F(KeyboardMouseDriverTest, KeysGiveTheMovementAxesWithOpposingKeysCancelling) {
    struct Case {
        std::vector<int> held;
        float horizontal, vertical;
    } cases[] = {
        {{KeyCode::W}, 0, 1},
        {{KeyCode::UpArrow}, 0, 1},
        {{KeyCode::S}, 0, -1},
        {{KeyCode::DownArrow}, 0, -1},
        {{KeyCode::A}, -1, 0},
        {{KeyCode::LeftArrow}, -1, 0},
        {{KeyCode::D}, 1, 0},
        {{KeyCode::RightArrow}, 1, 0},
        {{KeyCode::W, KeyCode::D}, 1, 1},
        {{KeyCode::W, KeyCode::S}, 0, 0},
        {{KeyCode::A, KeyCode::RightArrow}, 0, 0},
        {{KeyCode::W, KeyCode::UpArrow}, 0, 1},  // two keys for one direction do not add up
        {{}, 0, 0},
    };
    // The cases share one driver, so each ends with a release and a step; otherwise its keys would
    // still be held in the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.held));
        for (int code : c.held)
            driver.KeyDown(code);
        // Key events reach the axes only through a step, whose argument is the frame time in
        // seconds.
        engine.Step(0.02f);
        EXPECT_EQ(input.GetAxis("Horizontal"), c.horizontal);
        EXPECT_EQ(input.GetAxis("Vertical"), c.vertical);
        for (int code : c.held)
            EXPECT_TRUE(input.GetKey(code));
        driver.ReleaseAll();
        engine.Step(0.02f);
        EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);
        EXPECT_EQ(input.GetAxis("Vertical"), 0.0f);
        for (int code : c.held)
            EXPECT_FALSE(input.GetKey(code));
    }
}

TEST_F(KeyboardMouseDriverTest, ShiftAndSpaceAreButtonsWithEdgesAndATapWithinAFrameIsSeen) {
    driver.KeyDown(KeyCode::LeftShift);
    engine.Step(0.02f);
    EXPECT_TRUE(input.GetButtonDown("Sprint"));
    EXPECT_TRUE(input.GetKeyDown(KeyCode::LeftShift));
    driver.KeyDown(KeyCode::LeftShift);  // auto-repeat: no second edge
    engine.Step(0.02f);
    EXPECT_TRUE(input.GetButton("Sprint"));
    EXPECT_FALSE(input.GetButtonDown("Sprint"));

    driver.KeyDown(KeyCode::Space);  // pressed and let go between two frames
    driver.KeyUp(KeyCode::Space);
    // One step reports both edges of the tap, while GetButton already reads false because the key
    // is up by then. Reading only the held state would miss the tap.
    engine.Step(0.02f);
    EXPECT_TRUE(input.GetButtonDown("Jump"));
    EXPECT_TRUE(input.GetButtonUp("Jump"));
    EXPECT_FALSE(input.GetButton("Jump"));
    EXPECT_TRUE(input.GetKeyDown(KeyCode::Space));

    driver.KeyUp(KeyCode::LeftShift);
    driver.KeyUp(KeyCode::LeftShift);  // not held any more: ignored
    engine.Step(0.02f);
    EXPECT_TRUE(input.GetButtonUp("Sprint"));
    EXPECT_FALSE(input.GetButton("Sprint"));
    // The up edge belongs to one step only, so a further step without events must clear it.
    engine.Step(0.02f);
    EXPECT_FALSE(input.GetButtonUp("Sprint"));
    EXPECT_FALSE(Log::Contains("not defined"));
}

TEST_F(KeyboardMouseDriverTest, ADragMovesTheMouseAxesForOneFrameWithUpPositive) {
    driver.mouseSensitivity = 0.5f;
    // The two drags sum to 6 across and -4 down. Times the sensitivity of 0.5 that is 3 and -2,
    // and the vertical sign is flipped so that moving up reads as +2.
    driver.Drag(4.0f, 2.0f);
    driver.Drag(2.0f, -6.0f);  // the frame's motion adds up
    engine.Step(0.02f);
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 3.0f);
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse Y"), 2.0f);  // the mouse went up 4 pixels
    // The step before used up the motion; without a new drag the axes return to zero.
    engine.Step(0.02f);
    EXPECT_EQ(input.GetAxis("Mouse X"), 0.0f);
    EXPECT_EQ(input.GetAxis("Mouse Y"), 0.0f);
}

TEST_F(KeyboardMouseDriverTest, QAndETurnTheLookAxisSteadilyWhileHeld) {
    driver.keyTurnSpeed = 10.0f;
    driver.KeyDown(KeyCode::E);
    // The turn is speed times frame time: 10 * 0.02 = 0.2 here and 10 * 0.05 = 0.5 below, so the
    // turn per second does not depend on the frame rate.
    engine.Step(0.02f);
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 0.2f);
    engine.Step(0.05f);  // a longer frame turns further
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 0.5f);
    driver.KeyUp(KeyCode::E);
    driver.KeyDown(KeyCode::Q);
    engine.Step(0.02f);
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), -0.2f);
    driver.KeyDown(KeyCode::E);  // both: no turn
    engine.Step(0.02f);
    EXPECT_EQ(input.GetAxis("Mouse X"), 0.0f);
    driver.ReleaseAll();
    engine.Step(0.02f);
    EXPECT_EQ(input.GetAxis("Mouse X"), 0.0f);
    EXPECT_EQ(input.GetAxis("Mouse Y"), 0.0f);
}

// Only changes are written, so another driver's value is not overwritten while the keyboard is idle.
TEST_F(KeyboardMouseDriverTest, AnIdleKeyboardLeavesOtherWritersAlone) {
    // Writes the axis once per request: Feed clears `write`, so on later steps any change to the
    // axis must come from the keyboard driver.
    struct Joystick : InputDriver {
        float vertical = 0.0f;
        bool write = false;
        void Feed(InputSystem& in, Engine&) override {
            if (write) in.SetAxis("Vertical", vertical), write = false;
        }
    };
    Joystick& stick = input.AddDriver<Joystick>();  // fed after the keyboard
    stick.vertical = 0.5f, stick.write = true;
    engine.Step(0.02f);
    EXPECT_EQ(input.GetAxis("Vertical"), 0.5f);
    // Neither driver writes in this step. A keyboard that wrote its zero each frame would wipe out
    // the 0.5.
    engine.Step(0.02f);
    EXPECT_EQ(input.GetAxis("Vertical"), 0.5f);

    driver.KeyDown(KeyCode::W);
    // Pressing W is a change, so the keyboard now writes 1 over the joystick's old value.
    engine.Step(0.02f);
    EXPECT_EQ(input.GetAxis("Vertical"), 1.0f);
    stick.vertical = -0.25f, stick.write = true;
    engine.Step(0.02f);
    EXPECT_EQ(input.GetAxis("Vertical"), -0.25f);
    engine.Step(0.02f);  // W still held, unchanged: the joystick's value stands
    EXPECT_EQ(input.GetAxis("Vertical"), -0.25f);
}

}  // namespace
}  // namespace hr::window
