/*
 * Turns run options into an engine with a loaded scene, then advances it in fixed frames while
 * script lines are carried out. Start has to succeed first, because it fills the options and the
 * input driver that stepping and commands rely on. Run passes each line to RunLine, and the
 * command it finds can step the engine through this same object. Stepping stops once a quit is
 * requested or the time limit is near. The log cursor echoed_ is shared by all of these, so
 * EchoLog picks up where its last call stopped.
 */
#include "apps/runner/ScriptRunner.h"

#include <ostream>

#include <fmt/format.h>

#include "apps/runner/ScriptInternal.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptInputDriver.h"
#include "engine/platform/Application.h"
#include "engine/platform/Clock.h"
#include "engine/serial/Content.h"
#include "engine/store/MemoryStore.h"

namespace hr {

namespace fs = std::filesystem;

namespace {

// Real-time comparisons allow for float frame durations adding up to a hair under a decimal value.
constexpr double kTimeEpsilon = 1e-6;

}  // namespace

using namespace detail;

ScriptRunner::ScriptRunner(Engine& engine) : engine_(engine) {}

bool ScriptRunner::Start(RunOptions options, std::string& error, const Script* script) {
    options_ = std::move(options);
    // Checked before the engine is touched, so a bad frame duration leaves its log, store and
    // clock as they were.
    if (!CheckDt(options_.dt, error)) {
        error = "the frame duration: " + error;
        return false;
    }
    // The log and its cursor go back to the beginning together, and before the store's report is
    // logged: a reset after that would wipe the report from this run.
    Log::Reset();
    echoed_ = 0;
    if (!options_.storeReport.empty()) Log::Error(options_.storeReport);
    // The store is moved out of options_, so Options() no longer holds one after this.
    engine_.SetStore(options_.store ? std::move(options_.store) : std::make_unique<MemoryStore>());
    Clock& clock = Clock::Of(engine_);
    if (options_.date) clock.SetFixedDate(*options_.date);
    Application::Of(engine_);
    // Input() dereferences this pointer, so it is set before the first set-up command can run.
    input_ = &InputSystem::Of(engine_).AddDriver<ScriptInputDriver>();

    std::vector<LoadIssue> issues;
    std::unique_ptr<Content> content = Content::Open(options_.content, issues);
    if (!content) {
        error = (options_.contentFrom.empty() ? "" : options_.contentFrom + ": # content: ") +
                FormatIssues(issues);
        return false;
    }
    // Install adds to the same list that Open wrote to, so an issue from either one ends the
    // start, even when the content itself did open.
    Content& installed = Content::Install(engine_, std::move(content), issues);
    if (!issues.empty()) {
        error = "the content has problems:\n" + FormatIssues(issues);
        return false;
    }
    std::string scene = options_.scene.empty() ? installed.StartScene() : options_.scene;
    if (scene.empty()) {
        error = options_.content.string() + ": the content has no scenes";
        return false;
    }
    if (!installed.HasScene(scene)) {
        error = (options_.sceneFrom.empty() ? "" : options_.sceneFrom + ": ") + "there is no scene '" +
                scene + "' in " + options_.content.string() +
                " (scenes: " + fmt::format("{}", fmt::join(installed.SceneNames(), ", ")) + ")";
        return false;
    }
    // Run compares this pointer to know where to begin. Two set-up lines followed by `walk to
    // Exit` leave setUpLines_ at 2, and the scene is loaded after those two. A set-up line further
    // down ends up in Run, since the loop stops at the first line of another kind.
    setUpScript_ = script;
    setUpLines_ = 0;
    for (; script && setUpLines_ < script->lines.size(); ++setUpLines_) {
        const ScriptLine& line = script->lines[setUpLines_];
        if (!ScriptCommands::IsSetUp(line)) break;
        std::string why;
        if (!RunLine(line, why)) {
            error = fmt::format("{}:{}: {}", script->file, line.number, why);
            return false;
        }
    }
    std::string why;
    if (!engine_.LoadSceneNow(scene, why)) {
        error = "scene '" + scene + "' cannot be loaded:\n" + why;
        return false;
    }
    EchoLog();
    return true;
}

bool ScriptRunner::QuitRequested() const {
    const Application* app = engine_.Module<Application>();
    return app && app->QuitRequested();
}

bool ScriptRunner::LimitReached() const {
    // Looks one frame ahead, so a run never oversteps the limit by a frame. With dt 0.02 and a
    // limit of 1 second, the frame from 0.98 to 1.00 still runs; at 1.00 the next would end at
    // 1.02, and the limit counts as reached.
    return options_.maxSeconds && engine_.time.realtime + options_.dt > *options_.maxSeconds + kTimeEpsilon;
}

void ScriptRunner::Step() {
    // Real time stands still once the run has ended, so a loop that waits for time to pass must
    // test Ended() itself or it would spin forever.
    if (Ended()) return;
    engine_.Step(options_.dt);
    EchoLog();
}

bool ScriptRunner::RunSeconds(double seconds) {
    double start = engine_.time.realtime;
    // Five frames of 0.02 may add up to 0.0999999; the epsilon lifts that over 0.1, so no sixth
    // frame runs. Zero or negative seconds return true without a frame.
    while (engine_.time.realtime - start + kTimeEpsilon < seconds) {
        if (Ended()) return false;
        Step();
    }
    return true;
}

bool ScriptRunner::RunFrames(std::uint64_t frames) {
    for (std::uint64_t i = 0; i < frames; ++i) {
        if (Ended()) return false;
        Step();
    }
    return true;
}

fs::path ScriptRunner::OutputPath(std::string_view file) const {
    fs::path p{std::string(file)};
    // With the output directory `out`, `shot.png` becomes `out/shot.png`, while an absolute path
    // is kept as given.
    return p.is_absolute() || options_.outputDir.empty() ? p : options_.outputDir / p;
}

void ScriptRunner::EchoLog() {
    const auto& entries = Log::Entries();
    // entries[0] is the run's line number `first`, so a line sits at its number minus `first`.
    // With 200 lines dropped and echoed_ at 150, the notice reports 50 lines and printing goes on
    // from entries[0].
    const std::uint64_t first = Log::Dropped();
    if (Log::Written() < echoed_) echoed_ = 0;  // the capture was emptied
    if (echoed_ < first) {
        if (options_.echo)
            *options_.echo << fmt::format("[log: {} lines were dropped before they could be printed]\n",
                                          first - echoed_);
        echoed_ = first;
    }
    // The cursor also moves past lines that are filtered out or have no stream to go to, so they
    // do not turn up in a later call.
    for (; echoed_ < Log::Written(); ++echoed_) {
        const LogEntry& e = entries[echoed_ - first];
        bool print = e.level == LogLevel::Error || options_.log == LogOutput::All ||
                     (options_.log == LogOutput::Game && e.shown);
        if (!options_.echo || !print) continue;
        *options_.echo << "[frame " << e.frame << (e.shown ? "] " : ", muted] ")
                       << (e.level == LogLevel::Info ? "" : std::string(ToString(e.level)) + ": ") << e.text
                       << '\n';
    }
    if (options_.echo) options_.echo->flush();
}

std::string ScriptRunner::FaultSummary() {
    const std::uint64_t total = Log::FaultCount();
    if (total == 0) return {};
    const auto& faults = Log::Faults();
    std::string out = fmt::format("run: the engine caught {} fault{} ({} distinct):\n", total,
                                  total == 1 ? "" : "s", faults.size());
    // The list can cover fewer faults than the total: 12 caught with 9 listed ends in "and 3
    // more".
    std::uint64_t listed = 0;
    for (const LogFault& f : faults) {
        listed += f.count;
        std::string frames = f.firstFrame == f.lastFrame
                                 ? fmt::format("frame {}", f.firstFrame)
                                 : fmt::format("frames {}-{}", f.firstFrame, f.lastFrame);
        out += fmt::format("  {} time{}, {}: {}\n", f.count, f.count == 1 ? "" : "s", frames, f.text);
    }
    if (listed < total) out += fmt::format("  and {} more of other kinds (see the log)\n", total - listed);
    return out;
}

bool ScriptRunner::RunLine(const ScriptLine& line, std::string& error) {
    const ScriptWord& name = line.words.front();
    // A quoted first word is never looked up, so "walk" in quotes is reported as unknown.
    const ScriptCommand* command = name.quoted ? nullptr : ScriptCommands::Find(name.text);
    if (!command) {
        if (name.text == "ads")
            error = "ads commands are not available (this build has no advert simulator)";
        else
            error = "unknown command '" + name.text + "' (commands: " + CommandList() + ")";
        return false;
    }
    std::vector<ScriptWord> args(line.words.begin() + 1, line.words.end());
    ScriptCall call{*this, args};
    return (*command)(call, error);
}

bool ScriptRunner::Run(const Script& script) {
    error_.clear();
    // A misspelt command fails before anything runs, not halfway through.
    for (const ScriptLine& line : script.lines) {
        const ScriptWord& name = line.words.front();
        if (!name.quoted && ScriptCommands::Find(name.text)) continue;
        std::string why;
        // Called just for its message: Find has already refused this name, so RunLine carries
        // nothing out.
        RunLine(line, why);
        error_ = fmt::format("{}:{}: {}", script.file, line.number, why);
        return false;
    }
    // Compared by address: a copy of the script would start again from its first line.
    const std::size_t first = &script == setUpScript_ ? setUpLines_ : 0;
    for (std::size_t i = first; i < script.lines.size(); ++i) {
        const ScriptLine& line = script.lines[i];
        // Quitting counts as success. The time limit is not tested here; it is up to each command
        // whether reaching it is a failure.
        if (QuitRequested()) {
            if (options_.echo)
                *options_.echo << fmt::format(
                    "script: the application quit at frame {}; {}:{} and the rest are skipped\n",
                    engine_.time.frameCount, script.file, line.number);
            return true;
        }
        std::string why;
        bool ok = RunLine(line, why);
        // Printed before the result is looked at, so the log lines of a failing command come out
        // too.
        EchoLog();
        if (!ok) {
            error_ = fmt::format("{}:{}: {}", script.file, line.number, why);
            return false;
        }
    }
    return true;
}

}  // namespace hr
