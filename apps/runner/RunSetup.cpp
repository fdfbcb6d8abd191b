/*
 * Works out what a run starts from and checks the values it is given. TakeScriptSetUp picks
 * content, scene and frame duration, and OpenRunStore adds the store, both writing into one
 * RunOptions that the caller later hands on. Nothing here starts the engine.
 */
#include "apps/runner/RunSetup.h"

#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "apps/runner/Script.h"

#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/StorePath.h"

namespace hr {

namespace fs = std::filesystem;

bool CheckDt(double seconds, std::string& error) {
    // Within a float's rounding of the bounds: a run keeps its frame duration as a float.
    constexpr double kRounding = 1e-6;
    // The slack matters at the ends: 0.0001 stored as a float and read back is slightly below
    // 0.0001 and would fail an exact comparison.
    if (std::isfinite(seconds) && seconds >= kMinDt * (1 - kRounding) && seconds <= kMaxDt * (1 + kRounding))
        return true;
    error = fmt::format("a frame lasts {} to {} seconds, not {}", kMinDt, kMaxDt, seconds);
    return false;
}

std::optional<LogOutput> ParseLogOutput(std::string_view name) {
    if (name == "game") return LogOutput::Game;
    if (name == "all") return LogOutput::All;
    if (name == "errors") return LogOutput::Errors;
    return std::nullopt;
}

std::filesystem::path DefaultContentDir() {
    const char* env = std::getenv("HOMEROOM_CONTENT");
    // A variable that is set but empty counts as unset.
    if (env && *env) return std::filesystem::path(env);
    return std::filesystem::path(HOMEROOM_SOURCE_DIR) / "content";
}

void TakeScriptSetUp(const Script& script, const std::string& content, const std::string& scene,
                     RunOptions& options) {
    // The command line wins over the script, and the script over the default. contentFrom is
    // filled only when a script line decided, so a message can point to that line.
    if (!content.empty()) {
        options.content = content;
    } else if (!script.content.empty()) {
        options.content = script.content;
        options.contentFrom = fmt::format("{}:{}", script.file, script.contentLine);
    } else {
        options.content = DefaultContentDir();
    }
    // With neither named, scene stays empty, which stands for the content's start scene.
    if (!scene.empty()) {
        options.scene = scene;
    } else if (!script.scene.empty()) {
        options.scene = script.scene;
        options.sceneFrom = fmt::format("{}:{}", script.file, script.sceneLine);
    }
    // The caller applies --dt after this call, so that option still overrides the script.
    if (script.dt) options.dt = *script.dt;
}

bool OpenRunStore(bool fresh, const std::string& file, RunOptions& options, std::string& description,
                  std::string& error) {
    if (fresh) {
        options.store = std::make_unique<MemoryStore>();
        description = "a fresh in-memory store";
        return true;
    }
    std::filesystem::path path = file.empty() ? DefaultStorePath() : std::filesystem::path(file);
    std::string report;
    auto store = SqliteStore::Open(path, &report);
    // A null store means failure and the report holds the reason; with a store, the same report is
    // only a notice and goes into the options.
    if (!store) {
        error = report;  // the store's own report names the file and says why
        return false;
    }
    options.storeReport = report;
    options.store = std::move(store);
    description = path.string();
    return true;
}

}  // namespace hr
