// The run set-up both programs share: what a headless or windowed run starts from (content, scene,
// store, frame duration, date), where the content and the store are found when nobody names them.
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/KeyValueStore.h"
#include "engine/platform/Clock.h"

namespace hr {

struct Script;

// The frame durations a run takes, in seconds: above this minimum a run of a few seconds ends in a
// reasonable number of frames; above the maximum a frame would no longer be one.
inline constexpr double kMinDt = 1e-4;
inline constexpr double kMaxDt = 1.0;
// False with `error` for a frame duration outside kMinDt..kMaxDt (or not a number).
bool CheckDt(double seconds, std::string& error);

// Which log lines a run prints as they are written: those the game's log switch lets through ("game",
// the default), every line, the muted ones marked ("all"), or errors alone ("errors"). Errors and the
// faults the engine catches print in every mode, even after the game has switched its log off.
enum class LogOutput { Game, All, Errors };
std::optional<LogOutput> ParseLogOutput(std::string_view name);

struct RunOptions {
    std::filesystem::path content;         // the content folder
    std::string scene;                     // empty: the content's start scene
    std::string contentFrom, sceneFrom;    // "FILE:LINE" of the script line that named them, or empty
    std::unique_ptr<KeyValueStore> store;  // null: a fresh in-memory store
    std::string storeReport;               // what opening the store reported (set aside as damaged)
    float dt = 1.0f / 60.0f;               // real seconds per frame, > 0
    std::optional<double> maxSeconds;      // no frame runs past this much real time
    std::optional<LocalDate> date;         // the device's date; the real local date when unset
    std::ostream* echo = nullptr;          // log lines are printed here as they are written
    LogOutput log = LogOutput::Game;       // which of them
    std::filesystem::path outputDir;       // relative `dump` paths start here (empty: current folder)
    // Writes the screen to a PNG for `screenshot`; false with the error. None in a headless run.
    std::function<bool(const std::filesystem::path& file, std::string& error)> screenshot;
};

// The content folder when none is named: $HOMEROOM_CONTENT, else the repository's content/.
std::filesystem::path DefaultContentDir();

// The content, scene and frame duration of a run: those named on the command line (when not empty),
// else the script's set-up lines (and where they stand, for messages), else the defaults.
void TakeScriptSetUp(const Script& script, const std::string& content, const std::string& scene,
                     RunOptions& options);

// Puts the run's store into `options`: a fresh in-memory one when `fresh`, else the durable store at
// `file` (the default location when empty), with what opening it reported (a damaged store set aside,
// a read-only store) in options.storeReport. `description` names the store for messages. False with `error`.
bool OpenRunStore(bool fresh, const std::string& file, RunOptions& options, std::string& description,
                  std::string& error);

}  // namespace hr
