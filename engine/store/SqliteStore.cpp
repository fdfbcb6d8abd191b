/*
 * Keeps typed values in one SQLite table, and puts a damaged file out of the way so that a fresh
 * store can begin. Open inspects the path, picks an access mode and calls TryOpen, which checks
 * integrity and schema before it switches the journal mode or creates the table; only damage leads
 * on to SetAside and a second TryOpen. From then on the getters go through Lookup and the setters
 * through Write, using statements prepared once and shared under one mutex. A failed read or write
 * logs its reason and keeps it in lastError, which the next successful one clears.
 */
#include "engine/store/SqliteStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <ctime>
#include <functional>
#include <limits>
#include <system_error>
#include <utility>

#include <fmt/format.h>
#include <fmt/ranges.h>

#if defined(__unix__) || defined(__APPLE__)
#include <unistd.h>
// Selects the access() checks in NotWritable as well as the link() move. Where it is not defined,
// NotWritable reports no obstacle and files are moved by the checked rename alone.
#define HR_STORE_HAS_LINK 1
#endif

#include "engine/core/Log.h"
#include "engine/core/Printable.h"

namespace hr {
namespace {

namespace fs = std::filesystem;

// Durability: WAL with synchronous=FULL. A commit is then one append to the -wal file and one fsync,
// where a rollback journal needs three syncs (journal, database, journal removal) for the same one-row
// change. FULL rather than NORMAL syncs the WAL on every commit, so acknowledged writes survive a power
// cut as well as a killed process. WAL also lets a reader (the runner's `prefs list`) work beside the game.
constexpr const char* kJournalMode = "PRAGMA journal_mode = WAL";
// WAL mode is recorded in the database file, but this setting belongs to the connection, so
// TryOpen has to apply it at every writable open.
constexpr const char* kSynchronous = "PRAGMA synchronous = FULL";

// Floats are REAL (float -> double -> float is exact); NaN, which SQLite would store as NULL, keeps its
// bit pattern as an INTEGER instead. STRICT keeps every value in the storage class it was bound with.
constexpr std::string_view kCreateTable =
    "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value ANY NOT NULL, "
    "CHECK ((type = 'int' AND typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647) OR "
    "(type = 'float' AND (typeof(value) = 'real' OR "
    "(typeof(value) = 'integer' AND value BETWEEN 0 AND 4294967295))) OR "
    "(type = 'string' AND typeof(value) = 'text'))) STRICT, WITHOUT ROWID";
// Kept in the file's user_version. ReadSchema wants this number together with the exact text of
// kCreateTable, so editing either one makes existing stores read as foreign.
constexpr int kSchemaVersion = 1;
// How every SQLite database file begins.
constexpr std::string_view kHeader("SQLite format 3\0", 16);

// These words are stored in the type column and are also spelled out in the table's CHECK, so the
// two places have to agree.
constexpr std::string_view kIntType = "int";
constexpr std::string_view kFloatType = "float";
constexpr std::string_view kStringType = "string";

// Parameter numbers in the upsert statement.
constexpr int kKeyParameter = 1;
constexpr int kTypeParameter = 2;
constexpr int kValueParameter = 3;

// How long a write waits for another connection's transaction (the runner's `prefs reset`) to end.
constexpr int kBusyTimeoutMs = 1000;
// Bounds the search for a free name within one time stamp.
constexpr int kMaxAsideNames = 1000;
// SQLite finds these files by the database's own name plus the suffix, so they must be renamed
// along with it to stay of use.
constexpr std::array<const char*, 3> kCompanions = {"-wal", "-shm", "-journal"};

// What SQLite said about a failure, in words, with the system's reason when it kept one.
std::string Reason(sqlite3* db, int rc) {
    // The connection's message describes its latest failure, so it is used only when that has the
    // same primary code as rc; otherwise the general text for rc is taken. The low byte is the
    // primary code: SQLITE_IOERR_READ is 266, and 266 & 0xff gives 10, SQLITE_IOERR.
    std::string text = db != nullptr && (sqlite3_errcode(db) & 0xff) == (rc & 0xff) ? sqlite3_errmsg(db)
                                                                                    : sqlite3_errstr(rc);
    // SQLite records the system's error only for these, so for others it would be stale.
    const int primary = rc & 0xff;
    if (db != nullptr && (primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR)) {
        if (const int os = sqlite3_system_errno(db); os != 0)
            text += fmt::format(" ({})", std::generic_category().message(os));
    }
    return text;
}

// Whether SQLite found the file itself damaged, so that setting it aside can help. Anything else
// (cannot open, read-only, busy, locked, out of memory, disk full, I/O trouble) is not cured by it,
// and would cost a healthy store.
bool IsDamage(int rc) {
    // Connections here report extended codes, so the low byte is compared: SQLITE_CORRUPT_INDEX is
    // 779, and 779 & 0xff gives 11, SQLITE_CORRUPT.
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// The view points into memory of the statement and dies at its next step, reset or finalize, so
// callers copy what they keep. The text is fetched before its length, because the fetch may
// convert the value and the byte count must be that of the UTF-8 form. NULL comes back as an empty
// view.
std::string_view ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (text == nullptr) return {};
    return std::string_view(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

// SQLITE_STATIC means that SQLite keeps the pointer and makes no copy, so `text` must stay alive
// until the statement has been stepped and its bindings cleared. The length is passed explicitly,
// so a zero byte inside the text does not end it.
int BindText(sqlite3_stmt* statement, int parameter, std::string_view text) {
    // An empty view may have a null data(), which SQLite would bind as NULL rather than ''.
    return sqlite3_bind_text64(statement, parameter, text.data() != nullptr ? text.data() : "", text.size(),
                               SQLITE_STATIC, SQLITE_UTF8);
}

// Binds the type name and the value of one entry to the upsert statement.
struct ValueBinder {
    sqlite3_stmt* statement;

    int operator()(std::int32_t value) const {
        const int rc = BindText(statement, kTypeParameter, kIntType);
        return rc != SQLITE_OK ? rc : sqlite3_bind_int64(statement, kValueParameter, value);
    }
    int operator()(float value) const {
        const int rc = BindText(statement, kTypeParameter, kFloatType);
        if (rc != SQLITE_OK) return rc;
        // For example, the NaN with bits 0x7FC00000 is bound as the integer 2143289344. ReadValue
        // tells it from an ordinary float by the storage class, so the type column says 'float'
        // for both.
        if (std::isnan(value)) {
            return sqlite3_bind_int64(statement, kValueParameter, std::bit_cast<std::uint32_t>(value));
        }
        return sqlite3_bind_double(statement, kValueParameter, static_cast<double>(value));
    }
    int operator()(std::string_view value) const {
        const int rc = BindText(statement, kTypeParameter, kStringType);
        return rc != SQLITE_OK ? rc : BindText(statement, kValueParameter, value);
    }
};

// The value held in a row's type and value columns; nullopt if the two do not make a valid entry.
std::optional<StoreValue> ReadValue(sqlite3_stmt* statement, int typeColumn, int valueColumn) {
    // A value is accepted only when the type word and the storage class agree. The storage class
    // is asked before the value is read, since a conversion during a read would leave it
    // undefined.
    const std::string_view type = ColumnText(statement, typeColumn);
    const int storage = sqlite3_column_type(statement, valueColumn);
    if (type == kIntType && storage == SQLITE_INTEGER) {
        const sqlite3_int64 value = sqlite3_column_int64(statement, valueColumn);
        // The range is checked on the 64-bit number before narrowing, so that 2147483648 is
        // refused rather than wrapped to a negative int.
        if (value >= std::numeric_limits<std::int32_t>::min() &&
            value <= std::numeric_limits<std::int32_t>::max()) {
            return StoreValue(std::in_place_type<std::int32_t>, static_cast<std::int32_t>(value));
        }
    } else if (type == kFloatType && storage == SQLITE_FLOAT) {
        return StoreValue(std::in_place_type<float>,
                          static_cast<float>(sqlite3_column_double(statement, valueColumn)));
    } else if (type == kFloatType && storage == SQLITE_INTEGER) {
        const sqlite3_int64 bits = sqlite3_column_int64(statement, valueColumn);
        // The reverse of the NaN case in ValueBinder: 2143289344 becomes the float with bits
        // 0x7FC00000. A number that does not fit 32 bits is no bit pattern and falls through to
        // nullopt.
        if (bits >= 0 && bits <= std::numeric_limits<std::uint32_t>::max()) {
            return StoreValue(std::in_place_type<float>,
                              std::bit_cast<float>(static_cast<std::uint32_t>(bits)));
        }
    } else if (type == kStringType && storage == SQLITE_TEXT) {
        return StoreValue(std::in_place_type<std::string>, ColumnText(statement, valueColumn));
    }
    return std::nullopt;
}

// Gives the fallback both for no value and for a value of another type; an int is not converted
// when a float is asked for. The optional is taken by value so that a string can be moved out of
// it.
template <class T>
T ValueOr(std::optional<StoreValue> value, T fallback) {
    if (value) {
        if (T* held = std::get_if<T>(&*value)) return std::move(*held);
    }
    return fallback;
}

// Leaves a cached statement reset and unbound however the call ends, ready for the next one.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement(statement) {}
    // The reset ends the read that Lookup leaves open when it stops at its first row. Clearing the
    // bindings then drops the pointers bound with SQLITE_STATIC, whose text may be gone once the
    // caller returns. Declare the object after the lock, so that it is destroyed, and the
    // statement reset, while the mutex is still held.
    ~StatementUse() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* statement;
};

// Runs one fixed statement, handing each result row to `row`; on failure fills `problem`.
int ForEachRow(sqlite3* db, const char* sql, const std::function<void(sqlite3_stmt*)>& row,
               std::string& problem) {
    // Stays null when the preparation fails, and finalizing null does nothing, so a single exit
    // serves every case.
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
            row(statement);
        // SQLITE_DONE is how a finished statement ends; turning it into SQLITE_OK lets callers
        // test for one value of success.
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    // The reason is read before the finalize, while the connection still holds the state of this
    // failure. On success `problem` is left as it was.
    if (rc != SQLITE_OK) problem = Reason(db, rc);
    sqlite3_finalize(statement);
    return rc;
}

int Exec(sqlite3* db, const std::string& sql, std::string& problem) {
    return ForEachRow(
        db, sql.c_str(), [](sqlite3_stmt*) {}, problem);
}

// Ours is exactly the expected table and version, Empty is no object at all with version 0, and
// Foreign is everything else.
enum class Schema { Ours, Empty, Foreign };

// Reads what the file holds; for a foreign schema, `problem` says what is unexpected.
int ReadSchema(sqlite3* db, Schema& schema, std::string& problem) {
    // The result code only says whether the reading worked. A foreign schema also returns
    // SQLITE_OK, so callers must look at `schema` as well.
    bool ours = false;
    std::vector<std::string> others;
    int rc = ForEachRow(
        db, "SELECT type, name, sql FROM sqlite_schema",
        [&](sqlite3_stmt* row) {
            const std::string_view type = ColumnText(row, 0);
            const std::string_view name = ColumnText(row, 1);
            // SQLite keeps the text of the CREATE statement, and the comparison is exact: a table
            // named entries with other columns, or merely other spacing, is listed among the
            // unexpected objects.
            if (type == "table" && name == "entries" && ColumnText(row, 2) == kCreateTable) {
                ours = true;
            } else {
                others.push_back(fmt::format("{} '{}'", type, name));
            }
        },
        problem);
    if (rc != SQLITE_OK) return rc;
    sqlite3_int64 version = 0;
    rc = ForEachRow(
        db, "PRAGMA user_version", [&](sqlite3_stmt* row) { version = sqlite3_column_int64(row, 0); },
        problem);
    if (rc != SQLITE_OK) return rc;

    if (!others.empty()) {
        schema = Schema::Foreign;
        problem = fmt::format("unexpected schema: {}", fmt::join(others, ", "));
    } else if (version != (ours ? kSchemaVersion : 0)) {
        // With the table present the version must be 1, and without it 0. A file with no table but
        // version 7 is therefore foreign, not empty, and no table is created in it.
        schema = Schema::Foreign;
        problem = fmt::format("unexpected schema version {}", version);
    } else {
        schema = ours ? Schema::Ours : Schema::Empty;
    }
    return SQLITE_OK;
}

// Creates the table in a new file. The check is repeated under the write lock in case another
// process created it first.
int CreateSchema(sqlite3* db, Schema& schema, std::string& problem) {
    // IMMEDIATE takes the write lock at once rather than at the first change, so no other process
    // can create anything between the second ReadSchema and the CREATE. If that reading finds Ours
    // or Foreign, nothing is created, the transaction just ends, and the caller acts on `schema`.
    int rc = Exec(db, "BEGIN IMMEDIATE", problem);
    if (rc != SQLITE_OK) return rc;
    rc = ReadSchema(db, schema, problem);
    if (rc == SQLITE_OK && schema == Schema::Empty) {
        // Table and version are set in the same transaction, so an interruption leaves both or
        // neither; a table still at version 0 would be taken for foreign at the next start.
        rc = Exec(db, std::string(kCreateTable), problem);
        if (rc == SQLITE_OK) rc = Exec(db, fmt::format("PRAGMA user_version = {}", kSchemaVersion), problem);
        if (rc == SQLITE_OK) schema = Schema::Ours;
    }
    if (rc == SQLITE_OK) rc = Exec(db, "COMMIT", problem);
    if (rc != SQLITE_OK) {
        // The rollback gets its own string, so `problem` keeps the reason of the first failure
        // even if the rollback fails too, as it does when no transaction is left open.
        std::string ignored;
        Exec(db, "ROLLBACK", ignored);
    }
    return rc;
}

// The link itself is examined and not its target, so a dangling symbolic link still counts as a
// name in use.
bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    fs::path out = path;
    out += suffix;
    return out;
}

// Year first and seconds last, so names built from it sort by time; the result is 15 characters
// long for a four-digit year.
std::string LocalTimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#if defined(_WIN32)
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    char text[32];
    const std::size_t length = std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return std::string(text, length);
}

// NameTaken leaves the error text untouched and invites another name; Failed fills it and ends the
// attempt.
enum class Move { Done, NameTaken, Failed };

// Renames `from` to `to` only if nothing is at `to`: an earlier damaged copy is never overwritten.
Move MoveWithoutReplacing(const fs::path& from, const fs::path& to, std::string& error) {
#if defined(HR_STORE_HAS_LINK)
    // link() refuses an existing name atomically; filesystems without hard links (and folders) fall
    // back to the checked rename below.
    if (::link(from.c_str(), to.c_str()) == 0) {
        // After link() the file has both names, and removing the old one completes the move. If
        // that fails, the new name is taken away again, so the file stays where it was.
        if (::unlink(from.c_str()) == 0) return Move::Done;
        // The message is made before the clean-up, because the second unlink() may overwrite
        // errno.
        error = fmt::format("cannot remove {}: {}", from.string(), std::generic_category().message(errno));
        ::unlink(to.c_str());
        return Move::Failed;
    }
    if (errno == EEXIST) return Move::NameTaken;
#endif
    // A rename would replace an existing file, so the name has to be looked at first.
    if (Exists(to)) return Move::NameTaken;
    std::error_code ec;
    fs::rename(from, to, ec);
    if (!ec) return Move::Done;
    error = fmt::format("cannot rename {} to {}: {}", from.string(), to.string(), ec.message());
    return Move::Failed;
}

// Moves an unusable store and its companion files to the first free `<file>.damaged-<time>[-N]`.
std::optional<fs::path> SetAside(const fs::path& file, std::string& error) {
    // Taken once, so that all names tried in this call share one stamp and differ only in their
    // number.
    const std::string stamp = LocalTimeStamp();
    for (int n = 1; n <= kMaxAsideNames; ++n) {
        fs::path aside = WithSuffix(file, ".damaged-" + stamp);
        // The first name has no number: the tries run `.damaged-<time>`, then `-2`, `-3` and so on
        // up to `-1000`.
        if (n > 1) aside += fmt::format("-{}", n);
        // A name is free only if its companion names are too; otherwise files of an earlier copy
        // would end up beside this one and pass for its own.
        const bool taken = std::any_of(kCompanions.begin(), kCompanions.end(),
                                       [&](const char* suffix) { return Exists(WithSuffix(aside, suffix)); });
        if (taken) continue;
        const Move moved = MoveWithoutReplacing(file, aside, error);
        if (moved == Move::NameTaken) continue;
        if (moved == Move::Failed) return std::nullopt;
        for (const char* suffix : kCompanions) {
            const fs::path from = WithSuffix(file, suffix);
            if (!Exists(from)) continue;
            const fs::path to = WithSuffix(aside, suffix);
            if (MoveWithoutReplacing(from, to, error) != Move::Done) {
                // Only a taken name gets here with no error text, since a failed move writes its
                // own.
                if (error.empty()) error = fmt::format("{} appeared meanwhile", to.string());
                error =
                    fmt::format("moved it to {} but not its {}: {}", aside.string(), from.string(), error);
                // The main file has already moved, and the message says where. Giving up here
                // keeps Open from starting a fresh store beside a log that belongs to the old one.
                return std::nullopt;
            }
        }
        return aside;
    }
    error =
        fmt::format("every name from {}.damaged-{} to -{} is taken", file.string(), stamp, kMaxAsideNames);
    return std::nullopt;
}

enum class Looks { Missing, Empty, Database, NotADatabase };

// What stands at `file`, without changing it. Nullopt, with `problem`, for what must never be opened
// or moved: a folder or another non-file at the path, or a file that cannot be read.
std::optional<Looks> Inspect(const fs::path& file, std::string& problem) {
    // Unlike Exists, this follows symbolic links, so a link to a regular file is accepted as a
    // store.
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    switch (status.type()) {
        case fs::file_type::not_found:
            return Looks::Missing;
        case fs::file_type::regular:
            break;
        case fs::file_type::directory:
            problem = "it is a folder, not a store file";
            return std::nullopt;
        case fs::file_type::none:
            problem = fmt::format("it cannot be examined: {}", ec.message());
            return std::nullopt;
        default:
            problem = "it is not a regular file";
            return std::nullopt;
    }
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (in == nullptr) {
        problem = fmt::format("it cannot be read: {}", std::generic_category().message(errno));
        return std::nullopt;
    }
    char head[kHeader.size()];
    const std::size_t got = std::fread(head, 1, sizeof head, in);
    // A short read is normal for a small file, so only the stream's error flag tells trouble from
    // the end of the file. It has to be asked before the stream is closed.
    const bool failed = std::ferror(in) != 0;
    std::fclose(in);
    if (failed) {
        problem = "it cannot be read";
        return std::nullopt;
    }
    if (got == 0) return Looks::Empty;
    // SQLite itself takes a one-byte file for an empty one; anything short of its header is not a store.
    if (std::string_view(head, got) != kHeader) return Looks::NotADatabase;
    // Only the header has been compared so far; whether the contents hold together is left to the
    // integrity check in TryOpen.
    return Looks::Database;
}

// Why `path` cannot be written, naming it as `what`; empty when it can.
std::string NotWritable(const fs::path& path, const std::string& what) {
#if defined(HR_STORE_HAS_LINK)
    if (::access(path.c_str(), W_OK) == 0) return {};
    if (errno == EROFS) return what + " is on a read-only file system";
    if (errno == ENOENT) return what + " does not exist";
    if (errno == EACCES || errno == EPERM) return what + " is read-only";
    return fmt::format("{} cannot be written: {}", what, std::generic_category().message(errno));
#else
    (void)path;
    (void)what;
    // Nothing can be asked in advance here, so TryOpen finds out from SQLite itself whether the
    // file may be written.
    return {};
#endif
}

// The URI that opens `file` read-only without SQLite's shared-memory file, for a folder where that
// file cannot be made. Only used while no -wal or -journal exists, so nothing unwritten is missed.
std::string ImmutableUri(const fs::path& file) {
    // Characters with a meaning in a URI, such as '?', '#' and '%', must be escaped or the name
    // would be cut short or misread: `/a b/x.db` becomes `file:/a%20b/x.db?immutable=1`. Bytes
    // above 127 are escaped one by one, and the unsigned cast keeps them valid for isalnum.
    std::string uri = "file:";
    for (const char c : file.string()) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~')
            uri += c;
        else
            uri += fmt::format("%{:02X}", byte);
    }
    return uri + "?immutable=1";
}

}  // namespace

