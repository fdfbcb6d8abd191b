/*
 * Checks the JSON dump of a running engine: object paths, component fields, runtime state, store,
 * log and modules. Most of the content comes from a fixture scene driven by a short script, after
 * which the dump is parsed or compared as text. Other tests build a few objects by hand to look at
 * paths and materials alone. Dumps have to be repeatable, so the helper fixes the date and uses a
 * fresh engine for each run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "apps/runner/ScriptRunner.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/serial/Content.h"
#include "engine/serial/Dump.h"
#include "engine/store/MemoryStore.h"

namespace {

const std::string kFixture = std::string(HOMEROOM_SOURCE_DIR) + "/tests/fixtures/script";

// The dump after a short scripted run of the fixture scene.
std::string RunAndDump(const char* text) {
    // Failures in this helper are recorded with EXPECT, as googletest's ASSERT macros can only be
    // used in functions returning void. A run that fails to start or parse therefore still goes on
    // to return a dump.
    hr::Engine engine;
    hr::ScriptRunner runner(engine);
    hr::RunOptions options;
    options.content = kFixture;
    options.date = hr::LocalDate::Parse("2027-01-01");
    std::string error;
    EXPECT_TRUE(runner.Start(std::move(options), error)) << error;
    // The store is filled after Start and before the script runs. The warning follows the run, so
    // it is the newest log entry when the dump is made.
    engine.Store().SetInt("Coins", 5);
    engine.Store().SetString("Name", "Ada");
    hr::Script script;
    EXPECT_TRUE(hr::Script::Parse(text, "dump.script", ".", script, error)) << error;
    EXPECT_TRUE(runner.Run(script)) << runner.Error();
    hr::Log::Warning("a warning for the dump");
    return hr::DumpText(engine);
}

TEST(DumpTest, PathsResolveBackThroughFindEvenAmongEqualNames) {
    hr::Engine engine;
    hr::GameObject* a = engine.CreateObject("Row");
    hr::GameObject* b = engine.CreateObject("Row");
    hr::GameObject* leaf = engine.CreateObject("Leaf", b);
    hr::GameObject* leaf2 = engine.CreateObject("Leaf", b);
    EXPECT_EQ(hr::ObjectPath(*a), "Row");
    // An index is written only for later siblings of the same name: the first Row is plain "Row",
    // the second "Row[1]". Both levels need one here, as leaf2 is the second Leaf under the second
    // Row.
    EXPECT_EQ(hr::ObjectPath(*leaf2), "Row[1]/Leaf[1]");
    for (hr::GameObject* o : {a, b, leaf, leaf2})
        EXPECT_EQ(engine.Find(hr::ObjectPath(*o)), o);
}

TEST(DumpTest, HoldsObjectsReferencesRuntimeStoreLogAndModules) {
    nlohmann::json dump = nlohmann::json::parse(RunAndDump("frames 3\nclick Canvas/Next"));
    EXPECT_EQ(dump["scene"], "Panel");
    EXPECT_EQ(dump["time"]["frameCount"], 3);
    EXPECT_EQ(dump["time"]["timeScale"], 1.0);
    const auto& canvas = dump["objects"][0];
    EXPECT_EQ(canvas["name"], "Canvas");
    // Positions follow the fixture scene's order of objects and children, so adding one before
    // these in the scene shifts them.
    const auto& next = canvas["children"][8];
    ASSERT_EQ(next["name"], "Next");
    EXPECT_EQ(next["components"][0]["fields"]["onClick"][0]["target"], "Canvas/Row[1]")
        << "references are written as paths Find resolves";
    EXPECT_EQ(canvas["children"][7]["active"], false);
    const auto& speaker = dump["objects"][2];
    EXPECT_EQ(speaker["components"][0]["runtime"]["isPlaying"], true);
    EXPECT_EQ(speaker["components"][0]["enabled"], true);
    EXPECT_EQ(dump["objects"][1]["children"][0]["transform"]["worldPosition"],
              nlohmann::json({2.5, 0.0, -2.0}));
    // The whole store is compared, so an extra key written during the run would fail the test too.
    EXPECT_EQ(dump["store"], nlohmann::json({{"Coins", 5}, {"Name", "Ada"}}));
    const auto& log = dump["log"].back();
    EXPECT_EQ(log["level"], "warning");
    EXPECT_EQ(log["text"], "a warning for the dump");
    // The script has run three frames, so frameCount is 3, while the warning logged afterwards
    // carries frame 2.
    EXPECT_EQ(log["frame"], 2);
    EXPECT_EQ(log["shown"], true);
    EXPECT_EQ(dump["modules"]["clock"]["date"], "2027-01-01");
    EXPECT_TRUE(dump["modules"].contains("input"));
    EXPECT_TRUE(dump["modules"].contains("sounds"));
}

TEST(DumpTest, TheSameRunGivesTheSameTextAndADifferentRunDoesNot) {
    const char* script = "frames 2\nclick Canvas/Go\naxis Vertical 1\nwait 0.25";
    std::string first = RunAndDump(script);
    EXPECT_EQ(first, RunAndDump(script));
    // Only the button clicked differs; frames, axis and waiting time are the same, so the click
    // itself has to show in the text.
    EXPECT_NE(first, RunAndDump("frames 2\nclick Canvas/Next\naxis Vertical 1\nwait 0.25"));
}

TEST(DumpTest, TheScriptsDumpCommandWritesIntoTheOutputFolder) {
    // The process id keeps test processes running side by side apart, and the first remove_all
    // clears what an earlier process with the same id may have left.
    auto dir = std::filesystem::temp_directory_path() / ("hr-dump-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    {
        // The inner scope closes the input file and ends the runner and engine before the folder
        // is removed.
        hr::Engine engine;
        hr::ScriptRunner runner(engine);
        hr::RunOptions options;
        options.content = kFixture;
        options.outputDir = dir;
        std::string error;
        ASSERT_TRUE(runner.Start(std::move(options), error)) << error;
        hr::Script script;
        ASSERT_TRUE(hr::Script::Parse("frames 1\ndump nested/state.json", "d.script", ".", script, error));
        ASSERT_TRUE(runner.Run(script)) << runner.Error();
        std::ifstream in(dir / "nested" / "state.json");
        std::stringstream text;
        text << in.rdbuf();
        // No frame runs between the command and this second dump, so the two texts must be equal
        // to the last character. The nested folder did not exist before, so the command had to
        // create it.
        EXPECT_EQ(text.str(), hr::DumpText(engine));
    }
    std::filesystem::remove_all(dir);
}

TEST(DumpTest, AMaterialShowsWhatItLooksLikeNowAndACopyKeepsTheSameMaterial) {
    hr::Engine engine;
    auto& assets = hr::AssetDatabase::Of(engine);
    hr::Material* dress = assets.AddMaterial("Dress");
    dress->SetTexture("_MainTex", assets.AddTexture("Floral"));
    dress->SetColor("_Color", {1.0f, 0.5f, 0.0f, 1.0f});
    hr::GameObject* body = engine.CreateObject("Body");
    body->AddComponent<hr::SkinnedMeshRenderer>()->material = dress;
    nlohmann::json fields = hr::DumpObject(*body)["components"][0]["fields"];
    // A material is written as name, colour and main texture. The colour parts 1.0, 0.5 and 0.0
    // are exact in binary, so comparing them without a tolerance works.
    EXPECT_EQ(
        fields["material"],
        nlohmann::json({{"name", "Dress"}, {"color", {1.0, 0.5, 0.0, 1.0}}, {"mainTexture", "Floral"}}));

    hr::GameObject* copy = hr::Instantiate(*body);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<hr::SkinnedMeshRenderer>()->material, dress)
        << "copies name the shared material";
}

}  // namespace
