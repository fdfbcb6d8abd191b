/*
 * Registers the command line for the preferences store and carries out the one action that was
 * chosen. The constructor binds the typed words to the object's string fields and keeps a pointer
 * to each action; after parsing, Run asks those pointers which action to call. List, Get and Reset
 * fetch all entries and go on only when ReadAll confirms the fetch, while Set settles the type and
 * value before it opens the store. Reasons for a failure go to standard error, so standard output
 * stays usable by scripts.
 */
#include "apps/Prefs.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <system_error>

#include <fmt/format.h>

#include "apps/runner/CommandLine.h"
#include "engine/core/Printable.h"
#include "engine/core/SavedKeys.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/StorePath.h"

namespace hr {
namespace {

namespace fs = std::filesystem;

// The success counterpart of the shared kFailed and kUsage codes.
constexpr int kDone = 0;

// A value as `list` and `set` show it: strings quoted and escaped, so any bytes print safely.
std::string Shown(const StoreValue& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) return std::to_string(*i);
    if (const auto* f = std::get_if<float>(&value)) return fmt::format("{}", *f);
    // The string is the remaining case once int and float are ruled out; std::get would throw if
    // StoreValue gained another alternative that is not handled above.
    return Quoted(std::get<std::string>(value));
}

// A key as listings show it: as it is when that is plain text, else quoted and escaped.
std::string ShownKey(const std::string& key) {
    std::string quoted = Quoted(key);
    // Quoting adds two characters, so a longer result means something was escaped. The key volume
    // has 6 characters and 8 when quoted, so it is shown bare; a key holding a newline grows by
    // more and is shown quoted.
    return quoted.size() == key.size() + 2 ? key : quoted;
}

std::string Line(const std::string& key, const StoreValue& value) {
    return fmt::format("{} = {} ({})\n", ShownKey(key), Shown(value), ToString(TypeOf(value)));
}

fs::path StoreFile(const std::string& store) {
    return store.empty() ? DefaultStorePath() : fs::path(store);
}

bool Exists(const fs::path& file) {
    std::error_code ec;
    // symlink_status does not follow a link, so a link whose target is gone still counts as
    // existing and goes on to OpenStore instead of being reported as no store.
    return fs::exists(fs::symlink_status(file, ec));
}

// The store at `file`, or null once the reason is printed. What opening it reported goes to stderr.
std::unique_ptr<SqliteStore> OpenStore(const fs::path& file) {
    std::string report;
    std::unique_ptr<SqliteStore> store = SqliteStore::Open(file, &report);
    if (!report.empty()) std::cerr << report << "\n";
    return store;
}

// Whether a read of the whole store went through; says why not.
bool ReadAll(const SqliteStore& store) {
    // Entries has no failure result of its own, so an empty list could also be a read that broke
    // off. LastError tells the two apart, which is why this is called right after Entries and
    // before the list is used.
    const std::string error = store.LastError();
    if (error.empty()) return true;
    std::cerr << error << "\n";
    return false;
}

}  // namespace

// The options refer to this object's fields, so it must not be moved or destroyed before parsing
// is over. Get and set can share `key` because only one action is chosen per command line.
PrefsCommand::PrefsCommand(CLI::App& app) {
    CLI::App* prefs = app.add_subcommand("prefs", "Read or change the preferences store.");
    prefs->add_option("--store", store, "Store file (default: the user's store)");
    prefs->require_subcommand(1);
    list = prefs->add_subcommand("list", "Print every key with its value and type");
    get = prefs->add_subcommand("get", "Print one key's value as it is stored");
    get->add_option("KEY", key, "Key")->required();
    set = prefs->add_subcommand(
        "set", "Write a key: a key the game declares takes the game's type; another key needs --type");
    set->add_option("KEY", key, "Key")->required();
    set->add_option("VALUE", value, "Value")->required();
    set->add_option("--type", type, "The value's type (for a key the game declares, only its own)")
        ->check(CLI::IsMember({"int", "float", "string"}));
    reset = prefs->add_subcommand("reset", "Remove every key");
    // An option the action does not know is passed up to prefs, so `prefs list --store FILE` works
    // as well as `prefs --store FILE list`.
    for (CLI::App* action : {list, get, set, reset})
        action->fallthrough();
}

bool PrefsCommand::Parsed() const {
    return list->parsed() || get->parsed() || set->parsed() || reset->parsed();
}

