/*
 * Exercises the text scripts that drive the engine: first the parser by itself, then whole scripts
 * run against a small fixture scene. Most run tests go through one helper, which parses the text,
 * starts a runner on a new engine, runs the script and hands back a success flag with an error
 * text. Expected errors are matched as parts of the message, usually with the script name and line
 * number in front. Engines are not shared between runs, but the declared keys, the extra command
 * word and the list that word fills live at namespace scope and outlast each run.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "apps/runner/ScriptRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SavedKeys.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyCode.h"
#include "engine/platform/AdsSimulator.h"
#include "engine/platform/Clock.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Text.h"

namespace {

// Content root shared by the helper and by the missing-scene test. The std::string wrapper lets +
// join it to the literal.
const std::string kFixture = std::string(HOMEROOM_SOURCE_DIR) + "/tests/fixtures/script";

// Result of one scripted run. ok starts false, so a run counts as passed only when the runner says
// so. On a set-up failure error carries the parser's message as it is, or the start message
// prefixed with "start: ".
struct Outcome {
    bool ok = false;
    std::string error;
};

// Runs `text` on a fresh engine with the fixture scene, a seeded store and 0.1 s frames; `inspect`
// looks at the engine afterwards.
Outcome RunScript(const std::string& text, const std::function<void(hr::Engine&)>& inspect = {},
                  std::optional<double> limit = {}) {
    // Declared before the runner that is built on it, so it is destroyed after the runner.
    hr::Engine engine;
    hr::ScriptRunner runner(engine);
    hr::RunOptions options;
    options.content = kFixture;
    // The frame counts expected by the cases depend on this step: at 0.1 s a frame, "wait 0.5"
    // takes 5 frames and "wait 1" takes 10. Changing it means reworking those numbers.
    options.dt = 0.1f;
    options.maxSeconds = limit;
    auto store = std::make_unique<hr::MemoryStore>();
    // One value each of integer, float and string type, which the prefs checks compare with. They
    // must be set here, because the store is moved into the options below and the local pointer is
    // null afterwards.
    store->SetInt("Coins", 1050);
    store->SetFloat("Volume", 0.8f);
    store->SetString("Name", "Ada");
    options.store = std::move(store);
    std::string error;
    hr::Script script;
    // "case.script" is the name that error messages carry, so the expected texts rely on it. A
    // failure here or in Start returns early, and inspect is then never called.
    if (!hr::Script::Parse(text, "case.script", ".", script, error)) return {false, error};
    if (!runner.Start(std::move(options), error, &script)) return {false, "start: " + error};
    // Braced initialisers are evaluated left to right, so the script has finished before the error
    // is read. With a plain function call that order would not be guaranteed.
    Outcome out{runner.Run(script), runner.Error()};
    // Called after a failed run too, while the engine is still alive. References into the engine
    // must not be kept past the callback. An empty function tests as false and is skipped.
    if (inspect) inspect(engine);
    return out;
}

TEST(ScriptParseTest, SplitsWordsQuotesAndCommentsAndReadsTheSetUpLines) {
    hr::Script script;
    std::string error;
    const char* text =
        "# A scenario.\n"
        "# scene: Panel\n"
        "# content: ../somewhere\n"
        "# dt: 0.05\n"
        "\n"
        "click \"Main Camera/Ok Button\"   # tap it\n"
        "expect text Row#2 == \"say \\\"hi\\\" \\\\ #not a comment\"\n"
        "# scene: Ignored (set-up lines come first)\n";
    ASSERT_TRUE(hr::Script::Parse(text, "s.script", "/scripts", script, error)) << error;
    // The scene line at the end of the text follows commands, so it counts as an ordinary comment
    // and leaves Panel in place.
    EXPECT_EQ(script.scene, "Panel");
    // A relative content path is joined to the directory given to Parse. The ".." stays in the
    // result, since paths compare by their elements and are not normalised first.
    EXPECT_EQ(script.content, std::filesystem::path("/scripts/../somewhere"));
    ASSERT_TRUE(script.dt);
    EXPECT_FLOAT_EQ(*script.dt, 0.05f);
    ASSERT_EQ(script.lines.size(), 2u);
    EXPECT_EQ(script.lines[0].number, 6);
    // The source text kept for messages loses the trailing comment and the spaces before it, but
    // keeps its quotes, while the parsed word below has them removed.
    EXPECT_EQ(script.lines[0].source, "click \"Main Camera/Ok Button\"");
    ASSERT_EQ(script.lines[0].words.size(), 2u);
    EXPECT_EQ(script.lines[0].words[1].text, "Main Camera/Ok Button");
    EXPECT_TRUE(script.lines[0].words[1].quoted);
    const auto& words = script.lines[1].words;
    // The five words are expect, text, Row#2, == and the quoted text, which stays one word despite
    // its spaces.
    ASSERT_EQ(words.size(), 5u);
    EXPECT_EQ(words[2].text, "Row#2") << "a # inside a word is part of it";
    EXPECT_EQ(words[4].text, "say \"hi\" \\ #not a comment");
}

TEST(ScriptParseTest, ReportsBadLinesWithFileAndLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The first case has a good line before the bad one, so the reported 2 shows that lines are
    // really counted. It also shows that a quote must close on its own line. The last two show
    // that set-up lines are checked as well: a zero frame duration and an empty value are errors,
    // not ignored comments.
    const Case cases[] = {
        {"frames 1\nclick \"Canvas/Go\n", "bad.script:2: a quote is not closed"},
        {"click \"Canvas\"Go\n", "bad.script:1: a closing quote must end its word"},
        {"# dt: 0\nframes 1\n", "bad.script:1: expected a frame duration"},
        {"# scene:\n", "bad.script:1: '# scene:' needs a value"},
    };
    for (const Case& c : cases) {
        hr::Script script;
        std::string error;
        EXPECT_FALSE(hr::Script::Parse(c.text, "bad.script", ".", script, error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

// Table of short scripts, each run on an engine and store of its own, so a click or drag in one
// case cannot affect the next and cases can be added in any order.
TEST(ScriptRunTest, CommandsAndChecksHoldOrFailWithTheirLine) {
    struct Case {
        const char* script;
        const char* error;  // empty: the script passes
    };
    // The cases lean on the fixture scene: Label starts as "idle", a click on Go makes it "went",
    // and Volume spans 0 to 10, so 7.5 is accepted and 11 refused. Indexes count from zero and are
    // checked: with two Text components, Text[1] is the last and Text[2] is out of range. An index
    // after the object path picks the object, one after the type picks the component. Quoting
    // matters too, as "1050" in quotes is refused against the integer Coins instead of being
    // converted.
    const Case cases[] = {
        // clicks and text
        {"click Canvas/Go\nexpect text Canvas/Label == \"went\"", ""},
        {"expect text Canvas/Label == idle\nexpect text Canvas/Label contains dl\nexpect text Canvas/Label "
         "!= went",
         ""},
        {"frames 1\nexpect text Canvas/Label == went",
         "case.script:2: expect text Canvas/Label == went: it is \"idle\""},
        {"click Canvas/Nope", "case.script:1: there is no object 'Canvas/Nope'"},
        {"click Canvas/Hidden/Inner", "is inactive: its parent 'Canvas/Hidden' is switched off"},
        {"click Canvas/Plain", "'Canvas/Plain' has no Button or Toggle"},
        {"click Canvas/Locked", "'Canvas/Locked' does not take the tap: it is not interactable"},
        {"click Canvas/Switch\nexpect field Canvas/Switch Toggle.isOn == true", ""},
        // presence and activity
        {"expect inactive Canvas/Hidden/Inner\nexpect missing Canvas/Nope\nexpect exists Canvas/Hidden", ""},
        {"expect active Canvas/Hidden", "'Canvas/Hidden' is inactive: it is switched off itself"},
        {"expect missing Canvas/Go", "'Canvas/Go' exists"},
        {"click Canvas/Next\nexpect inactive Canvas/Row[1]\nexpect active Canvas/Row", ""},
        // the store
        {"expect prefs.Coins == 1050\nexpect prefs.Coins >= 1000\nexpect prefs.Coins < 1050.5\n"
         "expect prefs.Volume == 0.8\nexpect prefs.Name == \"Ada\"\nexpect prefs.Name != Bob\n"
         "expect prefs.Nope missing\nexpect prefs.Coins exists",
         ""},
        {"expect prefs.Coins == \"1050\"", "a quoted value compares only with text"},
        {"expect prefs.Coins > 1050", "expect prefs.Coins > 1050: it is 1050"},
        {"expect prefs.Nope == 1", "expect prefs.Nope == 1: it is not stored"},
        {"expect prefs.Coins missing", "it is stored: 1050"},
        // fields, through the dump
        {"expect field Canvas/Row[1] Text[1].text == \"second b\"\nexpect field Canvas/Row Text.text == "
         "first",
         ""},
        {"expect field Mover/Child Transform.worldPosition[0] == 2.5\nexpect field Mover "
         "Transform.position[2] < -1.9",
         ""},
        {"expect field Canvas/Next Button.onClick[0].target == Canvas/Row[1]\n"
         "expect field Canvas/Locked Selectable.interactable == false\nexpect field Canvas/Go Button.enabled "
         "== true\n"
         "expect field Canvas/Hidden GameObject.activeInHierarchy == false",
         ""},
        {"frames 2\nexpect field Speaker AudioSource.isPlaying == true\nexpect field Speaker "
         "AudioSource.clip == Beep",
         ""},
        {"expect field Canvas/Switch Toggle.isOnn == true", "Toggle has no field or runtime value 'isOnn'"},
        {"expect field Canvas/Row[1] Text[2].text == x",
         "'Canvas/Row[1]' has 2 Text (index 2 is out of range)"},
        {"expect field Mover Transform.position[3] == 0", "Transform.position has no element [3] (it has 3)"},
        {"expect field Mover Transform.position == 0", "it is a list of 3; pick one element with [i]"},
        {"expect field Canvas/Go Image.color[0] == 1", "'Canvas/Go' has no Image"},
        {"expect field Canvas/Go Button.enabled > true", "true and false compare only with == and !="},
        // scene, time, log
        {"expect scene == Panel\nexpect scene != Other\nexpect timeScale == 1", ""},
        {"wait 0.5\nexpect time.frameCount == 5\nexpect time.realtime >= 0.5\nframes 0\nwait 0", ""},
        {"expect timeScale > 1", "expect timeScale > 1: it is 1"},
        {"expect time.clock == 0", "hr::Time has no 'clock'"},
        {"expect log lacks \"never written\"", ""},
        {"expect log contains \"never written\"", "no line of the log has it"},
        // the records: log, advert calls, sounds
        {"screenshot s.png\nexpect log line == \"screenshot s.png: a headless run has no screen; nothing "
         "written\"\n"
         "expect log line != screenshot\nexpect log count screenshot == 1",
         ""},
        {"expect log line == \"screen\"", "no line of the log has it"},
        {"frames 1\nexpect sounds line == \"play Beep from Speaker\"\nexpect sounds count Beep >= 1\n"
         "expect sounds lacks oneShot\nexpect ads count Init == 0",
         ""},
        {"frames 1\nexpect sounds count Beep > 5", "1 line of the sounds contains it"},
        {"expect ads count Init maybe 1", "'maybe' is not a comparison"},
        {"expect sounds has Beep", "usage: expect sounds contains|lacks TEXT"},
        // how many, and whether a value is there
        {"expect field Canvas/Row[1] Text count == 2\nexpect field Canvas/Next Button.onClick count == 1\n"
         "expect field Canvas/Go Image missing\nexpect field Canvas/Go Button.nope missing\n"
         "expect field Mover Transform.position[3] missing\nexpect field Canvas/Go Button exists\n"
         "expect field Canvas/Row Text[1] missing\nexpect field Canvas/Go Image count == 0",
         ""},
        {"expect field Canvas/Go Button.enabled missing", "it is there: true"},
        {"expect field Canvas/Label Text.text count == 1", "not a list"},
        {"expect field Turned Transform.rotation[1] == -90", ""},
        // operations
        {"call Canvas/Label Text.SetText called\nexpect text Canvas/Label == called\n"
         "call Canvas/Row[1] GameObject.SetActive false\nexpect inactive Canvas/Row[1]",
         ""},
        {"call Canvas/Label Text.Nope", "Text has no operation 'Nope' (it has: "},
        {"call Canvas/Label Sky.Fall", "there is no component type 'Sky'"},
        {"call Canvas/Go Text.SetText x", "'Canvas/Go' has no Text"},
        {"call Canvas/Label Text.SetText", "Text.SetText: it takes an argument (string)"},
        {"call Canvas/Volume Slider.SetValue much", "Slider.SetValue: it takes float, not 'much'"},
        {"call Canvas/Label Text", "expected TYPE.OPERATION"},
        {"call Canvas/Nope Text.SetText x", "there is no object 'Canvas/Nope'"},
        // a finger on a slider or a scrollbar
        {"drag Canvas/Volume 7.5\nexpect field Canvas/Volume Slider.value == 7.5\nexpect text Canvas/Label "
         "== slid\n"
         "drag Canvas/Volume 2\nrelease Canvas/Volume\ndrag Canvas/Bar 0.25\nrelease Canvas/Bar\n"
         "expect field Canvas/Bar Scrollbar.value == 0.25\nexpect field Canvas/Volume Slider.value == 2",
         ""},
        {"drag Canvas/Volume 11", "11 is outside the slider's range 0..10"},
        {"drag Canvas/Stuck 0.5", "'Canvas/Stuck' does not take the finger: it is not interactable"},
        {"release Canvas/Volume", "'Canvas/Volume' is not held (drag it first)"},
        {"drag Canvas/Label 1", "'Canvas/Label' has no Slider or Scrollbar"},
        {"drag Canvas/Bar 0.5\nrelease Canvas/Bar\nrelease Canvas/Bar",
         "case.script:3: 'Canvas/Bar' is not held"},
        // bad commands
        {"wait -1", "expected a number of seconds (0 or more), not '-1'"},
        {"frames 1.5", "expected a whole number of frames"},
        {"axis Nope 1", "there is no input axis 'Nope'"},
        {"axis Horizontal fast", "expected a number for the axis"},
        {"button Jump sideways", "expected down or up, not 'sideways'"},
        {"key Hyper down", "there is no key 'Hyper'"},
        {"date 2027-02-30", "expected a calendar date YYYY-MM-DD, not '2027-02-30'"},
        {"click", "usage: click PATH"},
        {"expect sky == blue", "unknown check 'sky'"},
        {"expect text Canvas/Label = idle", "'=' is not a comparison"},
        {"ads rewarded maybe", "expected ready or none, not 'maybe'"},
    };
    for (const Case& c : cases) {
        // Adds the script text to any failure reported in this pass of the loop, since the line
        // number is the same for every case.
        SCOPED_TRACE(c.script);
        Outcome out = RunScript(c.script);
        if (*c.error == '\0') {
            EXPECT_TRUE(out.ok) << out.error;
        } else {
            EXPECT_FALSE(out.ok);
            // A partial match, so a case can give just the telling part of a message, or include
            // "case.script:N:" when the line number matters.
            EXPECT_NE(out.error.find(c.error), std::string::npos) << out.error;
        }
    }
}

TEST(ScriptRunTest, AMisspeltCommandStopsTheScriptBeforeAnythingRuns) {
    Outcome out = RunScript("click Canvas/Go\nfrmes 3\n", [](hr::Engine& engine) {
        EXPECT_EQ(engine.Find("Canvas/Label")->GetComponent<hr::Text>()->text, "idle");
        EXPECT_EQ(engine.time.frameCount, 0u);
    });
    EXPECT_FALSE(out.ok);
    EXPECT_NE(out.error.find("case.script:2: unknown command 'frmes' (commands: "), std::string::npos)
        << out.error;
}

// Keys declared as the game declares its own, for `prefs set` to type by.
const hr::SavedKeyDeclarations kScriptKeys({
    {"ScriptCount", hr::StoreType::Int},
    {"ScriptVolume", hr::StoreType::Float},
    {"ScriptName", hr::StoreType::String},
});

// For a declared key the declared type wins over the way the value is written: 1 is stored as a
// float for ScriptVolume, and a quoted "7" as an integer for ScriptCount. For an undeclared key
// the spelling decides: 5 gives an integer, 0.5 a float and "5" a string.
TEST(ScriptRunTest, PrefsSetTypesADeclaredKeyAsTheGameReadsItAndGuessesOnlyTheRest) {
    struct Case {
        const char* line;
        const char* key;
        std::optional<hr::StoreType> stored;  // nullopt: the line is refused
        const char* error;
    };
    const Case cases[] = {
        {"prefs set ScriptVolume 1", "ScriptVolume", hr::StoreType::Float, ""},
        {"prefs set ScriptCount \"7\"", "ScriptCount", hr::StoreType::Int, ""},
        {"prefs set ScriptName 42", "ScriptName", hr::StoreType::String, ""},
        {"prefs set ScriptCount lots", "ScriptCount", std::nullopt,
         "\"lots\" is not an integer: the game saves \"ScriptCount\" as int"},
        {"prefs set ScriptVolume 2.5x", "ScriptVolume", std::nullopt, "is not a finite number"},
        {"prefs set Undeclared 5", "Undeclared", hr::StoreType::Int, ""},
        {"prefs set Undeclared 0.5", "Undeclared", hr::StoreType::Float, ""},
        {"prefs set Undeclared \"5\"", "Undeclared", hr::StoreType::String, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Filled in by the callback and empty until then. A refused line must leave the key absent
        // from the store, not merely report an error, so the expected type also tells whether the
        // run should succeed.
        std::optional<hr::StoreType> stored;
        Outcome out = RunScript(c.line, [&](hr::Engine& engine) { stored = engine.Store().TypeOf(c.key); });
        EXPECT_EQ(out.ok, c.stored.has_value()) << out.error;
        EXPECT_EQ(stored, c.stored);
        // An empty expected text is found in any string, so for accepted lines the two checks
        // above do the work.
        EXPECT_NE(out.error.find(c.error), std::string::npos) << out.error;
    }
}

TEST(ScriptRunTest, TheTimeLimitStopsFramesAndFailsAScriptThatNeedsMore) {
    EXPECT_TRUE(RunScript("wait 1\nexpect time.frameCount == 10", {}, 1.0).ok)
        << "a wait that ends at the limit is fine";
    Outcome out = RunScript(
        "wait 0.5\nwait 1\nexpect time.frameCount == 0",
        [](hr::Engine& engine) { EXPECT_EQ(engine.time.frameCount, 10u) << "no frame runs past the limit"; },
        1.0);
    EXPECT_FALSE(out.ok);
    EXPECT_NE(out.error.find("case.script:2: the run reached its time limit of 1 s"), std::string::npos)
        << out.error;
}

// Sends one command to each kind of input and advert setting, lets a single frame run, then reads
// the results from the modules themselves instead of through script checks.
TEST(ScriptRunTest, InputDateAndAdvertCommandsReachTheirModules) {
    Outcome out = RunScript(
        "axis Horizontal -0.5\nbutton Jump down\nkey LeftShift down\nkey 119 down\ndate 2027-01-01\n"
        "ads rewarded ready\nads outcome close\nads init 500\nframes 1",
        [](hr::Engine& engine) {
            hr::InputSystem& input = hr::InputSystem::Of(engine);
            EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), -0.5f);
            EXPECT_TRUE(input.GetButtonDown("Jump"));
            EXPECT_TRUE(input.GetKey(hr::KeyCode::LeftShift));
            // The script gave this key as the number 119, while LeftShift was given by name; the
            // key command takes both forms.
            EXPECT_TRUE(input.GetKey(hr::KeyCode::W));
            EXPECT_EQ(hr::Clock::Today().ToString(), "2027-01-01");
            hr::AdsSimulator& ads = hr::AdsSimulator::Of(engine);
            EXPECT_TRUE(ads.IsReady(hr::AdKind::Rewarded));
            EXPECT_EQ(ads.NextRewardedOutcome(), hr::RewardedOutcome::Close);
            EXPECT_EQ(ads.InitCode(), 500);
        });
    EXPECT_TRUE(out.ok) << out.error;
}

// Written by the note command below and kept across runs, so a test has to clear it before it
// compares the contents.
std::vector<std::string> g_noted;
// Registered while the program's static objects are built, so the word is known before any test
// starts. The arguments leave out the command word itself, which is why a bare "note" arrives with
// an empty list. Returning false fails the script, with the text put in error following the script
// name and line number.
const hr::ScriptCommandRegistration kNote("note", [](hr::ScriptCall& call, std::string& error) {
    if (call.args.empty()) {
        error = "note what?";
        return false;
    }
    for (const hr::ScriptWord& w : call.args)
        g_noted.push_back(w.text);
    return true;
});

TEST(ScriptRunTest, OtherModulesAddCommandWordsButCannotTakeBuiltInOnes) {
    g_noted.clear();
    EXPECT_TRUE(RunScript("note one \"two words\"").ok);
    EXPECT_EQ(g_noted, (std::vector<std::string>{"one", "two words"}));
    Outcome out = RunScript("frames 1\nnote");
    EXPECT_NE(out.error.find("case.script:2: note what?"), std::string::npos) << out.error;
    // Register answers false for a word that is taken, whether it is built in like wait or was
    // added earlier like note.
    EXPECT_FALSE(hr::ScriptCommands::Register("wait", [](hr::ScriptCall&, std::string&) { return true; }));
    EXPECT_FALSE(hr::ScriptCommands::Register("note", [](hr::ScriptCall&, std::string&) { return true; }));
}

// Sets the runner up by hand because the helper has no way to choose a scene. No script is passed
// to Start, so the scene name comes from the options alone.
TEST(ScriptRunTest, StartNamesTheScenesWhenTheOneAskedForIsMissing) {
    hr::Engine engine;
    hr::ScriptRunner runner(engine);
    hr::RunOptions options;
    options.content = kFixture;
    options.scene = "Elsewhere";
    std::string error;
    EXPECT_FALSE(runner.Start(std::move(options), error));
    EXPECT_NE(error.find("there is no scene 'Elsewhere'"), std::string::npos) << error;
    // The closing bracket is part of the match, so adding a second scene to the fixture content
    // changes the list and this text must change with it.
    EXPECT_NE(error.find("(scenes: Panel)"), std::string::npos) << error;
}

}  // namespace
