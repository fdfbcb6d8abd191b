#include "apps/runner/RunSetup.h"

#include <cstdlib>

#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/StorePath.h"

namespace hr {

namespace fs = std::filesystem;

std::filesystem::path DefaultContentDir() {
    const char* env = std::getenv("HOMEROOM_CONTENT");
    if (env && *env) return std::filesystem::path(env);
    return std::filesystem::path(HOMEROOM_SOURCE_DIR) / "content";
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
