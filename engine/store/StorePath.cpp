#include "engine/store/StorePath.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace hr {
namespace {

std::optional<std::filesystem::path> Variable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::filesystem::path(value);
}

}  // namespace

std::filesystem::path DefaultStorePath() {
    if (auto dir = Variable("HOMEROOM_DATA_DIR")) return *dir / "prefs.sqlite";
    if (auto xdg = Variable("XDG_DATA_HOME"); xdg && xdg->is_absolute()) {
        return *xdg / "homeroom" / "prefs.sqlite";
    }
    if (auto home = Variable("HOME")) return *home / ".local" / "share" / "homeroom" / "prefs.sqlite";
    return std::filesystem::path(".") / "homeroom-prefs.sqlite";
}

}  // namespace hr
