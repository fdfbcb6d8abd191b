/*
 * Checks the path input takes from a scripted driver to the static Input readers. The fixture
 * attaches a ScriptInputDriver to the engine's InputSystem; a test writes switches or axes on it,
 * calls Engine::Step, then reads through Input or from a probe component's Update. Written values
 * stay invisible until the next step begins, so the order is write, step, read. Other cases cover
 * undefined names, reading with no input system, the JSON dump and the key name table.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptInputDriver.h"

namespace hr {
namespace {

// Writes what a component sees of one switch each Update: D(own), H(eld), U(p) or '-'.
class SwitchProbe : public Component {
public:
    // Set by the test, so one probe type serves both buttons and keys. They must be filled in
    // before the next step, because Update calls them unchecked and an empty std::function throws.
    std::function<bool()> down, held, up;
    std::vector<std::string> frames;
    void Update() override {
        // Each letter keeps its own position, so a press and release inside one frame reads "D-U"
        // and cannot be mistaken for a plain release, "--U".
        frames.push_back(std::string(down() ? "D" : "-") + (held() ? "H" : "-") + (up() ? "U" : "-"));
    }
};

class InputTest : public testing::Test {
protected:
    // The engine, input system and driver are members and exist before SetUp runs, so this also
    // drops what their construction logged.
    void SetUp() override { Log::Reset(); }
    Engine engine;
    // Declaration order matters here: the input system comes from the engine above, and the driver
    // below is added to this reference.
    InputSystem& input = InputSystem::Of(engine);
    ScriptInputDriver& script = input.AddDriver<ScriptInputDriver>();
};

TEST_F(InputTest, EdgesLastOneFrameAndSwitchesHoldUntilReleased) {
    struct Kind {
        const char* what;
        std::function<void(ScriptInputDriver&, bool)> write;
        std::function<bool()> down, held, up;
    } kinds[] = {
        {"button Jump", [](ScriptInputDriver& s, bool d) { s.SetButton("Jump", d); },
         [] { return Input::GetButtonDown("Jump"); }, [] { return Input::GetButton("Jump"); },
         [] { return Input::GetButtonUp("Jump"); }},
        {"key W", [](ScriptInputDriver& s, bool d) { s.SetKey(KeyCode::W, d); },
         [] { return Input::GetKeyDown(KeyCode::W); }, [] { return Input::GetKey(KeyCode::W); },
         [] { return Input::GetKeyUp(KeyCode::W); }},
    };
    // What the script writes before each frame, and what the frame's Update sees.
    struct Frame {
        // Applied in order before the step. An empty list writes nothing, and the switch then has
        // to keep its state by itself.
        std::vector<bool> writes;
        const char* seen;
    } frames[] = {
        {{true}, "DH-"},  {{}, "-H-"}, {{true}, "-H-"},
        {{false}, "--U"}, {{}, "---"}, {{true, false}, "D-U"},  // a tap between two frames
        {{}, "---"},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.what);
        SwitchProbe* probe = engine.CreateObject(kind.what)->AddComponent<SwitchProbe>();
        probe->down = kind.down, probe->held = kind.held, probe->up = kind.up;
        std::vector<std::string> expected;
        for (const Frame& f : frames) {
            // For the first frame this is false and must still be false after true was written;
            // only the step may turn it on.
            bool heldBefore = kind.held();
            for (bool d : f.writes)
                kind.write(script, d);
            EXPECT_EQ(kind.held(), heldBefore) << "a change waits for the start of the next frame";
            engine.Step(0.1f);
            expected.push_back(f.seen);
        }
        // Comparing whole lists also proves that Update ran exactly once per step, seven entries
        // for seven frames.
        EXPECT_EQ(probe->frames, expected);
        engine.Destroy(&probe->GetGameObject());
    }
}

TEST_F(InputTest, AxesHoldTheirValueUntilWrittenAgain) {
    script.SetAxis("Vertical", 1.0f);
    script.SetAxis("Mouse X", -0.5f);
    engine.Step(0.1f);
    // A second step with nothing written shows that an axis, unlike a button edge, survives the
    // frame change.
    engine.Step(0.1f);
    EXPECT_EQ(Input::GetAxis("Vertical"), 1.0f);
    EXPECT_EQ(Input::GetAxisRaw("Mouse X"), -0.5f);
    script.SetAxis("Vertical", 0.0f);
    script.SetAxis("Horizontal", NAN);  // refused
    engine.Step(0.1f);
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
    // Had NaN been stored, this would fail, since NaN equals nothing.
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_TRUE(Log::Contains("'Horizontal' refused a value that is not a finite number"));
}

TEST_F(InputTest, UnknownNamesReadAsNothingWithOneWarningEach) {
    // Counts warnings whatever their text, so an unrelated one would also break the expected
    // total.
    auto warnings = [] {
        int n = 0;
        for (const LogEntry& e : Log::Entries())
            n += e.level == LogLevel::Warning;
        return n;
    };
    EXPECT_EQ(Input::GetAxis("Steer"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Steer"), 0.0f);
    EXPECT_FALSE(Input::GetButtonDown("Crouch"));
    // The read above has already used up the one warning for Crouch; neither this write nor the
    // later read may add another.
    script.SetButton("Crouch", true);
    engine.Step(0.1f);
    EXPECT_FALSE(Input::GetButton("Crouch"));
    EXPECT_EQ(warnings(), 2) << "one per name";
    EXPECT_TRUE(Log::Contains("input axis 'Steer' is not defined"));
    EXPECT_FALSE(input.HasButton("Crouch")) << "writing does not define it";

    input.DefineButton("Crouch");
    script.SetButton("Crouch", true);
    engine.Step(0.1f);
    EXPECT_TRUE(Input::GetButtonDown("Crouch"));
}

TEST(Input, ReadsNothingWithoutAnInputSystem) {
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);  // no engine at all
    Engine engine;
    // An engine exists now, but nothing has asked for its InputSystem, so reads still fall back to
    // false.
    EXPECT_FALSE(Input::GetButton("Jump"));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
}

TEST_F(InputTest, DumpListsAxesAndWhatIsHeld) {
    script.SetAxis("Horizontal", 0.5f);
    script.SetButton("Sprint", true);
    script.SetButton("Jump", true);
    // Jump is pressed and released before the step, so it ends the frame up and must be missing
    // from the held buttons.
    script.SetButton("Jump", false);
    script.SetKey(KeyCode::LeftShift, true);
    script.SetKey(KeyCode::W, true);
    engine.Step(0.1f);
    nlohmann::json out;
    input.Dump(out);
    EXPECT_EQ(out["input"]["axes"]["Horizontal"], 0.5f);
    EXPECT_EQ(out["input"]["axes"]["Mouse Y"], 0.0f);
    EXPECT_EQ(out["input"]["buttons"], nlohmann::json::array({"Sprint"}));
    // W (119) comes before LeftShift (304) although LeftShift was written first, so the list does
    // not follow the order of writing.
    EXPECT_EQ(out["input"]["keys"], nlohmann::json::array({"W", "LeftShift"}));
}

TEST(KeyCode, NamesAndCodes) {
    struct Case {
        const char* name;
        int code;
    } cases[] = {{"W", 119},    {"w", 119},         {"S", 115}, {"A", 97},      {"D", 100},      {"L", 108},
                 {"Space", 32}, {"leftshift", 304}, {"7", 55},  {"Alpha7", 55}, {"UpArrow", 273}};
    // Case is ignored, and a digit has two spellings: "7" and "Alpha7" both give 55.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KeyCode::FromName(c.name), c.code);
    }
    // Part of a name is not enough: "LeftShift" is known, "Shift" alone is not.
    EXPECT_EQ(KeyCode::FromName("Shift"), std::nullopt);
    EXPECT_EQ(KeyCode::FromName(""), std::nullopt);
    EXPECT_EQ(KeyCode::NameOf(KeyCode::LeftShift), "LeftShift");
    EXPECT_EQ(KeyCode::NameOf(KeyCode::Z), "Z");
    // A code without a name comes back as its number in text.
    EXPECT_EQ(KeyCode::NameOf(999), "999");
}

}  // namespace
}  // namespace hr
