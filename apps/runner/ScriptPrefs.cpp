// The script's `prefs set KEY VALUE`: writes the store, so a scenario can start from saved state (a
// selected level, a balance). VALUE is an integer, else a float, else a string (quote it to keep a
// number as text). Written before the first wait, the scene's first frame already reads it.
#include <charconv>
#include <cmath>

#include "apps/runner/ScriptRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/KeyValueStore.h"

namespace hr {
namespace {

bool CommandPrefs(ScriptCall& call, std::string& error) {
    if (call.args.size() != 3 || call.args[0].text != "set") {
        error = "usage: prefs set KEY VALUE";
        return false;
    }
    const std::string& key = call.args[1].text;
    const ScriptWord& value = call.args[2];
    KeyValueStore& store = call.runner.GetEngine().Store();
    const char* begin = value.text.data();
    const char* end = begin + value.text.size();
    bool written = false;
    std::int32_t number = 0;
    float real = 0.0f;
    if (!value.quoted && std::from_chars(begin, end, number).ptr == end && !value.text.empty())
        written = store.SetInt(key, number);
    else if (!value.quoted && std::from_chars(begin, end, real).ptr == end && !value.text.empty() &&
             std::isfinite(real))
        written = store.SetFloat(key, real);
    else
        written = store.SetString(key, value.text);
    if (!written) error = "the store refused the write of '" + key + "'";
    return written;
}

const ScriptCommandRegistration kPrefs("prefs", CommandPrefs);

}  // namespace
}  // namespace hr
