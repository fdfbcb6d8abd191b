// The script's `prefs set KEY VALUE`: writes the store, so a scenario can start from saved state (a
// selected level, a balance). A key the game declares takes the type the game reads it as; any other
// VALUE is an integer, else a float, else a string (quote it to keep a number as text). Written before
// the first wait, the scene's first frame already reads it.
#include <optional>
#include <string>

#include <fmt/format.h>

#include "apps/runner/ScriptRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Printable.h"
#include "engine/core/SavedKeys.h"

namespace hr {
namespace {

// An undeclared key's value, typed from its text.
StoreValue Guessed(const ScriptWord& value) {
    std::string ignored;
    if (!value.quoted)
        for (StoreType type : {StoreType::Int, StoreType::Float})
            if (std::optional<StoreValue> number = ParseStoreValue(value.text, type, ignored)) return *number;
    return StoreValue(std::in_place_type<std::string>, value.text);
}

bool CommandPrefs(ScriptCall& call, std::string& error) {
    if (call.args.size() != 3 || call.args[0].text != "set") {
        error = "usage: prefs set KEY VALUE";
        return false;
    }
    const std::string& key = call.args[1].text;
    const ScriptWord& value = call.args[2];
    std::optional<StoreValue> typed;
    if (const std::optional<StoreType> declared = SavedKeys::TypeOf(key)) {
        typed = ParseStoreValue(value.text, *declared, error);
        if (!typed) {
            error = fmt::format("{}: the game saves {} as {}", error, Quoted(key), ToString(*declared));
            return false;
        }
    } else {
        typed = Guessed(value);
    }
    if (!call.runner.GetEngine().Store().Set(key, *typed)) {
        error = "the store refused the write of '" + key + "'";
        return false;
    }
    return true;
}

const ScriptCommandRegistration kPrefs("prefs", CommandPrefs);

}  // namespace
}  // namespace hr
