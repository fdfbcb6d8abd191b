#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "apps/runner/ScriptRunner.h"
#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/serial/Content.h"
#include "engine/serial/Dump.h"
#include "engine/store/SqliteStore.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSource = HOMEROOM_SOURCE_DIR;
const fs::path kDemoScript = kSource / "tests/scripts/demo.script";
// The demo's content, as a script in tests/scripts names it and as the binary takes it.
const std::string kDemoSetUp = "# content: ../../examples/demo/content\n# scene: Demo\n";
const std::string kDemoContent = "--content examples/demo/content ";

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A scratch folder per test.
class RunnerTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "homeroom-runner-XXXXXX").string();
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
        std::string command = "cd '" + kSource.string() + "' && " + env + " '" + HOMEROOM_BINARY + "' " +
                              args + " >'" + (dir / "out").string() + "' 2>'" + (dir / "err").string() + "'";
        int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(dir / "out"), ReadFile(dir / "err")};
    }

    fs::path dir;
};

// Runs a script in-process as `homeroom run --script` would: its set-up lines, else the repository's
// content and start scene; a fresh store unless one is given.
struct InProcessRun {
    hr::Engine engine;
    hr::ScriptRunner runner{engine};
    bool started = false;
    bool passed = false;
    std::string error;

    InProcessRun(const hr::Script& script, std::unique_ptr<hr::KeyValueStore> store = {},
                 fs::path output = {}) {
        hr::RunOptions options;
        options.content = script.content.empty() ? kSource / "content" : script.content;
        options.scene = script.scene;
        if (script.dt) options.dt = *script.dt;
        options.store = std::move(store);
        options.outputDir = std::move(output);
        started = runner.Start(std::move(options), error);
        if (!started) return;
        passed = runner.Run(script);
        error = runner.Error();
    }
};

hr::Script ParseText(const std::string& text) {
    hr::Script script;
    std::string error;
    EXPECT_TRUE(hr::Script::Parse(text, "inline.script", kSource / "tests/scripts", script, error)) << error;
    return script;
}

// --- every scenario script ---------------------------------------------------------------------

std::vector<fs::path> ScenarioScripts() {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(kSource / "tests/scripts", ec))
        if (entry.path().extension() == ".script") out.push_back(entry.path());
    std::sort(out.begin(), out.end());
    return out;
}

class ScenarioScriptTest : public testing::TestWithParam<fs::path> {};

