/*
 * Tests the script runner and the homeroom command line from two sides. InProcessRun builds an
 * engine inside the test process, so its state can be inspected afterwards, while
 * RunnerTest::Homeroom starts the real binary through a shell and captures its exit code and both
 * output streams. Scenario scripts found on disk become one parameterised test apiece. Tests that
 * touch files work in the scratch folder that the fixture creates before and deletes after each
 * test. The later tests check that bad arguments, faulty content and unusable stores are reported
 * exactly and lose no data.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "apps/runner/ScriptRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/serial/Content.h"
#include "engine/serial/Dump.h"
#include "engine/store/SqliteStore.h"
#include "tests/support/RefusingStore.h"

namespace {

namespace fs = std::filesystem;

// In-process tests build their paths from this folder, and Homeroom changes into it, so relative
// paths in its arguments start from the same place.
const fs::path kSource = HOMEROOM_SOURCE_DIR;
const fs::path kDemoScript = kSource / "tests/scripts/demo.script";
// The demo's content, as a script in tests/scripts names it and as the binary takes it.
const std::string kDemoSetUp = "# content: ../../examples/demo/content\n# scene: Demo\n";
// Ends in a space so that further options can be appended directly.
const std::string kDemoContent = "--content examples/demo/content ";

// A file that cannot be opened reads as an empty string, so a missing output shows up as a failed
// comparison. Binary mode keeps the bytes exact.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& file, const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is on file before a
    // binary started next reads it.
    std::ofstream(file, std::ios::binary) << text;
}

bool Has(const std::string& text, const std::string& part) {
    // An empty part is found in every text, so an empty expectation in a table of cases checks
    // nothing about that stream.
    return text.find(part) != std::string::npos;
}

// A scratch folder per test.
class RunnerTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "homeroom-runner-XXXXXX").string();
        // mkdtemp replaces the X's in place, which is why it gets the string's own buffer; pattern
        // then holds the real folder name.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    struct Result {
        int exit = -1;
        std::string out, err;
    };
    // Runs the real binary from the repository's root; `env` goes in front (VAR=value).
    Result Homeroom(const std::string& args, const std::string& env = "") {
        // Paths are quoted against spaces, but args and env are pasted in as shell text. That lets
        // env carry a variable, a wrapping command such as setpriv, or whole statements ending in
        // a semicolon.
        std::string command = "cd '" + kSource.string() + "' && " + env + " '" + HOMEROOM_BINARY + "' " +
                              args + " >'" + (dir / "out").string() + "' 2>'" + (dir / "err").string() + "'";
        int status = std::system(command.c_str());
        // A shell that did not exit normally gives -1, which no real exit code (0 to 255) can
        // equal.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(dir / "out"), ReadFile(dir / "err")};
    }

    fs::path dir;
};

// Runs a script in-process as `homeroom run --script` would: its set-up lines, else the repository's
// content and start scene; a fresh store unless one is given.
struct InProcessRun {
    // Declared before runner, which is initialised with a reference to it. Members are destroyed
    // in reverse order, so the runner goes before the engine it refers to.
    hr::Engine engine;
    hr::ScriptRunner runner{engine};
    bool started = false;
    bool passed = false;
    std::string error;

    // Does the whole run during construction, so a test just reads the results. If the start
    // fails, error keeps the reason from Start and passed stays false; otherwise error is what the
    // runner reports after the script.
    InProcessRun(const hr::Script& script, std::unique_ptr<hr::KeyValueStore> store = {},
                 fs::path output = {}) {
        hr::RunOptions options;
        hr::TakeScriptSetUp(script, "", "", options);
        options.store = std::move(store);
        options.outputDir = std::move(output);
        started = runner.Start(std::move(options), error, &script);
        if (!started) return;
        passed = runner.Run(script);
        error = runner.Error();
    }
};

hr::Script ParseText(const std::string& text) {
    hr::Script script;
    std::string error;
    // The folder passed here is the base for relative set-up lines: "../../examples/demo/content"
    // leads from tests/scripts to the repository's examples. EXPECT is used because ASSERT cannot
    // be used in a function that returns a value.
    EXPECT_TRUE(hr::Script::Parse(text, "inline.script", kSource / "tests/scripts", script, error)) << error;
    return script;
}

// --- every scenario script ---------------------------------------------------------------------

std::vector<fs::path> ScenarioScripts() {
    std::vector<fs::path> out;
    std::error_code ec;
    // With the error code a scripts folder that cannot be opened gives an empty list instead of an
    // exception. The list is built while tests are being registered, before a test could report
    // one.
    for (const auto& entry : fs::recursive_directory_iterator(kSource / "tests/scripts", ec))
        if (entry.path().extension() == ".script") out.push_back(entry.path());
    // Directory order is unspecified; sorting keeps the order of the tests stable.
    std::sort(out.begin(), out.end());
    return out;
}

class ScenarioScriptTest : public testing::TestWithParam<fs::path> {};

TEST_P(ScenarioScriptTest, Passes) {
    hr::Script script;
    std::string error;
    ASSERT_TRUE(hr::Script::Load(GetParam(), script, error)) << error;
    // The process id and script name keep test processes that run side by side out of each other's
    // output.
    auto output = fs::temp_directory_path() /
                  ("homeroom-scenario-" + std::to_string(getpid()) + "-" + GetParam().stem().string());
    InProcessRun run(script, {}, output);
    // Removed before the assertions, since a failed ASSERT returns at once and would leave the
    // folder behind.
    fs::remove_all(output);
    ASSERT_TRUE(run.started) << run.error;
    EXPECT_TRUE(run.passed) << run.error;
    // A script can meet all its expectations while the engine catches a fault along the way, so
    // the fault count is checked as well.
    EXPECT_EQ(hr::Log::FaultCount(), 0u) << hr::ScriptRunner::FaultSummary();
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScenarioScriptTest, testing::ValuesIn(ScenarioScripts()),
                         [](const testing::TestParamInfo<fs::path>& info) {
                             // The path relative to the scripts folder, not the bare file name,
                             // keeps scripts of the same name in different folders apart.
                             fs::path relative = fs::relative(info.param, kSource / "tests/scripts");
                             std::string name = relative.replace_extension().generic_string();
                             // GoogleTest accepts letters, digits and underscores in these names,
                             // so "menu/open-door" becomes "menu_open_door". The cast is needed
                             // because isalnum is undefined for negative char values.
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// --- the demo, in-process --------------------------------------------------------------------

TEST_F(RunnerTest, TheDemoScriptGivesTheSameDumpEveryTimeAndFromTheBinary) {
    hr::Script script;
    std::string error;
    ASSERT_TRUE(hr::Script::Load(kDemoScript, script, error)) << error;
    std::string first, second;
    {
        // Each run has its own block, so the first engine is gone before the second is built.
        // State that leaked from one run into the next would show up as a difference between the
        // dumps.
        InProcessRun run(script);
        ASSERT_TRUE(run.passed) << run.error;
        first = hr::DumpText(run.engine);
    }
    {
        InProcessRun run(script);
        ASSERT_TRUE(run.passed) << run.error;
        second = hr::DumpText(run.engine);
    }
    EXPECT_EQ(first, second);

    // --fresh matches the in-process runs, which were given no store, so the dump file must equal
    // the first text byte for byte.
    Result r = Homeroom("run --fresh --script tests/scripts/demo.script --dump '" +
                        (dir / "demo.json").string() + "'");
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_TRUE(Has(r.out, "[frame 0] demo: DemoClicks read back from the store: 0")) << r.out;
    EXPECT_EQ(ReadFile(dir / "demo.json"), first) << "another process, the same run";
}

TEST_F(RunnerTest, TheDemoCountIsReadBackFromTheStoreInTheNextRun) {
    fs::path file = dir / "prefs.sqlite";
    {
        // Two taps on a new store save 2. The block ends this run before the next one opens the
        // same file, so the count can reach the second run only through the store.
        InProcessRun run(
            ParseText(kDemoSetUp + "frames 1\nclick Canvas/Welcome/OkButton\nclick Canvas/CountButton\n"
                                   "click Canvas/CountButton\nexpect prefs.DemoClicks == 2"),
            hr::SqliteStore::Open(file));
        ASSERT_TRUE(run.passed) << run.error;
    }
    InProcessRun run(ParseText(kDemoSetUp + "frames 1\nexpect text Canvas/Counter == \"Clicks: 2\""),
                     hr::SqliteStore::Open(file));
    EXPECT_TRUE(run.passed) << run.error;
}

TEST_F(RunnerTest, AQuitRequestEndsTheRunAndSkipsTheRestOfTheScript) {
    // The last line expects a scene that is not the demo's, so the run can pass only if the lines
    // after the click are skipped. The frame count of 1 comes from the first line; the five
    // further frames do not run.
    InProcessRun run(
        ParseText(kDemoSetUp + "frames 1\nclick Canvas/QuitButton\nframes 5\nexpect scene == Nowhere"));
    EXPECT_TRUE(run.passed) << run.error;
    EXPECT_TRUE(run.runner.QuitRequested());
    EXPECT_EQ(run.engine.time.frameCount, 1u) << "no frame runs after the quit";
    EXPECT_TRUE(hr::Application::Of(run.engine).QuitRequested());
}

TEST_F(RunnerTest, LeadingAdsLinesSetTheSimulatorUpBeforeTheScenesAdvertServiceWakes) {
    // The ads lines stand before the first frame and must already apply when the service
    // initialises. The final expectation rules out that it first reported 200 and was switched to
    // 500 afterwards.
    InProcessRun run(
        ParseText("# scene: Splash\nads init 500\nads rewarded ready\nframes 1\n"
                  "expect ads line == \"onInitialized(500, simulated initialisation failure)\"\n"
                  "expect ads lacks \"onInitialized(200\""));
    EXPECT_TRUE(run.passed) << run.error;
}

// --- the binary ------------------------------------------------------------------------------

TEST_F(RunnerTest, AFailingScriptStopsWithFileAndLineAndANonZeroExit) {
    fs::path script = dir / "failing.script";
    // The failing expectation is the third line of the file, hence ":3:" below. One frame has run
    // by then, and the last line is not reached, so the summary says 1 frame and not 2.
    WriteFile(script, "# scene: Demo\nframes 1\nexpect text Canvas/Counter == \"Clicks: 9\"\nframes 1\n");
    Result r = Homeroom("run --fresh " + kDemoContent + "--script '" + script.string() + "'");
    EXPECT_NE(r.exit, 0);
    EXPECT_TRUE(
        Has(r.err, script.string() + ":3: expect text Canvas/Counter == \"Clicks: 9\": it is \"Clicks: 0\""))
        << r.err;
    EXPECT_TRUE(Has(r.out, "after 1 frames")) << r.out;

    WriteFile(script, "frames 1\nclick Canvas/Nowhere\n");
    r = Homeroom("run --fresh " + kDemoContent + "--script '" + script.string() + "'");
    EXPECT_NE(r.exit, 0);
    EXPECT_TRUE(Has(r.err, script.string() + ":2: there is no object 'Canvas/Nowhere'")) << r.err;
}

// No component writes a saved value it has not read, and none reports a write the store refused: the
// demo's counter counts on from the stored count at each tap (even one before it started) and shows
// only what the store took.
TEST_F(RunnerTest, TheDemoCounterCountsOnTheStoredCountAndShowsOnlyWhatWasStored) {
    auto owned = std::make_unique<hr::test::RefusingStore>();
    // Ownership moves into the run below, so this reference is the test's way to reach the store
    // and is valid as long as run lives.
    hr::test::RefusingStore& store = *owned;
    store.SetInt("DemoClicks", 842);
    // The first click comes before a frame has run, so the counter has to read the stored 842
    // itself to arrive at 843 instead of 1.
    InProcessRun run(ParseText(kDemoSetUp + "click Canvas/CountButton\nexpect prefs.DemoClicks == 843\n"
                                            "frames 1\nexpect text Canvas/Counter == \"Clicks: 843\""),
                     std::move(owned));
    ASSERT_TRUE(run.started) << run.error;
    EXPECT_TRUE(run.passed) << run.error;

    // The same run continues with a store that refuses writes. The stored count stays 843, so both
    // clicks attempt 844 and the store counts two refusals, while the label still shows 843.
    store.refusing = true;
    EXPECT_TRUE(
        run.runner.Run(ParseText("click Canvas/Welcome/OkButton\nclick Canvas/CountButton\n"
                                 "click Canvas/CountButton\nexpect prefs.DemoClicks == 843\n"
                                 "expect text Canvas/Counter == \"Clicks: 843\"\n"
                                 "expect log contains \"demo: click 844 was not stored as DemoClicks\"")))
        << run.runner.Error();
    EXPECT_EQ(store.refused, 2);

    store.refusing = false;
    // One more than INT_MAX does not fit an int, so the tap must leave the value as it is and log
    // why.
    store.SetInt("DemoClicks", INT_MAX);
    EXPECT_TRUE(
        run.runner.Run(ParseText("click Canvas/CountButton\nexpect prefs.DemoClicks == 2147483647\n"
                                 "expect log contains \"DemoClicks is at its largest\"")))
        << run.runner.Error();
}

TEST_F(RunnerTest, ACommandLineItRefusesIsNamedAsTypedAndExitsWithTwo) {
    struct Case {
        std::string args;
        std::string err;
    };
    // The expected texts are parts of the messages, so an entry may stop in mid-sentence or name
    // just the option. The value 1e-40 is above zero yet below the 0.0001 limit, so it tests the
    // lower bound and not merely the sign.
    const std::vector<Case> cases = {
        {"", "homeroom: which command? (run, validate, prefs)"},
        {"fly", "homeroom: there is no command 'fly' (commands: run, validate, prefs)"},
        {"prefs fly", "homeroom prefs: there is no command 'fly' (commands: list, get, set, reset)"},
        {"run --bogus", "homeroom run: there is no option '--bogus'"},
        {"prefs set -x 1",
         "homeroom prefs set: there is no option '-x' (a value that starts with '-' goes after --"},
        {"run --fresh --dt ''", "--dt: an empty value is not allowed"},
        {"run --fresh --date ''", "--date: an empty value is not allowed"},
        {"run --store ''", "--store: an empty value is not allowed"},
        {"validate --content ''", "--content: an empty value is not allowed"},
        {"run --fresh --dt 1e-40", "--dt: a frame lasts 0.0001 to 1 seconds, not 1e-40"},
        {"run --fresh --dt 2", "--dt: a frame lasts 0.0001 to 1 seconds, not 2"},
        {"run --fresh --seconds abc", "--seconds"},
        {"run --fresh --log loud", "--log"},
    };
    for (const Case& c : cases) {
        Result r = Homeroom(c.args);
        EXPECT_EQ(r.exit, 2) << c.args << ": " << r.err;
        EXPECT_TRUE(Has(r.err, c.err)) << c.args << ": " << r.err;
    }
    // The counterpart to the refusals: asking for help is a valid command line.
    EXPECT_EQ(Homeroom("--help").exit, 0);
}

TEST_F(RunnerTest, OutputThatCannotBeWrittenFailsTheCommand) {
    // Built by hand because Homeroom sends standard output to a file. Writes to /dev/full fail as
    // on a full disk, and the content path starts from kSource because this command does not
    // change folder first.
    std::string command = "'" + std::string(HOMEROOM_BINARY) + "' run --fresh --content '" +
                          (kSource / "examples/demo/content").string() + "' --seconds 0 >/dev/full 2>'" +
                          (dir / "err").string() + "'";
    int status = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1);
    EXPECT_TRUE(Has(ReadFile(dir / "err"), "the output could not be written")) << ReadFile(dir / "err");
}

TEST_F(RunnerTest, ASetUpLineThatNamesNothingIsReportedWithFileAndLine) {
    fs::path script = dir / "setup.script";
    WriteFile(script, "# A scenario.\n# content: nowhere\nframes 1\n");
    // No --content option is given, so the folder can come only from the script's second line, the
    // line the error must name.
    Result r = Homeroom("run --fresh --script '" + script.string() + "'");
    EXPECT_EQ(r.exit, 1);
    EXPECT_TRUE(Has(r.err, script.string() + ":2: # content: ")) << r.err;
    WriteFile(script, "# scene: Nope\nframes 1\n");
    r = Homeroom("run --fresh " + kDemoContent + "--script '" + script.string() + "'");
    EXPECT_EQ(r.exit, 1);
    EXPECT_TRUE(Has(r.err, script.string() + ":1: there is no scene 'Nope'")) << r.err;
}

// The fixture's splash switches the game's log off in its Start; a second splash has no bar, so its
// Start fails once and its Update every frame.
TEST_F(RunnerTest, FaultsPrintEvenWithTheGamesLogOffOnceEachAndEndTheRunWithThree) {
    const std::string content = "--content tests/fixtures/faults ";
    // Half a second is 30 frames at 60 a second. One failed Start and 30 failed Updates make the
    // 31 faults, of 2 distinct kinds, expected below.
    Result r = Homeroom("run --fresh " + content + "--seconds 0.5");
    EXPECT_EQ(r.exit, 3) << r.err;
    EXPECT_TRUE(Has(r.out,
                    "[frame 0, muted] error: Start of SplashManager on 'Broken' failed: its Image "
                    "reference 'fillbar' is missing (never set, or destroyed)"))
        << r.out;
    // Counts the message in standard output, where the log goes; the summary with its "30 times"
    // is on standard error and does not add to the count.
    std::size_t updates = 0;
    for (std::size_t at = r.out.find("Update of SplashManager"); at != std::string::npos;
         at = r.out.find("Update of SplashManager", at + 1))
        ++updates;
    EXPECT_EQ(updates, 1u) << "a fault that repeats every frame is printed once\n" << r.out;
    EXPECT_TRUE(Has(r.err, "run: the engine caught 31 faults (2 distinct):")) << r.err;
    EXPECT_TRUE(Has(r.err, "  30 times, frames 0-29: Update of SplashManager on 'Broken' failed")) << r.err;

    // The lines the game's switch hides print with --log all, marked; errors print in every mode.
    fs::path script = dir / "muted.script";
    WriteFile(script, "frames 1\nscreenshot shot.png\n");
    std::string run = "run --fresh " + content + "--script '" + script.string() + "' ";
    // The screenshot notice is an ordinary log line, so the game's switch hides it by default, and
    // --log all brings it back marked as muted.
    EXPECT_FALSE(Has(Homeroom(run).out, "has no screen"));
    EXPECT_TRUE(
        Has(Homeroom(run + "--log all").out, ", muted] screenshot shot.png: a headless run has no screen"));
    Result errors = Homeroom(run + "--log errors");
    EXPECT_EQ(errors.exit, 3);
    EXPECT_TRUE(Has(errors.out, "error: Start of SplashManager")) << errors.out;
}

TEST_F(RunnerTest, WithoutAScriptTheRunLastsItsSecondsAndPrintsTheLog) {
    // The default frame lasts 1/60 second, so one second ends after 60 frames.
    Result r = Homeroom("run --fresh " + kDemoContent + "--seconds 1 --date 2027-01-01");
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_TRUE(Has(r.out, "run: scene Demo")) << r.out;
    EXPECT_TRUE(Has(r.out, "[frame 0] demo: DemoClicks read back from the store: 0")) << r.out;
    EXPECT_TRUE(Has(r.out, "ended after 60 frames")) << r.out;
    // An impossible calendar date, a zero frame length, a negative duration, and a named store
    // combined with --fresh. Any non-zero exit will do here; the wording is not checked.
    for (const char* bad : {"--date 2027-02-30", "--dt 0", "--seconds -1", "--store x --fresh"})
        EXPECT_NE(Homeroom(std::string("run --fresh ") + bad).exit, 0) << bad;
}

TEST_F(RunnerTest, ADamagedStoreIsSetAsideReportedAndTheRunStartsFresh) {
    fs::path file = dir / "prefs.sqlite";
    // 4096 bytes without the SQLite file header, so the file has content but cannot be opened as a
    // database.
    WriteFile(file, std::string(4096, 'x'));
    Result r = Homeroom("run --store '" + file.string() + "' --seconds 0 --dump '" +
                        (dir / "d.json").string() + "'");
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_TRUE(Has(r.err, "damaged")) << r.err;
    nlohmann::json dump = nlohmann::json::parse(ReadFile(dir / "d.json"));
    // ASSERT stops the test here, because the next check reads the first log entry.
    ASSERT_FALSE(dump["log"].empty());
    EXPECT_TRUE(Has(dump["log"][0]["text"].get<std::string>(), "damaged"))
        << "the report is in the run's log too";
    // Each file name with the marker adds 1, so the total of 1 shows that the damaged file was
    // kept, and just once.
    int aside = 0;
    for (const auto& entry : fs::directory_iterator(dir))
        aside += Has(entry.path().filename().string(), ".damaged-");
    EXPECT_EQ(aside, 1);
}

TEST_F(RunnerTest, ValidateReportsEveryProblemWithFileAndPathAndLoadingFailsTheSameWay) {
    const std::vector<std::string> expected = {
        "scenes/Start.json: /objects/0/components/0/type: unknown component type 'NoSuchWidget'",
        "scenes/Start.json: /objects/0/components/1/fields/colour: unknown field 'colour' of Text",
        "scenes/Start.json: /objects/0/components/1/fields/fontSize: expected an integer",
        "scenes/Start.json: /objects/0/components/2/fields/onClick/0/target: there is no object with id "
        "'ghost'",
        "scenes/Orphan.json: /: scene 'Orphan' is unreachable",
    };
    Result r = Homeroom("validate --content tests/fixtures/broken");
    EXPECT_NE(r.exit, 0);
    for (const std::string& line : expected)
        EXPECT_TRUE(Has(r.out, line)) << line << "\n" << r.out;
    // Without --content the folder comes from the environment variable, and the report must be
    // identical.
    Result byEnv = Homeroom("validate", "HOMEROOM_CONTENT=tests/fixtures/broken");
    EXPECT_NE(byEnv.exit, 0);
    EXPECT_EQ(byEnv.out, r.out);

    hr::Engine engine;
    std::vector<hr::LoadIssue> issues;
    hr::Content::Install(engine, hr::Content::Open(kSource / "tests/fixtures/broken", issues), issues);
    // Opening and installing the content raises no issue; the problems surface when the scene
    // itself is loaded.
    ASSERT_TRUE(issues.empty()) << hr::FormatIssues(issues);
    std::string error;
    EXPECT_FALSE(engine.LoadSceneNow("Start", error));
    std::istringstream lines(r.out);
    int sceneLines = 0;
    // Every line that validate printed for the Start scene must also be in the load error. rfind
    // with position 0 tests for a prefix. The count of 4 afterwards ensures the loop did compare
    // lines; the fifth problem belongs to the Orphan scene, which is not loaded here.
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("scenes/Start.json", 0) == 0) {
            ++sceneLines;
            EXPECT_TRUE(Has(error, line)) << line << "\n" << error;
        }
    EXPECT_EQ(sceneLines, 4);
    EXPECT_TRUE(engine.Roots().empty()) << "a scene that fails leaves nothing behind";
}

TEST_F(RunnerTest, TheShippedContentValidates) {
    // Run with no options, so it checks the content the binary picks by default from the
    // repository's root.
    Result r = Homeroom("validate");
    EXPECT_EQ(r.exit, 0) << r.out << r.err;
    EXPECT_TRUE(Has(r.out, "content OK: ")) << r.out;
}

TEST_F(RunnerTest, PrefsSetWritesEachKeyAsTheGameReadsItAndListGetAndResetReadTheStore) {
    std::string store = "--store '" + (dir / "p.sqlite").string() + "' ";
    // Has to come first, while no store file exists yet.
    EXPECT_TRUE(Has(Homeroom("prefs " + store + "list").out, "(no store at"));
    EXPECT_FALSE(fs::exists(dir / "p.sqlite")) << "listing does not create a store";
    struct Case {
        std::string args;
        int exit;
        std::string out, err;
    };
    // The cases share one store and depend on their order. The six accepted set commands leave six
    // keys, which get, list and reset then confirm. A refused set leaves no trace: TotalCoins is
    // still 1050 after 1.5, 99999999999 and +-5 were turned down, the second being above the
    // 32-bit limit of 2147483647.
    const std::vector<Case> cases = {
        {"set TotalCoins 1050", 0, "TotalCoins = 1050 (int)", ""},
        {"set Volume 1", 0, "Volume = 1 (float)", ""},  // a key the game declares takes its type
        {"set SceneToLoad 12", 0, "SceneToLoad = \"12\" (string)", ""},
        {"set Home_CurrentLevel +3", 0, "Home_CurrentLevel = 3 (int)", ""},
        {"set Name 'Ada L' --type string", 0, "Name = \"Ada L\" (string)", ""},
        {"set Level 3 --type float", 0, "Level = 3 (float)", ""},
        {"set Volume loud", 2, "", "\"loud\" is not a finite number: the game saves \"Volume\" as float\n"},
        {"set TotalCoins 1.5", 2, "", "\"1.5\" is not an integer: the game saves \"TotalCoins\" as int\n"},
        {"set TotalCoins 99999999999", 2, "", "does not fit a 32-bit integer"},
        {"set TotalCoins +-5", 2, "", "is not an integer"},
        {"set Volume 0.5 --type int", 2, "", "\"Volume\" is saved as float by the game"},
        {"set Nickname Ada", 2, "", "\"Nickname\" is not a key the game declares: name its type with --type"},
        {"set Count x --type int", 2, "", "\"x\" is not an integer (--type int)\n"},
        {"get TotalCoins", 0, "1050\n", ""},
        {"get Name", 0, "Ada L\n", ""},
        {"get Nope", 1, "", "no key \"Nope\""},
        {"list", 0,
         "Home_CurrentLevel = 3 (int)\nLevel = 3 (float)\nName = \"Ada L\" (string)\nSceneToLoad = \"12\" "
         "(string)\nTotalCoins = 1050 (int)\nVolume = 1 (float)\n",
         ""},
        {"reset", 0, "removed 6 keys", ""},
        {"list", 0, "(empty store", ""},
    };
    for (const Case& c : cases) {
        Result r = Homeroom("prefs " + store + c.args);
        EXPECT_EQ(r.exit, c.exit) << c.args << ": " << r.err;
        EXPECT_TRUE(Has(r.out, c.out)) << c.args << ": " << r.out;
        EXPECT_TRUE(Has(r.err, c.err)) << c.args << ": " << r.err;
    }
    // The reset has removed the key, so exit code 1 means "no such key". A command line refused
    // for its order would have given 2.
    Result after = Homeroom("prefs get TotalCoins " + store);
    EXPECT_EQ(after.exit, 1) << "--store may also follow the action";
}

// Stores that are not what they should be, or cannot take a write: each says what and where, once,
// fails the command, and loses nothing.
TEST_F(RunnerTest, PrefsOnHostileStoresSayWhatAndWhereAndLoseNothing) {
    const auto store = [&](const fs::path& file) { return "--store '" + file.string() + "' "; };
    // Searches the scratch folder and its subfolders for files that were set aside, so it holds
    // only while such files from earlier steps have been deleted.
    const auto noAside = [&] {
        for (const auto& entry : fs::recursive_directory_iterator(dir))
            EXPECT_FALSE(Has(entry.path().string(), ".damaged-")) << entry.path();
    };

    // A folder is no store: nothing is renamed or made in its place.
    const fs::path folder = dir / "folder";
    fs::create_directories(folder);
    WriteFile(folder / "mine.txt", "mine");
    for (const char* action : {"list", "get TotalCoins", "set TotalCoins 1", "reset"}) {
        Result r = Homeroom("prefs " + store(folder) + action);
        EXPECT_EQ(r.exit, 1) << action;
        // The whole of standard error is compared, so a repeated or additional message fails as
        // well.
        EXPECT_EQ(r.err, "Cannot open the store " + folder.string() + ": it is a folder, not a store file\n")
            << action;
    }
    Result run = Homeroom("run --seconds 0 " + store(folder));
    EXPECT_EQ(run.exit, 1);
    EXPECT_EQ(run.err, "Cannot open the store " + folder.string() + ": it is a folder, not a store file\n");
    EXPECT_EQ(ReadFile(folder / "mine.txt"), "mine");
    noAside();

    // A value that is not UTF-8 is kept as it is and listed with its bytes escaped.
    const fs::path names = dir / "names.sqlite";
    // The shell's printf turns the octal escapes into the bytes EB and 1B: one that is not valid
    // UTF-8 here, and the escape character that starts a terminal sequence.
    EXPECT_EQ(
        Homeroom("prefs " + store(names) + "set name \"$(printf 'Zo\\353\\033[2J')\" --type string").exit, 0);
    Result listed = Homeroom("prefs " + store(names) + "list");
    EXPECT_EQ(listed.exit, 0) << listed.err;
    // The listing escapes both bytes so that they cannot affect a terminal, while get, checked
    // next, prints the value's raw bytes and a newline.
    EXPECT_EQ(listed.out, "name = \"Zo\\xeb\\u001b[2J\" (string)\n");
    EXPECT_EQ(Homeroom("prefs " + store(names) + "get name").out, "Zo\xeb\x1b[2J\n");

    // A one-byte file is not an empty store: it is set aside, intact, and said to be.
    const fs::path tiny = dir / "tiny.sqlite";
    WriteFile(tiny, "x");
    // The listing succeeds with exit code 0, since the command goes on without the damaged file,
    // and the report goes to standard error.
    Result set = Homeroom("prefs " + store(tiny) + "list");
    EXPECT_EQ(set.exit, 0);
    EXPECT_TRUE(Has(set.err, "The store " + tiny.string() + " was damaged (file is not a database)"))
        << set.err;
    int aside = 0;
    for (const auto& entry : fs::directory_iterator(dir))
        if (Has(entry.path().filename().string(), "tiny.sqlite.damaged-"))
            aside += ReadFile(entry.path()) == "x";
    // Counts a set-aside file only if it still holds the original byte.
    EXPECT_EQ(aside, 1);
    fs::remove(tiny);
    // Deletes the file set aside above, so that the noAside call at the end judges the steps that
    // follow.
    for (const auto& entry : fs::directory_iterator(dir))
        if (Has(entry.path().string(), ".damaged-")) fs::remove(entry.path());

    // A read-only store is read; a write fails with the reason (as another user, since root may write
    // anything).
    const fs::path locked = dir / "locked.sqlite";
    ASSERT_EQ(Homeroom("prefs " + store(locked) + "set TotalCoins 842").exit, 0);
    // Kept to show after the refused write that the file has not changed by a single byte.
    const std::string bytes = ReadFile(locked);
    // mkdtemp makes the folder accessible to its owner alone, so the other user needs this to
    // reach the store inside it.
    fs::permissions(dir, fs::perms(0777));
    fs::permissions(locked, fs::perms(0444));
    const std::string user = geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups" : "";
    Result readOnly = Homeroom("prefs " + store(locked) + "list", user);
    EXPECT_EQ(readOnly.exit, 0) << readOnly.err;
    EXPECT_EQ(readOnly.out, "TotalCoins = 842 (int)\n");
    EXPECT_TRUE(Has(readOnly.err, "The store " + locked.string() + " is read-only")) << readOnly.err;
    Result refused = Homeroom("prefs " + store(locked) + "set TotalCoins 1", user);
    EXPECT_EQ(refused.exit, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_TRUE(Has(refused.err, "Store " + locked.string() +
                                     ": cannot write key \"TotalCoins\": the store is read-only (the file is "
                                     "read-only)"))
        << refused.err;
    EXPECT_EQ(ReadFile(locked), bytes);
    // Writing is allowed again, so the next refusal comes from the size limit and not from the
    // file mode.
    fs::permissions(locked, fs::perms(0644));

    // A write the disk cannot take is refused with SQLite's reason, and the store keeps what it had.
    const std::string big(90000, 'x');
    Result full = Homeroom("prefs " + store(locked) + "set Big " + big + " --type string",
                           "trap '' XFSZ; ulimit -f 64;");
    EXPECT_EQ(full.exit, 1);
    EXPECT_EQ(full.out, "");
    EXPECT_TRUE(Has(full.err, "Store " + locked.string() + ": cannot write key \"Big\": ")) << full.err;
    EXPECT_TRUE(Has(full.err, "disk")) << full.err;
    // The earlier value is still there and the oversized one is not, so the failed write left
    // nothing half done.
    EXPECT_EQ(Homeroom("prefs " + store(locked) + "list").out, "TotalCoins = 842 (int)\n");
    noAside();
}

}  // namespace
