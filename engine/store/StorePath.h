// Where the game keeps its preferences store when nobody names a file.
//
// $HOMEROOM_DATA_DIR/prefs.sqlite, else $XDG_DATA_HOME/homeroom/prefs.sqlite, else
// $HOME/.local/share/homeroom/prefs.sqlite, else ./homeroom-prefs.sqlite. Empty variables count as
// unset, and so does a relative XDG_DATA_HOME (the XDG rules say to ignore it).
#pragma once

#include <filesystem>

namespace hr {

std::filesystem::path DefaultStorePath();

// Where the game keeps files it can always make again (baked navigation meshes):
// $HOMEROOM_CACHE_DIR, else $XDG_CACHE_HOME/homeroom, else $HOME/.cache/homeroom; empty when none of
// these is set, and then nothing is cached.
std::filesystem::path DefaultCacheDir();

}  // namespace hr
