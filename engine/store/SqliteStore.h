// The durable KeyValueStore: one SQLite file holding the game's preferences and saved state.
//
// Every Set* is committed and synced before it returns true, so a crash or kill -9 keeps each
// acknowledged write. A file that cannot be used is renamed aside intact and a fresh store replaces it.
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
    // Opens or creates the store at `file`, creating missing parent folders. A file that is not a
    // database, fails its integrity check, holds another schema or cannot be opened is renamed, with
    // its -wal/-shm/-journal, to `<file>.damaged-<local time>[-N]`, and a fresh store takes its place;
    // `*report` then says so (it is empty after an ordinary open). Returns nullptr, with the reason in
    // `*report` and the log, when no store can be made at `file`, and on passing trouble (busy, I/O
    // error, disk full), which moves nothing aside.
    static std::unique_ptr<SqliteStore> Open(const std::filesystem::path& file,
                                             std::string* report = nullptr);

    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const override;
    float GetFloat(std::string_view key, float fallback = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const override;
    bool HasKey(std::string_view key) const override;

    bool SetInt(std::string_view key, std::int32_t value) override;
    bool SetFloat(std::string_view key, float value) override;
    bool SetString(std::string_view key, std::string_view value) override;
    bool DeleteAll() override;

    std::vector<StoreEntry> Entries() const override;

    const std::filesystem::path& File() const { return file; }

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

    SqliteStore(std::filesystem::path file, Database db);
    // One try at opening `file` as it is; says whether a failure means the file itself is unusable.
    static Attempt TryOpen(const std::filesystem::path& file);
    int PrepareStatements(std::string& problem);
    std::optional<StoreValue> Lookup(std::string_view key) const;
    bool Write(std::string_view key, ValueView value);

    std::filesystem::path file;
    Database db;
    // Cached for the store's life; every use binds, steps and resets.
    Statement lookup;
    Statement upsert;
    Statement list;
    Statement clear;
    // The connection and its cached statements serve one caller at a time, so threads may share a store.
    mutable std::mutex mutex;
};

}  // namespace hr
