// ScriptRunner prepares an engine for a headless run (content, store, date, script input, the first
// scene), steps it frame by frame, and carries out a script's commands between frames.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "apps/runner/RunSetup.h"
#include "apps/runner/Script.h"
#include "engine/core/Engine.h"

namespace hr {

class ScriptInputDriver;

class ScriptRunner {
public:
    explicit ScriptRunner(Engine& engine);
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // Prepares the engine: a clean log, the store, the date, script input, the content with its assets,
    // and the scene loaded. False with `error` (every content problem, with file and JSON path). With
    // the script to be run, its leading set-up commands (`ads ...`) are carried out just before the
    // scene loads, and Run(script) goes on after them.
    bool Start(RunOptions options, std::string& error, const Script* script = nullptr);

    // Carries out the commands in order until the last one, a quit request or a failure. False with
    // Error() = "FILE:LINE: message".
    bool Run(const Script& script);

    // One frame of dt, unless the run has ended.
    void Step();
    // Frames of dt until `seconds` of real time have passed; false when the run ended first.
    bool RunSeconds(double seconds);
    bool RunFrames(std::uint64_t frames);

    // The game asked to quit; no frame runs after that.
    bool QuitRequested() const;
    // The next frame would run past RunOptions::maxSeconds.
    bool LimitReached() const;
    bool Ended() const { return QuitRequested() || LimitReached(); }
    const std::string& Error() const { return error_; }

    Engine& GetEngine() const { return engine_; }
    float Dt() const { return options_.dt; }
    const RunOptions& Options() const { return options_; }
    ScriptInputDriver& Input() const { return *input_; }
    std::filesystem::path OutputPath(std::string_view file) const;
    // Prints the log lines written since the last call (those RunOptions::log picks) to the echo stream.
    void EchoLog();
    // What the engine caught during the run, for the end of a run: empty when nothing, else
    // "run: the engine caught N faults (M distinct):" and a line per fault with its count and frames.
    static std::string FaultSummary();

private:
    bool RunLine(const ScriptLine& line, std::string& error);

    Engine& engine_;
    RunOptions options_;
    ScriptInputDriver* input_ = nullptr;   // owned by the engine's InputSystem
    const Script* setUpScript_ = nullptr;  // the script whose first setUpLines_ lines Start carried out
    std::size_t setUpLines_ = 0;
    std::uint64_t echoed_ = 0;  // line number of the run's log (Log::Written) printed up to
    std::string error_;
};

}  // namespace hr