enum class SqliteStore::Access { ReadWrite, ReadOnly, Immutable };

// Outcome of one TryOpen: either `store` is set, or `problem` says why not and `damaged` whether
// Open may set the file aside.
struct SqliteStore::Attempt {
    std::unique_ptr<SqliteStore> store;
    std::string problem;
    bool damaged = false;  // SQLite found the file itself damaged: setting it aside can help
};

// This form of close accepts null, and if statements are still alive it puts off the actual
// closing until they are finalized.
void SqliteStore::CloseDatabase::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

void SqliteStore::FinalizeStatement::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

SqliteStore::SqliteStore(std::filesystem::path file, Database db, std::string readOnly)
    : file(std::move(file)), db(std::move(db)), readOnly(std::move(readOnly)) {}

SqliteStore::~SqliteStore() = default;

// Null means that no store could be opened. A report that is not empty does not mean the same: a
// read-only store, a store begun in an empty file and a fresh one after damage are all returned
// together with a text. The file is moved only if it is damaged and both it and its folder can be
// written.
std::unique_ptr<SqliteStore> SqliteStore::Open(const std::filesystem::path& file, std::string* report) {
    if (report != nullptr) report->clear();
    auto giveUp = [report](std::string text) -> std::unique_ptr<SqliteStore> {
        Log::Error(text);
        if (report != nullptr) *report = std::move(text);
        return nullptr;
    };
    auto opened = [report](std::unique_ptr<SqliteStore> store, std::string text) {
        if (!text.empty()) Log::Warning(text);
        if (report != nullptr) *report = std::move(text);
        return store;
    };
    if (file.empty()) return giveUp("Cannot open a store: no file was named");
    const std::string path = file.string();

    const fs::path parent = file.parent_path();
    if (!parent.empty()) {
        std::error_code ec;
        fs::create_directories(parent, ec);
        if (ec) {
            return giveUp(fmt::format("Cannot open the store {}: cannot create the folder {}: {}", path,
                                      parent.string(), ec.message()));
        }
    }

    std::string problem;
    const std::optional<Looks> looks = Inspect(file, problem);
    if (!looks) return giveUp(fmt::format("Cannot open the store {}: {}", path, problem));
    // A bare file name has an empty parent path, which stands for the current folder.
    const fs::path folder = parent.empty() ? fs::path(".") : parent;
    const std::string folderName = fmt::format("its folder {}", folder.string());
    if (*looks == Looks::Missing) {
        if (std::string reason = NotWritable(folder, folderName); !reason.empty())
            return giveUp(fmt::format("Cannot create the store {}: {}", path, reason));
    }
    // While one of these exists, the main file alone may not hold the latest state of the store.
    const bool hasLog = Exists(WithSuffix(file, "-wal")) || Exists(WithSuffix(file, "-journal"));
    const std::string folderReadOnly = *looks == Looks::Missing ? "" : NotWritable(folder, folderName);
    std::string readOnly = *looks == Looks::Missing ? "" : NotWritable(file, "the file");
    // A writable file in a read-only folder counts as read-only too, since SQLite must be able to
    // create its log beside the file. When both are read-only, the file's reason is the one
    // reported.
    if (readOnly.empty()) readOnly = folderReadOnly;

    Attempt first;
    if (*looks == Looks::NotADatabase) {
        // Such a file is not handed to SQLite at all, which might take a very short one for a new
        // database and write into it.
        first.problem = "file is not a database";
        first.damaged = true;
    } else {
        // Read-only access has two forms. If the folder is writable, or a log is present, plain
        // ReadOnly is used so that the log is taken into account. Only a read-only folder without
        // a log gets Immutable, because that mode ignores any log.
        Access access = Access::ReadWrite;
        if (!readOnly.empty())
            access = folderReadOnly.empty() || hasLog ? Access::ReadOnly : Access::Immutable;
        first = TryOpen(file, access, readOnly);
    }
    if (first.store) {
        std::string text;
        if (first.store->ReadOnly()) {
            text = fmt::format("The store {} is read-only ({}): its values are read, but no change is saved",
                               path, first.store->ReadOnlyReason());
        } else if (*looks == Looks::Empty && !hasLog) {
            // Said only when there was no log, since an empty main file beside a log may still
            // have its contents in there.
            text = fmt::format("The store {} was an empty file; a new store begins in it", path);
        }
        return opened(std::move(first.store), std::move(text));
    }
    // A locked, unreadable or foreign file ends here and stays where it is; replacing it would
    // lose a store that may be sound.
    if (!first.damaged) return giveUp(fmt::format("Cannot open the store {}: {}", path, first.problem));
    if (!readOnly.empty()) {
        return giveUp(fmt::format("The store {} is damaged ({}), and is left as it is because {}", path,
                                  first.problem, readOnly));
    }

    std::string error;
    // The connection of the first attempt is closed by now, as TryOpen owned it and returned
    // without a store, so the files are not renamed under an open handle.
    const std::optional<fs::path> aside = SetAside(file, error);
    if (!aside) {
        return giveUp(fmt::format("The store {} is damaged ({}) and cannot be moved aside: {}", path,
                                  first.problem, error));
    }
    // The path is free again, and the checks above found no bar to writing, so this attempt
    // creates the file and its table.
    Attempt fresh = TryOpen(file, Access::ReadWrite, {});
    if (!fresh.store) {
        return giveUp(
            fmt::format("The store {} was damaged ({}) and was moved to {}, but a fresh store cannot be "
                        "created: {}",
                        path, first.problem, aside->string(), fresh.problem));
    }
    std::string text = fmt::format("The store {} was damaged ({}); moved it to {} and started a fresh store",
                                   path, first.problem, aside->string());
    // Logged as an error although a store is returned, because the values saved so far are no
    // longer in it.
    Log::Error(text);
    if (report != nullptr) *report = std::move(text);
    return std::move(fresh.store);
}

