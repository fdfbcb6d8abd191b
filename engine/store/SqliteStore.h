// The durable KeyValueStore: one SQLite file holding the game's preferences and saved state.
//
// Every Set* is committed and synced before it returns true, so a crash or kill -9 keeps each
// acknowledged write. A file that SQLite finds damaged is renamed aside intact and a fresh store
// replaces it; anything else that stands in the way (a folder, a locked or foreign file) is left alone.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace hr {

class SqliteStore final : public KeyValueStore {
public:
    // Opens or creates the store at `file`, creating missing parent folders.
    // - A file that is not empty and not a database, is corrupt or fails its integrity check is
    //   renamed, with its -wal/-shm/-journal, to `<file>.damaged-<local time>[-N]`, and a fresh store
    //   takes its place; `*report` says so.
    // - A file or folder that cannot be written opens read-only: reads work, every write fails and
    //   says why; `*report` says so.
    // - Returns nullptr, with the whole message in `*report` and the log, when no store can be used at
    //   `file`: a folder or other non-file there, a file that cannot be opened, a healthy database that
    //   is not a store of this version, or passing trouble (busy, I/O error, disk full). Nothing is
    //   moved then.
    // `*report` is empty after an ordinary open; it is a complete sentence naming the file otherwise.
    static std::unique_ptr<SqliteStore> Open(const std::filesystem::path& file,
                                             std::string* report = nullptr);

    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const override;
    float GetFloat(std::string_view key, float fallback = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const override;
    bool HasKey(std::string_view key) const override;
    std::optional<StoreType> TypeOf(std::string_view key) const override;

    bool SetInt(std::string_view key, std::int32_t value) override;
    bool SetFloat(std::string_view key, float value) override;
    bool SetString(std::string_view key, std::string_view value) override;
    bool DeleteAll() override;

    std::vector<StoreEntry> Entries() const override;

    const std::filesystem::path& File() const { return file; }
    // Why the store cannot be written ("the file is read-only"); empty when it can.
    const std::string& ReadOnlyReason() const { return readOnly; }
    bool ReadOnly() const { return !readOnly.empty(); }
    // Why the last refused call failed, as logged; empty after a call that succeeded.
    std::string LastError() const;

    // What the connection runs with: the promise that an acknowledged write survives a crash rests on
    // these ("wal" and 2, synchronous FULL, on a writable store).
    struct Durability {
        std::string journalMode;
        int synchronous = -1;
    };
    Durability CurrentDurability() const;

private:
    struct CloseDatabase {
        void operator()(sqlite3* db) const;
    };
    struct FinalizeStatement {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Database = std::unique_ptr<sqlite3, CloseDatabase>;
    using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;
    using ValueView = std::variant<std::int32_t, float, std::string_view>;
    struct Attempt;

    enum class Access;

    SqliteStore(std::filesystem::path file, Database db, std::string readOnly);
    // One try at opening `file` as it is; says whether a failure means the file itself is damaged.
    static Attempt TryOpen(const std::filesystem::path& file, Access access, std::string readOnly);
    int PrepareStatements(std::string& problem);
    std::optional<StoreValue> Lookup(std::string_view key) const;
    bool Write(std::string_view key, ValueView value);
    // Logs a refused call and keeps its message for LastError; returns false. Called under `mutex`.
    bool Refuse(std::string message) const;

    std::filesystem::path file;
    Database db;
    std::string readOnly;
    mutable std::string lastError;
    // Cached for the store's life; every use binds, steps and resets.
    Statement lookup;
    Statement upsert;
    Statement list;
    Statement clear;
    // The connection and its cached statements serve one caller at a time, so threads may share a store.
    mutable std::mutex mutex;
};

}  // namespace hr
