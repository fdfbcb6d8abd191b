// homeroom: the command-line runner. `run` plays a scene headless (optionally driven by a script) and
// prints what happened, `validate` checks the content, `prefs` reads and writes the preferences store.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "apps/Prefs.h"
#include "apps/runner/CommandLine.h"
#include "apps/runner/ScriptRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/platform/Clock.h"
#include "engine/serial/Content.h"
#include "engine/serial/ContentUsage.h"
#include "engine/serial/Dump.h"
#include "engine/store/StorePath.h"

namespace {

namespace fs = std::filesystem;

using hr::kFailed;
using hr::kFaults;
using hr::kUsage;

// --- run ---------------------------------------------------------------------------------------

struct RunArgs {
    // An empty string means the option was not given. That holds because main calls
    // RefuseEmptyValues, which turns away an option typed with an empty value before Run sees it.
    std::string content, scene, store, script, date, dump, log = "game";
    bool fresh = false;
    // Optional, because what applies without them depends on the script: with no --dt the script's
    // value or 1/60 stays, and with no --seconds a script has no limit while a plain run gets 5.
    // Zero could not stand for "not given", since --seconds 0 is legal.
    std::optional<double> dt, seconds;
};

// Gathers what the engine starts from, plays it and turns the outcome into an exit code. The order
// of steps matters: the script's set-up lines go into the options first, and --dt replaces theirs
// afterwards. A bad option value returns kUsage; a script, store or engine that cannot be loaded,
// opened or started returns kFailed.
int Run(const RunArgs& args) {
    hr::Script script;
    bool hasScript = !args.script.empty();
    std::string error;
    if (hasScript && !hr::Script::Load(args.script, script, error)) {
        std::cerr << error << "\n";
        return kFailed;
    }
    hr::RunOptions options;
    hr::TakeScriptSetUp(script, args.content, args.scene, options);
    // The fallback is not reached from the command line: main lets --log take just game, all or
    // errors, the same names ParseLogOutput knows.
    options.log = hr::ParseLogOutput(args.log).value_or(hr::LogOutput::Game);
    if (args.dt) {
        if (!hr::CheckDt(*args.dt, error)) {
            std::cerr << "--dt: " << error << "\n";
            return kUsage;
        }
        options.dt = static_cast<float>(*args.dt);
    }
    // Written as a negated test so that NaN is refused too, since NaN >= 0.0 is false. Infinity
    // fails isfinite, and 0 passes.
    if (args.seconds && !(*args.seconds >= 0.0 && std::isfinite(*args.seconds))) {
        std::cerr << "--seconds must be 0 or more\n";
        return kUsage;
    }
    // With a script, --seconds is a ceiling on the run. Without one it is the length handed to
    // RunSeconds below, so no limit is set here.
    if (hasScript) options.maxSeconds = args.seconds;
    if (!args.date.empty()) {
        options.date = hr::LocalDate::Parse(args.date);
        if (!options.date) {
            std::cerr << "--date: expected a calendar date YYYY-MM-DD, not '" << args.date << "'\n";
            return kUsage;
        }
    }
    std::string storeName;
    // Opened after the --dt, --seconds and --date checks, so a run refused for one of those leaves
    // the store file untouched.
    if (!hr::OpenRunStore(args.fresh, args.store, options, storeName, error)) {
        std::cerr << error << "\n";
        return kFailed;
    }
    if (!options.storeReport.empty()) std::cerr << options.storeReport << "\n";
    options.echo = &std::cout;

    // The runner is built on the engine, so the engine is declared first and destroyed last.
    hr::Engine engine;
    hr::ScriptRunner runner(engine);
    // The options are moved away here together with the store they own, so nothing below may read
    // them; storeName is held apart for that reason. The script is handed over already at this
    // point because its leading ads lines have to run before the scene loads.
    if (!runner.Start(std::move(options), error, hasScript ? &script : nullptr)) {
        // A message that already ends its line gets no second newline.
        std::cerr << error << (error.empty() || error.back() != '\n' ? "\n" : "");
        return kFailed;
    }
    std::cout << fmt::format("run: scene {}, store {}, dt {} s\n", engine.SceneName(), storeName,
                             runner.Dt());
    bool ok = true;
    // Only a script can turn ok false here; a timed run just plays its length, 5 seconds unless
    // --seconds says otherwise.
    if (hasScript)
        ok = runner.Run(script);
    else
        runner.RunSeconds(args.seconds.value_or(5.0));
    std::cout << fmt::format("run: {} after {} frames, {:.3f} s of real time, scene {}\n",
                             runner.QuitRequested() ? "the application quit" : "ended",
                             engine.time.frameCount, engine.time.realtime, engine.SceneName());
    if (!ok) std::cerr << runner.Error() << "\n";
    // Printed whether or not the script succeeded. The text is kept because its being empty also
    // decides the exit code below.
    std::string faults = hr::ScriptRunner::FaultSummary();
    std::cerr << faults;
    // The dump is written after a failed script too, so the state it stopped in can be examined.
    // If the file cannot be written the result is kFailed, even where faults alone would have
    // given kFaults.
    if (!args.dump.empty() && !hr::WriteDump(engine, args.dump, error)) {
        std::cerr << error << "\n";
        return kFailed;
    }
    // A failed script outranks caught faults: with both, the exit code is 1 and not 3.
    return !ok ? kFailed : !faults.empty() ? kFaults : 0;
}

// --- validate ----------------------------------------------------------------------------------

int Validate(const std::string& dir, bool listUnused) {
    fs::path content = dir.empty() ? hr::DefaultContentDir() : fs::path(dir);
    hr::Engine engine;
    std::vector<hr::LoadIssue> issues;
    std::unique_ptr<hr::Content> opened = hr::Content::Open(content, issues);
    // With no content opened there is nothing to install or check, so the issues gathered so far
    // are the whole report.
    if (!opened) {
        std::cout << hr::FormatIssues(issues);
        return kFailed;
    }
    // Ownership passes to Install, so from here on the content is reached through `installed` and
    // no longer through `opened`.
    hr::Content& installed = hr::Content::Install(engine, std::move(opened), issues);
    std::vector<hr::LoadIssue> warnings;
    // Problems from opening, installing and validating end up in one list, and a single entry
    // there fails the check. Warnings are kept apart: they are printed but leave the exit code
    // alone.
    std::vector<hr::LoadIssue> found = installed.Validate(engine, &warnings);
    issues.insert(issues.end(), found.begin(), found.end());
    if (!warnings.empty())
        std::cout << fmt::format("{} warning{}:\n", warnings.size(), warnings.size() == 1 ? "" : "s")
                  << hr::FormatIssues(warnings);
    if (!issues.empty()) {
        std::cout << hr::FormatIssues(issues);
        std::cerr << fmt::format("{}: {} problem{}\n", content.string(), issues.size(),
                                 issues.size() == 1 ? "" : "s");
        return kFailed;
    }
    std::cout << fmt::format("content OK: {} scenes, {} prefabs\n", installed.SceneNames().size(),
                             installed.PrefabNames().size());
    // Reached only when no problem was found. Unused types are information and do not change the
    // exit code.
    if (listUnused) {
        std::vector<hr::LoadIssue> ignored;  // the scenes built cleanly above
        std::vector<std::string> unused =
            hr::UnusedComponentTypes(hr::ComponentTypesUsed(installed, engine, ignored), "game");
        std::cout << fmt::format("{} game component type{} that no scene or prefab uses{}\n", unused.size(),
                                 unused.size() == 1 ? "" : "s", unused.empty() ? "" : ":");
        for (const std::string& name : unused)
            std::cout << "  " << name << "\n";
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    hr::Log::SetEcho(false);  // `run` prints log lines itself, stamped with their frame
    // Set before the footer is put together, since the help text prints this folder. A cache
    // folder /c gives /c/navmesh.
    if (auto cache = hr::DefaultCacheDir(); !cache.empty())
        hr::NavMeshWorld::defaultCacheDir = cache / "navmesh";
    CLI::App app{"homeroom: the game's command-line runner (headless, scripted, deterministic).", "homeroom"};
    // Exactly one of the commands must be named; otherwise parse throws.
    app.require_subcommand(1);
    app.footer(
        std::string("\nThe content folder defaults to $HOMEROOM_CONTENT, else ") + HOMEROOM_SOURCE_DIR +
        "/content.\nThe store is the player's own, kept from run to run: " + hr::DefaultStorePath().string() +
        " ($HOMEROOM_DATA_DIR/prefs.sqlite when set); run --fresh starts clean.\nBaked navigation meshes are "
        "kept in " +
        (hr::NavMeshWorld::defaultCacheDir.empty() ? std::string("no folder (none is set)")
                                                   : hr::NavMeshWorld::defaultCacheDir.string()) +
        " ($HOMEROOM_CACHE_DIR/navmesh when set).\n\nExit codes: 0 done; 1 the run, a check or the "
        "command failed; 2 the command line is wrong; 3 a run played to its end but the engine caught "
        "faults (listed at the end, each once with its count).\n\n" +
        hr::ScriptLanguageHelp());

    // CLI11 holds references to these fields and fills them during parse, so `run` has to stay
    // alive until then. The same goes for validateDir and listUnused below.
    RunArgs run;
    auto* runCmd =
        app.add_subcommand("run", "Play a scene headless and print what happened (the log, by frame).");
    runCmd->add_option("--content", run.content,
                       "Content folder (default: $HOMEROOM_CONTENT, else the repository's)");
    runCmd->add_option("--scene", run.scene,
                       "Scene to start (default: the script's, else the content's start scene)");
    // Kept so that --fresh can exclude it: an in-memory store and a named store file contradict
    // each other, and giving both is refused while parsing.
    auto* storeOpt = runCmd->add_option("--store", run.store,
                                        "Preferences store file (default: the player's own store, below)");
    runCmd->add_flag("--fresh", run.fresh, "Start clean: an empty in-memory store, nothing saved")
        ->excludes(storeOpt);
    runCmd->add_option("--script", run.script, "Scenario script to run (see below)");
    runCmd->add_option("--dt", run.dt,
                       "Real seconds per frame, 0.0001 to 1 (default: the script's, else 1/60)");
    runCmd->add_option(
        "--seconds", run.seconds,
        "Without a script: how long to run, in real (unscaled) seconds, default 5; with one: a limit "
        "(a script cut short by it fails)");
    runCmd->add_option("--date", run.date, "The device's local date, YYYY-MM-DD (default: today)");
    runCmd->add_option("--dump", run.dump, "Write the final state as JSON to this file");
    runCmd
        ->add_option("--log", run.log,
                     "Which log lines to print: game (what the game's log switch lets through; the "
                     "default), all (the muted ones too, marked), errors; errors and faults always print")
        ->check(CLI::IsMember({"game", "all", "errors"}));

    std::string validateDir;
    bool listUnused = false;
    auto* validateCmd =
        app.add_subcommand("validate", "Check every scene, prefab and resource of the content.");
    validateCmd->add_option("--content", validateDir,
                            "Content folder (default: $HOMEROOM_CONTENT, else the repository's)");
    validateCmd->add_flag("--unused", listUnused,
                          "Also list the game's registered component types that no scene or prefab uses");

    // The constructor registers its own commands and options, so it has to come before
    // RefuseEmptyValues, which walks just what is registered by then.
    hr::PrefsCommand prefs(app);
    hr::RefuseEmptyValues(app);

    try {
        // --help leaves parse as a ParseError as well, so ParseFailure settles the exit code both
        // for it and for real mistakes.
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return hr::ParseFailure(app, e, argc, argv);
    }
    // Whatever still escapes a command ends it with a message and a failure, never an abort.
    int code = kUsage;
    try {
        if (runCmd->parsed())
            code = Run(run);
        else if (validateCmd->parsed())
            code = Validate(validateDir, listUnused);
        else if (prefs.Parsed())
            code = prefs.Run();
    } catch (const std::exception& e) {
        std::cerr << "homeroom: stopped by an unexpected error: " << e.what() << "\n";
        return kFailed;
    } catch (...) {
        std::cerr << "homeroom: stopped by an unexpected error\n";
        return kFailed;
    }
    // Comes last, once the command has written all it had to say, since buffered output may fail
    // only when flushed; a code of 0 then becomes kFailed.
    return hr::CheckOutput(code);
}