// The order matters: integrity, then schema, and only then the journal mode and the table. On each
// failure the local owner closes the connection, and `damaged` tells Open whether moving the file
// can help.
SqliteStore::Attempt SqliteStore::TryOpen(const std::filesystem::path& file, Access access,
                                          std::string readOnly) {
    auto fail = [](bool damaged, std::string problem) {
        Attempt attempt;
        attempt.problem = std::move(problem);
        attempt.damaged = damaged;
        return attempt;
    };

    // SQLite expects file names in UTF-8, whatever the platform's own path encoding is.
    const std::u8string u8name = file.u8string();
    std::string name(reinterpret_cast<const char*>(u8name.c_str()), u8name.size());
    // Asks for extended result codes from the open call onwards, which is why Reason and IsDamage
    // mask the low byte.
    int flags = SQLITE_OPEN_EXRESCODE;
    switch (access) {
        case Access::ReadWrite:
            flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
            break;
        case Access::ReadOnly:
            flags |= SQLITE_OPEN_READONLY;
            break;
        case Access::Immutable:
            flags |= SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
            name = ImmutableUri(file);
            break;
    }
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
    // SQLite usually hands back a connection even when opening fails, and that one must be closed
    // too; it is owned before rc is tested, and still open while Reason reads its message.
    Database db(raw);
    if (rc != SQLITE_OK) return fail(IsDamage(rc), Reason(raw, rc));
    // Until the file is known to be ours, closing it must not checkpoint a WAL into it.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // Set before the first query, because the checks below may already meet another connection's
    // lock.
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    // SQLite quietly falls back to reading a file it may not write.
    if (readOnly.empty() && sqlite3_db_readonly(raw, "main") == 1) readOnly = "the file cannot be written";

    std::string problem;
    // A healthy file yields the single row "ok"; otherwise there is one row per complaint, up to
    // three, and these go into the message.
    std::vector<std::string> complaints;
    rc = ForEachRow(
        raw, "PRAGMA integrity_check(3)",
        [&](sqlite3_stmt* row) { complaints.emplace_back(ColumnText(row, 0)); }, problem);
    if (rc != SQLITE_OK) return fail(IsDamage(rc), problem);
    if (complaints.size() != 1 || complaints.front() != "ok") {
        return fail(true, fmt::format("integrity check failed: {}", fmt::join(complaints, "; ")));
    }

    Schema schema = Schema::Empty;
    rc = ReadSchema(raw, schema, problem);
    if (rc != SQLITE_OK) return fail(IsDamage(rc), problem);
    // A healthy database of another program or version is nobody's damage: it stays where it is.
    if (schema == Schema::Foreign)
        return fail(false, "it is a database, but not a store of this game: " + problem);

    // WAL mode is written into the file and stays there, so it is switched on only after the
    // schema has shown that the file is ours or empty.
    if (readOnly.empty()) {
        std::string journal;
        rc = ForEachRow(
            raw, kJournalMode, [&](sqlite3_stmt* row) { journal = ColumnText(row, 0); }, problem);
        if (rc == SQLITE_OK) rc = Exec(raw, kSynchronous, problem);
        // Another process may have created a table since the first reading, so `schema` can come
        // back as Ours or Foreign and is tested again below.
        if (rc == SQLITE_OK && schema == Schema::Empty) rc = CreateSchema(raw, schema, problem);
        if (rc != SQLITE_OK) return fail(IsDamage(rc), problem);
        if (schema == Schema::Foreign)
            return fail(false, "it is a database, but not a store of this game: " + problem);
        if (journal != "wal") {
            Log::Warningf(
                "Store {}: journal mode stays '{}' (WAL is unavailable here); every write is still synced",
                file.string(), journal);
        }
    } else if (schema == Schema::Empty) {
        return fail(false,
                    fmt::format("it holds no store yet, and one cannot be made in it because {}", readOnly));
    }

    // Only the ownership moves: `raw` still points to the same connection, which now closes with
    // the store.
    std::unique_ptr<SqliteStore> store(new SqliteStore(file, std::move(db), std::move(readOnly)));
    rc = store->PrepareStatements(problem);
    if (rc != SQLITE_OK) return fail(IsDamage(rc), problem);
    // The store is accepted, so closing may again copy the log into the main file. On the failure
    // paths above, the log is left as it was.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    Attempt attempt;
    attempt.store = std::move(store);
    return attempt;
}

