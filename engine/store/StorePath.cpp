/*
 * Builds the default store and cache paths from environment variables, read afresh on each call,
 * without checking or creating folders.
 */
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

// $own, else $xdg/homeroom (when absolute), else $HOME/homeSub/homeroom, else none.
std::optional<std::filesystem::path> UserDir(const char* own, const char* xdg, const char* homeSub) {
    // Used as it stands: no homeroom folder is appended, and a relative value is accepted, unlike
    // the XDG one below.
    if (auto dir = Variable(own)) return dir;
    if (auto base = Variable(xdg); base && base->is_absolute()) return *base / "homeroom";
    if (auto home = Variable("HOME")) return *home / homeSub / "homeroom";
    return std::nullopt;
}

}  // namespace

std::filesystem::path DefaultStorePath() {
    if (auto dir = UserDir("HOMEROOM_DATA_DIR", "XDG_DATA_HOME", ".local/share"))
        return *dir / "prefs.sqlite";
    return std::filesystem::path(".") / "homeroom-prefs.sqlite";
}

std::filesystem::path DefaultCacheDir() {
    // Callers must test for the empty path before joining a name, since "" / "x" is a file in the
    // working directory.
    return UserDir("HOMEROOM_CACHE_DIR", "XDG_CACHE_HOME", ".cache").value_or(std::filesystem::path());
}

}  // namespace hr