TEST_P(ScenarioScriptTest, Passes) {
    hr::Script script;
    std::string error;
    ASSERT_TRUE(hr::Script::Load(GetParam(), script, error)) << error;
    auto output = fs::temp_directory_path() /
                  ("homeroom-scenario-" + std::to_string(getpid()) + "-" + GetParam().stem().string());
    InProcessRun run(script, {}, output);
    fs::remove_all(output);
    ASSERT_TRUE(run.started) << run.error;
    EXPECT_TRUE(run.passed) << run.error;
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScenarioScriptTest, testing::ValuesIn(ScenarioScripts()),
                         [](const testing::TestParamInfo<fs::path>& info) {
                             fs::path relative = fs::relative(info.param, kSource / "tests/scripts");
                             std::string name = relative.replace_extension().generic_string();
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

    Result r = Homeroom("run --fresh --script tests/scripts/demo.script --dump '" +
                        (dir / "demo.json").string() + "'");
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_TRUE(Has(r.out, "[frame 0] demo: DemoClicks read back from the store: 0")) << r.out;
    EXPECT_EQ(ReadFile(dir / "demo.json"), first) << "another process, the same run";
}

TEST_F(RunnerTest, TheDemoCountIsReadBackFromTheStoreInTheNextRun) {
    fs::path file = dir / "prefs.sqlite";
    {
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
    InProcessRun run(
        ParseText(kDemoSetUp + "frames 1\nclick Canvas/QuitButton\nframes 5\nexpect scene == Nowhere"));
    EXPECT_TRUE(run.passed) << run.error;
    EXPECT_TRUE(run.runner.QuitRequested());
    EXPECT_EQ(run.engine.time.frameCount, 1u) << "no frame runs after the quit";
    EXPECT_TRUE(hr::Application::Of(run.engine).QuitRequested());
}

// --- the binary ------------------------------------------------------------------------------

TEST_F(RunnerTest, AFailingScriptStopsWithFileAndLineAndANonZeroExit) {
    fs::path script = dir / "failing.script";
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

TEST_F(RunnerTest, WithoutAScriptTheRunLastsItsSecondsAndPrintsTheLog) {
    Result r = Homeroom("run --fresh " + kDemoContent + "--seconds 1 --date 2027-01-01");
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_TRUE(Has(r.out, "run: scene Demo")) << r.out;
    EXPECT_TRUE(Has(r.out, "[frame 0] demo: DemoClicks read back from the store: 0")) << r.out;
    EXPECT_TRUE(Has(r.out, "ended after 60 frames")) << r.out;
    for (const char* bad : {"--date 2027-02-30", "--dt 0", "--seconds -1", "--store x --fresh"})
        EXPECT_NE(Homeroom(std::string("run --fresh ") + bad).exit, 0) << bad;
}

TEST_F(RunnerTest, ADamagedStoreIsSetAsideReportedAndTheRunStartsFresh) {
    fs::path file = dir / "prefs.sqlite";
    WriteFile(file, std::string(4096, 'x'));
    Result r = Homeroom("run --store '" + file.string() + "' --seconds 0 --dump '" +
                        (dir / "d.json").string() + "'");
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_TRUE(Has(r.err, "damaged")) << r.err;
    nlohmann::json dump = nlohmann::json::parse(ReadFile(dir / "d.json"));
    ASSERT_FALSE(dump["log"].empty());
    EXPECT_TRUE(Has(dump["log"][0]["text"].get<std::string>(), "damaged"))
        << "the report is in the run's log too";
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
    Result byEnv = Homeroom("validate", "HOMEROOM_CONTENT=tests/fixtures/broken");
    EXPECT_NE(byEnv.exit, 0);
    EXPECT_EQ(byEnv.out, r.out);

    hr::Engine engine;
    std::vector<hr::LoadIssue> issues;
    hr::Content::Install(engine, hr::Content::Open(kSource / "tests/fixtures/broken", issues), issues);
    ASSERT_TRUE(issues.empty()) << hr::FormatIssues(issues);
    std::string error;
    EXPECT_FALSE(engine.LoadSceneNow("Start", error));
    std::istringstream lines(r.out);
    int sceneLines = 0;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("scenes/Start.json", 0) == 0) {
            ++sceneLines;
            EXPECT_TRUE(Has(error, line)) << line << "\n" << error;
        }
    EXPECT_EQ(sceneLines, 4);
    EXPECT_TRUE(engine.Roots().empty()) << "a scene that fails leaves nothing behind";
}

TEST_F(RunnerTest, TheShippedContentValidates) {
    Result r = Homeroom("validate");
    EXPECT_EQ(r.exit, 0) << r.out << r.err;
    EXPECT_TRUE(Has(r.out, "content OK: ")) << r.out;
}

TEST_F(RunnerTest, PrefsSetInfersTypesAndListGetAndResetReadTheStore) {
    std::string store = "--store '" + (dir / "p.sqlite").string() + "' ";
    EXPECT_TRUE(Has(Homeroom("prefs " + store + "list").out, "(no store at"));
    EXPECT_FALSE(fs::exists(dir / "p.sqlite")) << "listing does not create a store";
    struct Case {
        std::string args;
        int exit;
        std::string out;
    };
    const std::vector<Case> cases = {
        {"set Coins 1050", 0, "Coins = 1050 (int)"},
        {"set Volume 0.75", 0, "Volume = 0.75 (float)"},
        {"set Name 'Ada L'", 0, "Name = \"Ada L\" (string)"},
        {"set Code 007 --type string", 0, "Code = \"007\" (string)"},
        {"set Level 3 --type float", 0, "Level = 3 (float)"},
        {"set Big 99999999999", 2, ""},
        {"set Count x --type int", 2, ""},
        {"get Coins", 0, "1050\n"},
        {"get Name", 0, "Ada L\n"},
        {"get Nope", 1, ""},
        {"list", 0,
         "Code = \"007\" (string)\nCoins = 1050 (int)\nLevel = 3 (float)\nName = \"Ada L\" (string)\n"
         "Volume = 0.75 (float)\n"},
        {"reset", 0, "removed 5 keys"},
        {"list", 0, "(empty store"},
    };
    for (const Case& c : cases) {
        Result r = Homeroom("prefs " + store + c.args);
        EXPECT_EQ(r.exit, c.exit) << c.args << ": " << r.err;
        EXPECT_TRUE(Has(r.out, c.out)) << c.args << ": " << r.out;
    }
    Result after = Homeroom("prefs get Coins " + store);
    EXPECT_EQ(after.exit, 1) << "--store may also follow the action";
}

}  // namespace