// Needs the table to exist, since SQLite resolves its names while compiling. The writing
// statements are prepared for a read-only store as well; Write and DeleteAll refuse before they
// are stepped.
int SqliteStore::PrepareStatements(std::string& problem) {
    const std::pair<Statement*, const char*> all[] = {
        {&lookup, "SELECT type, value FROM entries WHERE key = ?1"},
        {&upsert,
         "INSERT INTO entries (key, type, value) VALUES (?1, ?2, ?3) "
         "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {&list, "SELECT key, type, value FROM entries ORDER BY key"},
        {&clear, "DELETE FROM entries"},
    };
    for (const auto& [target, sql] : all) {
        sqlite3_stmt* statement = nullptr;
        // The flag tells SQLite that the statement will be kept and used many times. The result is
        // handed to its owner before rc is tested; after a failure that is just null.
        const int rc = sqlite3_prepare_v3(db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
        target->reset(statement);
        if (rc != SQLITE_OK) {
            problem = Reason(db.get(), rc);
            return rc;
        }
    }
    return SQLITE_OK;
}

// Takes no lock, so the caller must already hold the mutex that guards lastError. It returns false
// so that a writer can log, record and fail in one statement.
bool SqliteStore::Refuse(std::string message) const {
    Log::Error(message);
    lastError = std::move(message);
    return false;
}

// Returns a copy made under the lock, as another thread may replace the text at any moment.
std::string SqliteStore::LastError() const {
    std::lock_guard lock(mutex);
    return lastError;
}

// Asks the live connection rather than repeating the constants, so a fallback from WAL shows up
// here. If a query fails, its field keeps its default and lastError is not touched.
SqliteStore::Durability SqliteStore::CurrentDurability() const {
    std::lock_guard lock(mutex);
    Durability out;
    std::string problem;
    ForEachRow(
        db.get(), "PRAGMA journal_mode", [&](sqlite3_stmt* row) { out.journalMode = ColumnText(row, 0); },
        problem);
    ForEachRow(
        db.get(), "PRAGMA synchronous",
        [&](sqlite3_stmt* row) { out.synchronous = sqlite3_column_int(row, 0); }, problem);
    return out;
}

// An absent key, a malformed row and a failed read all give nullopt, so callers use their fallback
// in each case. Only the failed read sets lastError; the other two clear it, and the malformed row
// is logged as a warning.
std::optional<StoreValue> SqliteStore::Lookup(std::string_view key) const {
    std::lock_guard lock(mutex);
    sqlite3_stmt* statement = lookup.get();
    StatementUse use(statement);
    int rc = BindText(statement, kKeyParameter, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        lastError.clear();
        // The value is copied out of the row here, before `use` resets the statement and its
        // column memory goes away.
        std::optional<StoreValue> value = ReadValue(statement, 0, 1);
        if (!value) Log::Warningf("Store {}: key {} holds a malformed value", file.string(), Quoted(key));
        return value;
    }
    if (rc == SQLITE_DONE) {
        lastError.clear();
    } else {
        Refuse(fmt::format("Store {}: cannot read key {}: {}", file.string(), Quoted(key),
                           Reason(db.get(), rc)));
    }
    return std::nullopt;
}

// Each call is a transaction of its own: SQLITE_DONE arrives only after the commit, so true means
// that the change has been committed. On failure the key keeps its former value.
bool SqliteStore::Write(std::string_view key, ValueView value) {
    std::lock_guard lock(mutex);
    if (ReadOnly()) {
        return Refuse(fmt::format("Store {}: cannot write key {}: the store is read-only ({})", file.string(),
                                  Quoted(key), readOnly));
    }
    sqlite3_stmt* statement = upsert.get();
    StatementUse use(statement);
    int rc = BindText(statement, kKeyParameter, key);
    // The visitor binds type and value together, so an overwrite changes both; a string is bound
    // in place and must outlive the step below.
    if (rc == SQLITE_OK) rc = std::visit(ValueBinder{statement}, value);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    // A failed bind skips the step and lands here too, for instance with SQLITE_TOOBIG for a
    // string over SQLite's limit.
    if (rc != SQLITE_DONE) {
        return Refuse(fmt::format("Store {}: cannot write key {}: {}", file.string(), Quoted(key),
                                  Reason(db.get(), rc)));
    }
    lastError.clear();
    return true;
}
std::int32_t SqliteStore::GetInt(std::string_view key, std::int32_t fallback) const {
    return ValueOr(Lookup(key), fallback);
}

float SqliteStore::GetFloat(std::string_view key, float fallback) const {
    return ValueOr(Lookup(key), fallback);
}

std::string SqliteStore::GetString(std::string_view key, std::string_view fallback) const {
    // The fallback is copied into a std::string because ValueOr looks for exactly that alternative
    // in the stored value.
    return ValueOr(Lookup(key), std::string(fallback));
}

// Answers whether a usable value can be read: a malformed row or a failed read also gives false,
// and LastError tells the failed read apart.
bool SqliteStore::HasKey(std::string_view key) const {
    return Lookup(key).has_value();
}

std::optional<StoreType> SqliteStore::TypeOf(std::string_view key) const {
    const std::optional<StoreValue> value = Lookup(key);
    if (!value) return std::nullopt;
    return hr::TypeOf(*value);
}

bool SqliteStore::SetInt(std::string_view key, std::int32_t value) {
    return Write(key, ValueView(std::in_place_type<std::int32_t>, value));
}

bool SqliteStore::SetFloat(std::string_view key, float value) {
    return Write(key, ValueView(std::in_place_type<float>, value));
}

bool SqliteStore::SetString(std::string_view key, std::string_view value) {
    return Write(key, ValueView(std::in_place_type<std::string_view>, value));
}

// Removes the rows in one statement, so either all go or none do. The table and its version stay,
// and the file is still recognised as a store at the next open.
bool SqliteStore::DeleteAll() {
    std::lock_guard lock(mutex);
    if (ReadOnly()) {
        return Refuse(fmt::format("Store {}: cannot delete the keys: the store is read-only ({})",
                                  file.string(), readOnly));
    }
    StatementUse use(clear.get());
    const int rc = sqlite3_step(clear.get());
    if (rc != SQLITE_DONE)
        return Refuse(
            fmt::format("Store {}: cannot delete the keys: {}", file.string(), Reason(db.get(), rc)));
    lastError.clear();
    return true;
}

// Lists the keys in byte order, SQLite's default for text. Malformed rows are logged and left out.
// If a step fails, the entries read so far are still returned, so a caller who needs the complete
// list must look at LastError.
std::vector<StoreEntry> SqliteStore::Entries() const {
    std::lock_guard lock(mutex);
    sqlite3_stmt* statement = list.get();
    StatementUse use(statement);
    std::vector<StoreEntry> out;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const std::string_view key = ColumnText(statement, 0);
        if (std::optional<StoreValue> value = ReadValue(statement, 1, 2)) {
            // The key is copied because its view ends with the next step.
            out.push_back(StoreEntry{std::string(key), std::move(*value)});
        } else {
            Log::Warningf("Store {}: key {} holds a malformed value", file.string(), Quoted(key));
        }
    }
    if (rc == SQLITE_DONE)
        lastError.clear();
    else
        Refuse(fmt::format("Store {}: cannot list the keys: {}", file.string(), Reason(db.get(), rc)));
    return out;
}

}  // namespace hr
