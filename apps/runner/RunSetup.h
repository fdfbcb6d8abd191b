// The run set-up both programs share: what a headless or windowed run starts from (content, scene,
// store, frame duration, date), where the content and the store are found when nobody names them.
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/KeyValueStore.h"
#include "engine/platform/Clock.h"

namespace hr {

struct RunOptions {
    std::filesystem::path content;         // the content folder
    std::string scene;                     // empty: the content's start scene
    std::unique_ptr<KeyValueStore> store;  // null: a fresh in-memory store
    std::string storeReport;               // what opening the store reported (set aside as damaged)
    float dt = 1.0f / 60.0f;               // real seconds per frame, > 0
    std::optional<double> maxSeconds;      // no frame runs past this much real time
    std::optional<LocalDate> date;         // the device's date; the real local date when unset
    std::ostream* echo = nullptr;          // log lines are printed here as they are written
    std::filesystem::path outputDir;       // relative `dump` paths start here (empty: current folder)
    // Writes the screen to a PNG for `screenshot`; false with the error. None in a headless run.
    std::function<bool(const std::filesystem::path& file, std::string& error)> screenshot;
};

// The content folder when none is named: $HOMEROOM_CONTENT, else the repository's content/.
std::filesystem::path DefaultContentDir();

// Puts the run's store into `options`: a fresh in-memory one when `fresh`, else the durable store at
// `file` (the default location when empty), with what opening it reported (a damaged store set aside,
// a read-only store) in options.storeReport. `description` names the store for messages. False with `error`.
bool OpenRunStore(bool fresh, const std::string& file, RunOptions& options, std::string& description,
                  std::string& error);

}  // namespace hr
