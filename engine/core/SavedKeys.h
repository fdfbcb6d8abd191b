// The saved keys a game declares, each with the type it reads it as, so that whatever writes the store
// from outside the game (the runner's `prefs set`) stores a value the game will read rather than one
// it ignores and overwrites. A family declares keys built around a name from content or settings: a
// prefix, any middle and a suffix (a mode's name + "_Unlocked", "Food_" + a number).
//
//   const hr::SavedKeyDeclarations kKeys({
//       {"Volume", hr::StoreType::Float},
//       {hr::SavedKeyFamily{"", "_Unlocked"}, hr::StoreType::Int},
//   });
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/KeyValueStore.h"

namespace hr {

const char* ToString(StoreType type);  // "int", "float", "string"
std::optional<StoreType> ParseStoreType(std::string_view name);
// `text` read as a value of `type` (a number may start with '+'), or nullopt with the reason in `error`.
std::optional<StoreValue> ParseStoreValue(std::string_view text, StoreType type, std::string& error);

// Keys that start with `prefix` and end with `suffix`, with at least one character between.
struct SavedKeyFamily {
    std::string prefix;
    std::string suffix;
};

struct SavedKeyDeclaration {
    SavedKeyDeclaration(std::string key, StoreType type) : pattern(std::move(key)), type(type) {}
    SavedKeyDeclaration(SavedKeyFamily family, StoreType type) : pattern(std::move(family)), type(type) {}

    std::variant<std::string, SavedKeyFamily> pattern;
    StoreType type;
};

class SavedKeys {
public:
    SavedKeys() = delete;

    static void Declare(SavedKeyDeclaration declaration);
    // The type the game reads `key` as: a key declared by itself wins over families, and of the families
    // the one with the longest prefix and suffix. Nullopt for a key nobody declared.
    static std::optional<StoreType> TypeOf(std::string_view key);
};

// Declares keys from a static initialiser, next to the code that reads them.
struct SavedKeyDeclarations {
    explicit SavedKeyDeclarations(std::vector<SavedKeyDeclaration> declarations) {
        for (SavedKeyDeclaration& d : declarations)
            SavedKeys::Declare(std::move(d));
    }
};

}  // namespace hr