int PrefsCommand::Run() const {
    if (list->parsed()) return List();
    if (get->parsed()) return Get();
    if (set->parsed()) return Set();
    if (reset->parsed()) return Reset();
    // Not reached when Parsed was true, which main checks first.
    return kUsage;
}

// Reading a store that is not there reads as empty, without creating one.
int PrefsCommand::List() const {
    const fs::path file = StoreFile(store);
    if (!Exists(file)) {
        std::cout << "(no store at " << file.string() << ")\n";
        return kDone;
    }
    std::unique_ptr<SqliteStore> opened = OpenStore(file);
    if (!opened) return kFailed;
    const std::vector<StoreEntry> entries = opened->Entries();
    if (!ReadAll(*opened)) return kFailed;
    if (entries.empty()) std::cout << "(empty store " << file.string() << ")\n";
    for (const StoreEntry& e : entries)
        std::cout << Line(e.key, e.value);
    return kDone;
}

// Prints the value's own bytes, for scripts that read it.
int PrefsCommand::Get() const {
    const fs::path file = StoreFile(store);
    // A missing store is a failure here, unlike in List, because the caller asked for a particular
    // key.
    if (!Exists(file)) {
        std::cerr << "no key " << Quoted(key) << " (no store at " << file.string() << ")\n";
        return kFailed;
    }
    std::unique_ptr<SqliteStore> opened = OpenStore(file);
    if (!opened) return kFailed;
    const std::vector<StoreEntry> entries = opened->Entries();
    if (!ReadAll(*opened)) return kFailed;
    for (const StoreEntry& e : entries) {
        if (e.key != key) continue;
        // A string is written raw, not through Shown, which would add quotes and escapes that a
        // reading script would have to undo.
        if (const auto* s = std::get_if<std::string>(&e.value))
            std::cout << *s << "\n";
        else
            std::cout << Shown(e.value) << "\n";
        return kDone;
    }
    std::cerr << "no key " << Quoted(key) << " in " << file.string() << "\n";
    return kFailed;
}

int PrefsCommand::Set() const {
    const std::optional<StoreType> declared = SavedKeys::TypeOf(key);
    const std::optional<StoreType> asked = ParseStoreType(type);
    // The game's declaration wins over --type, and a mismatch is refused instead of converted: a
    // key declared int with --type float ends here. Naming the declared type is allowed but adds
    // nothing.
    if (declared && asked && *declared != *asked) {
        std::cerr << fmt::format("{} is saved as {} by the game, which would ignore it as {}\n", Quoted(key),
                                 ToString(*declared), ToString(*asked));
        return kUsage;
    }
    const std::optional<StoreType> chosen = declared ? declared : asked;
    if (!chosen) {
        std::cerr << fmt::format(
            "{} is not a key the game declares: name its type with --type int, float or "
            "string\n",
            Quoted(key));
        return kUsage;
    }
    std::string error;
    // Parsed before the store is opened, so a value that does not fit its type leaves the store
    // untouched.
    const std::optional<StoreValue> parsed = ParseStoreValue(value, *chosen, error);
    if (!parsed) {
        if (declared)
            std::cerr << fmt::format("{}: the game saves {} as {}\n", error, Quoted(key), ToString(*chosen));
        else
            std::cerr << fmt::format("{} (--type {})\n", error, ToString(*chosen));
        return kUsage;
    }

    // No Exists check, unlike in List and Get: a write may be the first use of the store.
    std::unique_ptr<SqliteStore> opened = OpenStore(StoreFile(store));
    if (!opened) return kFailed;
    if (!opened->Set(key, *parsed)) {
        std::cerr << opened->LastError() << "\n";
        return kFailed;
    }
    std::cout << Line(key, *parsed);
    return kDone;
}

int PrefsCommand::Reset() const {
    const fs::path file = StoreFile(store);
    std::unique_ptr<SqliteStore> opened = OpenStore(file);
    if (!opened) return kFailed;
    // Counted before deleting, since afterwards there is nothing left to count. If the read fails,
    // nothing is deleted.
    const std::size_t count = opened->Entries().size();
    if (!ReadAll(*opened)) return kFailed;
    if (!opened->DeleteAll()) {
        std::cerr << opened->LastError() << "\n";
        return kFailed;
    }
    std::cout << "removed " << count << " key" << (count == 1 ? "" : "s") << " from " << file.string()
              << "\n";
    return kDone;
}

}  // namespace hr
