// What only the SQLite store promises: recovery from damaged files, sharing a file, and keeping every
// acknowledged write when the process is killed mid-stream.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/store/SqliteStore.h"
#include "tests/engine/store/StoreTestSupport.h"

namespace hr {
namespace {

namespace fs = std::filesystem;
using store_testing::ReadFile;
using store_testing::SameBytes;
using store_testing::TempDir;
using store_testing::WriteFile;

// The same seed gives the same bytes on every run, because the C++ standard fixes the mt19937
// sequence, so a failing case can be repeated exactly.
std::string Garbage(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random() & 0xff);
    return bytes;
}

// Talks to SQLite directly instead of through SqliteStore, to put files into states that the store
// is then asked to judge. A failing statement is recorded without leaving the function, so the
// connection is still closed.
void RunSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    // SQLite allocated the message, so SQLite must free it. After a successful run the pointer is
    // null, which sqlite3_free accepts.
    sqlite3_free(error);
    sqlite3_close(db);
}

// The bytes of a real store spanning many pages.
std::string FullStore(const fs::path& scratch) {
    const fs::path file = scratch / "full.sqlite";
    {
        // The inner scope closes the store before the file is read. Closing the last connection
        // folds the write-ahead log back into the main file; until then recent writes could sit in
        // the -wal alone.
        std::unique_ptr<SqliteStore> store = SqliteStore::Open(file);
        // 400 values of 300 bytes come to 120,000 bytes, well over the 65,536 checked below. The
        // store is tested in the loop condition, so a failed open writes nothing.
        for (int i = 0; store && i < 400; ++i)
            store->SetString(fmt::format("key{}", i), std::string(300, 'v'));
    }
    const std::string bytes = ReadFile(file);
    EXPECT_GT(bytes.size(), 64u * 1024u);
    return bytes;
}

std::string TruncatedStore(const fs::path& scratch) {
    const std::string bytes = FullStore(scratch);
    // The first page survives whole, header and all, so it is the missing second half that has to
    // give the damage away.
    return bytes.substr(0, bytes.size() / 2);
}

// One entry's type altered inside its page: the file reads, and only the integrity check sees it.
std::string BrokenEntry(const fs::path& scratch) {
    std::string bytes = FullStore(scratch);
    const std::size_t at = bytes.find("string", 4096);  // past page 1, whose schema text says 'string' too
    EXPECT_NE(at, std::string::npos);
    // Six bytes replace six, so nothing behind them shifts and the lengths stored in the page
    // still fit. The guard is needed because the check above does not stop, and replace throws
    // when given npos.
    if (at != std::string::npos) bytes.replace(at, 6, "strinX");
    return bytes;
}

// A healthy SQLite database that belongs to something else.
std::string ForeignDatabase(const fs::path& scratch) {
    const fs::path file = scratch / "foreign.sqlite";
    RunSql(file, "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('ada', 3);");
    return ReadFile(file);
}

// A store whose table was made by hand with a different layout.
std::string AlteredSchema(const fs::path& scratch) {
    const fs::path file = scratch / "altered.sqlite";
    RunSql(file, "CREATE TABLE entries (key TEXT PRIMARY KEY, type TEXT, value); PRAGMA user_version = 1;");
    return ReadFile(file);
}

// Asks for an entry equal to the whole text, not one that merely contains it, so the report given
// to the caller and the logged line must be the same words.
bool LoggedAsError(const std::string& text) {
    const std::vector<LogEntry>& entries = Log::Entries();
    return std::any_of(entries.begin(), entries.end(),
                       [&](const LogEntry& e) { return e.level == LogLevel::Error && e.text == text; });
}

bool IsAsideName(const fs::path& path) {
    // regex_match has to cover the whole name: prefs.sqlite.damaged-12345678-123456 matches, and
    // so does the same name with -2 behind it, but not with -wal. The pattern is static so that it
    // is compiled once and not for each directory entry.
    static const std::regex pattern(R"(prefs\.sqlite\.damaged-\d{8}-\d{6}(-\d+)?)");
    return std::regex_match(path.filename().string(), pattern);
}

// The set-aside copies of prefs.sqlite in `folder`, without their companion files.
std::vector<fs::path> AsideCopies(const fs::path& folder) {
    std::vector<fs::path> copies;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (IsAsideName(entry.path())) copies.push_back(entry.path());
    }
    std::sort(copies.begin(), copies.end());
    return copies;
}

// The names in `folder`, sorted, to tell that nothing was moved or added.
std::vector<fs::path> Listing(const fs::path& folder) {
    std::vector<fs::path> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename());
    // A directory iterator gives no fixed order, so two listings can be compared only once they
    // are sorted.
    std::sort(names.begin(), names.end());
    return names;
}

fs::path WithSuffix(fs::path path, const char* suffix) {
    path += suffix;
    return path;
}

// A forked process with a pipe to its parent: `fd` is the pipe's writing end in the child (pid 0) and
// its reading end in the parent; pid is -1 when either could not be made.
struct Child {
    pid_t pid = -1;
    int fd = -1;
};
Child ForkWithPipe() {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = fork();
    if (pid < 0) return {};
    // Each side closes the end it does not use: the child fds[0], the parent fds[1]. If the parent
    // kept the writing end open, its reads would never see the end of the stream once the child is
    // gone.
    close(fds[pid == 0 ? 0 : 1]);
    return {pid, fds[pid == 0 ? 1 : 0]};
}

// Runs `check` in a child process, as an unprivileged user when the tests run as root (for whom
// nothing is read-only), under `limit` bytes of file size when one is given. `check` returns what it
// found wrong; each line becomes a failure here.
void InChild(const std::function<std::string()>& check, std::optional<rlim_t> limit = std::nullopt) {
    const Child child = ForkWithPipe();
    ASSERT_GE(child.pid, 0);
    if (child.pid == 0) {
        // The group has to change first, because after setuid the process no longer has the right
        // to change it.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
        if (limit) {
            signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of killing the process
            const rlimit size{*limit, *limit};
            if (setrlimit(RLIMIT_FSIZE, &size) != 0) _exit(3);
        }
        const std::string problems = check();
        const ssize_t written = write(child.fd, problems.data(), problems.size());
        // _exit skips static destructors and exit handlers and does not flush stdio buffers
        // inherited from the parent, so the child cannot print them a second time. A short write
        // ends with code 4, so lost text does not pass for an empty result.
        _exit(written == static_cast<ssize_t>(problems.size()) ? 0 : 4);
    }
    std::string problems;
    char buffer[4096];
    // Reads to the end of the stream before waiting for the child. The other order could hang: a
    // child with more text than the pipe holds blocks in write while the parent blocks in waitpid.
    for (ssize_t n; (n = read(child.fd, buffer, sizeof buffer)) > 0;)
        problems.append(buffer, static_cast<std::size_t>(n));
    close(child.fd);
    int status = 0;
    ASSERT_EQ(waitpid(child.pid, &status, 0), child.pid);
    // A child ended by a signal has no exit code, so WIFEXITED is asked first. Codes 2, 3 and 4
    // tell a failed user change, size limit and pipe write apart.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child ended with status " << status;
    EXPECT_EQ(problems, "");
}

// Collects what a child finds wrong, one line each.
struct Problems {
    std::string lines;
    // Takes the place of the gtest macros inside a child: a failure recorded there would stay in
    // the child's copy of memory and never reach the parent's results.
    void Expect(bool held, const std::string& what) {
        if (!held) lines += what + "\n";
    }
};

class SqliteStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::Reset();
        // Only the path is set and nothing is created, so each test decides what Open finds there.
        file = dir.Path() / "prefs.sqlite";
    }

    // Checks the store at `file` opens empty and usable, and still opens cleanly with what it was given.
    void ExpectFreshStoreWorks(std::unique_ptr<SqliteStore> store) {
        ASSERT_NE(store, nullptr);
        EXPECT_TRUE(store->Entries().empty());
        ASSERT_TRUE(store->SetInt("after", 1));
        // Closes the store first, so that the second Open is a true reopening and the value must
        // come from the file.
        store.reset();
        std::string report;
        store = SqliteStore::Open(file, &report);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(report, "");
        EXPECT_EQ(store->GetInt("after"), 1);
    }

    TempDir dir;
    fs::path file;
};

TEST_F(SqliteStoreTest, CreatesMissingParentFolders) {
    file = dir.Path() / "a" / "b" / "c" / "prefs.sqlite";
    std::string report;
    std::unique_ptr<SqliteStore> store = SqliteStore::Open(file, &report);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(report, "");
    EXPECT_TRUE(fs::is_regular_file(file));
    ExpectFreshStoreWorks(std::move(store));
}

TEST_F(SqliteStoreTest, DamagedFilesAreSetAsideIntactAndReplaced) {
    struct Case {
        const char* name;
        std::function<std::string(const fs::path& scratch)> bytes;
    };
    // The header case passes a length of 16 because its text contains a zero byte, at which the
    // plain constructor would stop. With 8176 bytes of garbage that file comes to 8192 bytes. The
    // short case has 13 bytes, too few for those 16.
    const Case cases[] = {
        {"garbage", [](const fs::path&) { return Garbage(10000, 1); }},
        {"sqlite header, then garbage",
         [](const fs::path&) { return std::string("SQLite format 3\0", 16) + Garbage(8176, 2); }},
        {"one byte, which SQLite alone would take for an empty file", [](const fs::path&) { return "x"; }},
        {"shorter than a header", [](const fs::path&) { return std::string("SQLite format", 13); }},
        {"truncated store", TruncatedStore},
        {"broken entry", BrokenEntry},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = dir.Path() / c.name;
        // The stores that serve as raw material are built in a folder of their own, so the case's
        // folder holds nothing but the damaged file and what Open makes of it.
        const fs::path scratch = dir.Path() / (std::string(c.name) + " scratch");
        fs::create_directories(folder);
        fs::create_directories(scratch);
        const std::string bytes = c.bytes(scratch);
        file = folder / "prefs.sqlite";
        WriteFile(file, bytes);
        // Cleared only after the bytes are built, as some of the cases open stores of their own
        // while building them.
        Log::Reset();

        std::string report;
        std::unique_ptr<SqliteStore> store = SqliteStore::Open(file, &report);
        ASSERT_NE(store, nullptr) << report;
        const std::vector<fs::path> copies = AsideCopies(folder);
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_TRUE(SameBytes(ReadFile(copies[0]), bytes)) << "the damaged file must be kept as it was";
        EXPECT_NE(report.find(file.string()), std::string::npos) << report;
        EXPECT_NE(report.find(copies[0].string()), std::string::npos) << report;
        EXPECT_TRUE(LoggedAsError(report)) << report;
        ExpectFreshStoreWorks(std::move(store));
        EXPECT_EQ(AsideCopies(folder).size(), 1u) << "a healthy store is not set aside";
    }
}

TEST_F(SqliteStoreTest, CompanionFilesGoAsideUntouched) {
    // A damaged file with what a killed process leaves beside it: its last writes only in the -wal.
    const fs::path scratch = dir.Path() / "scratch";
    fs::create_directories(scratch);
    const fs::path other = scratch / "other.sqlite";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(other.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA journal_mode = WAL; CREATE TABLE scores (name TEXT); "
                           "INSERT INTO scores VALUES ('ada');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Must be read while the connection is open: closing the last one folds the log into the
    // database and deletes the -wal, which would leave nothing to copy.
    const std::string wal = ReadFile(WithSuffix(other, "-wal"));
    sqlite3_close(db);
    ASSERT_FALSE(wal.empty());
    const std::string database = Garbage(8192, 3);
    WriteFile(file, database);
    WriteFile(WithSuffix(file, "-wal"), wal);
    // The content does not have to make sense to SQLite; it is a plain text that can be recognised
    // beside the copy.
    WriteFile(WithSuffix(file, "-shm"), "shared");

    std::string report;
    std::unique_ptr<SqliteStore> store = SqliteStore::Open(file, &report);
    ASSERT_NE(store, nullptr) << report;
    const std::vector<fs::path> copies = AsideCopies(dir.Path());
    ASSERT_EQ(copies.size(), 1u) << report;
    EXPECT_TRUE(SameBytes(ReadFile(copies[0]), database));
    // The companions take the copy's new name with the same suffix. SQLite pairs a database with
    // its log by name, so they still belong together.
    EXPECT_TRUE(SameBytes(ReadFile(WithSuffix(copies[0], "-wal")), wal));
    EXPECT_EQ(ReadFile(WithSuffix(copies[0], "-shm")), "shared");
    // The fresh store must not pick up the old log.
    EXPECT_FALSE(ReadFile(WithSuffix(file, "-wal")) == wal);
    ExpectFreshStoreWorks(std::move(store));
}

TEST_F(SqliteStoreTest, RepeatedDamageNeverOverwritesAnEarlierCopy) {
    std::vector<std::string> garbage;
    // The rounds follow each other quickly, so two copies may get the same time in their names.
    // The optional number at the end of the pattern in IsAsideName leaves room for that.
    for (unsigned round = 0; round < 3; ++round) {
        garbage.push_back(Garbage(5000, 10 + round));
        WriteFile(file, garbage.back());
        std::string report;
        // The returned store is a temporary and is closed at the end of this statement, before the
        // next round writes over the file.
        ASSERT_NE(SqliteStore::Open(file, &report), nullptr) << report;
        EXPECT_FALSE(report.empty());
    }
    std::vector<std::string> kept;
    for (const fs::path& copy : AsideCopies(dir.Path()))
        kept.push_back(ReadFile(copy));
    // Both lists are sorted by content, since the names of the copies need not follow the order of
    // the rounds. Equality then means that no copy is lost, doubled or changed.
    std::sort(kept.begin(), kept.end());
    std::sort(garbage.begin(), garbage.end());
    EXPECT_TRUE(kept == garbage) << kept.size()
                                 << " copies kept, with other contents than the 3 damaged files";
}

// What is not a damaged store is reported and left exactly as it was: nothing is moved or written.
TEST_F(SqliteStoreTest, WhatIsNotADamagedStoreIsLeftAlone) {
    WriteFile(dir.Path() / "blocker", "a file where a folder should be");
    struct Case {
        const char* name;
        std::function<fs::path(const fs::path& folder)> make;  // what stands at the store's path
        const char* reason;
    };
    const Case cases[] = {
        {"parent is a file", [&](const fs::path&) { return dir.Path() / "blocker" / "prefs.sqlite"; }, ""},
        {"no path", [](const fs::path&) { return fs::path(); }, "no file was named"},
        {"a folder",
         [](const fs::path& folder) {
             fs::create_directories(folder / "prefs.sqlite");
             // A file inside the folder makes a removal or replacement of the folder show in the
             // last check of the test.
             WriteFile(folder / "prefs.sqlite" / "note.txt", "mine");
             return folder / "prefs.sqlite";
         },
         "it is a folder, not a store file"},
        {"a pipe",
         [](const fs::path& folder) {
             // Opening a pipe to read blocks until a writer comes, so Open has to look at the kind
             // of file first, or this case would hang.
             EXPECT_EQ(mkfifo((folder / "prefs.sqlite").c_str(), 0600), 0);
             return folder / "prefs.sqlite";
         },
         "it is not a regular file"},
        {"another program's database",
         [](const fs::path& folder) {
             // This leaves foreign.sqlite in the folder as well. It is there before the first
             // listing is taken, so it does not count as something that Open added.
             const std::string bytes = ForeignDatabase(folder);
             WriteFile(folder / "prefs.sqlite", bytes);
             return folder / "prefs.sqlite";
         },
         "not a store of this game: unexpected schema: table 'scores'"},
        {"altered table",
         [](const fs::path& folder) {
             WriteFile(folder / "prefs.sqlite", AlteredSchema(folder));
             return folder / "prefs.sqlite";
         },
         "not a store of this game"},
        {"a later schema version",
         [](const fs::path& folder) {
             const fs::path later = folder / "prefs.sqlite";
             // The temporary store is closed at the end of this line, so the version is changed in
             // a file that nobody has open.
             SqliteStore::Open(later)->SetInt("coins", 5);
             RunSql(later, "PRAGMA user_version = 2");
             return later;
         },
         "unexpected schema version 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = dir.Path() / c.name;
        fs::create_directories(folder);
        const fs::path target = c.make(folder);
        // Taken after the case has set up its folder and before Open runs, so a difference can
        // only come from Open.
        const std::vector<fs::path> before = Listing(folder);
        // Only a regular file is read: a folder has no bytes to give, and reading the pipe would
        // block.
        const std::string bytes = fs::is_regular_file(target) ? ReadFile(target) : "";
        Log::Reset();
        std::string report;
        EXPECT_EQ(SqliteStore::Open(target, &report), nullptr);
        EXPECT_NE(report.find(target.string()), std::string::npos) << report;
        EXPECT_NE(report.find(c.reason), std::string::npos) << report;
        EXPECT_TRUE(LoggedAsError(report)) << report;
        // Reading a database in WAL mode may leave its (empty) -wal and -shm; nothing else appears.
        std::vector<fs::path> after = Listing(folder);
        std::erase_if(after, [](const fs::path& name) {
            return name == "prefs.sqlite-wal" || name == "prefs.sqlite-shm";
        });
        EXPECT_EQ(after, before);
        if (fs::is_regular_file(target)) {
            EXPECT_TRUE(SameBytes(ReadFile(target), bytes));
        }
    }
    EXPECT_EQ(ReadFile(dir.Path() / "blocker"), "a file where a folder should be");
    EXPECT_EQ(ReadFile(dir.Path() / "a folder" / "prefs.sqlite" / "note.txt"), "mine");
}

// A file of no bytes holds nothing to lose: it becomes the store, and the report says so.
TEST_F(SqliteStoreTest, AnEmptyFileBecomesTheStoreWithAWord) {
    WriteFile(file, "");
    std::string report;
    std::unique_ptr<SqliteStore> store = SqliteStore::Open(file, &report);
    ASSERT_NE(store, nullptr) << report;
    EXPECT_NE(report.find("was an empty file"), std::string::npos) << report;
    EXPECT_TRUE(AsideCopies(dir.Path()).empty());
    ExpectFreshStoreWorks(std::move(store));
}

TEST_F(SqliteStoreTest, TwoStoresOnOneFileSeeEachOthersWrites) {
    std::unique_ptr<SqliteStore> game = SqliteStore::Open(file);
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(game->SetInt("level", 4));

    std::string report;
    std::unique_ptr<SqliteStore> runner = SqliteStore::Open(file, &report);
    ASSERT_NE(runner, nullptr);
    EXPECT_EQ(report, "") << "a store in use is not damaged";
    EXPECT_EQ(runner->GetInt("level"), 4);
    ASSERT_TRUE(runner->SetString("name", "Ada"));
    // Written through one connection and read through the other, so the getter must see the file
    // as it is now. A copy of the entries kept since Open would miss the name.
    EXPECT_EQ(game->GetString("name"), "Ada");
    EXPECT_TRUE(AsideCopies(dir.Path()).empty());
}

TEST_F(SqliteStoreTest, AWriteBlockedByAnotherWriterFailsAndIsLogged) {
    std::unique_ptr<SqliteStore> store = SqliteStore::Open(file);
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->SetInt("score", 1));

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, without changing anything, and holds it until
    // the ROLLBACK below. The store's write in between cannot get it.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    Log::Reset();
    EXPECT_FALSE(store->SetInt("score", 2));
    const std::string error = store->LastError();
    EXPECT_EQ(error, fmt::format("Store {}: cannot write key \"score\": database is locked", file.string()));
    EXPECT_TRUE(LoggedAsError(error));
    // In WAL mode a writer does not hold up readers. They see the last committed value, which is 1
    // and not the refused 2.
    EXPECT_EQ(store->GetInt("score"), 1) << "reads go on while another process writes";
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_TRUE(store->SetInt("score", 3));
    EXPECT_EQ(store->LastError(), "") << "a call that succeeds clears it";
    EXPECT_EQ(store->GetInt("score"), 3);
}

// A store that cannot be written is read as it is: nothing is moved or lost, and each write says why
// it was refused.
TEST_F(SqliteStoreTest, AReadOnlyStoreIsReadAndRefusesWritesWithTheReason) {
    struct Case {
        const char* name;
        fs::perms file, folder;
        const char* reason;
    };
    // The modes are for the file and then its folder. SQLite keeps the -wal and -shm beside the
    // database, so a folder that takes no new files stands in the way of writing even when the
    // file itself allows it.
    const Case cases[] = {
        {"read-only file", fs::perms(0444), fs::perms(0777), "the file is read-only"},
        {"read-only folder", fs::perms(0666), fs::perms(0555), "its folder"},
        {"both", fs::perms(0444), fs::perms(0555), "the file is read-only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = dir.Path() / c.name;
        fs::create_directories(folder);
        file = folder / "prefs.sqlite";
        {
            // Closed before the permissions change, so that the value is in the main file and no
            // log is left that would need recovery.
            std::unique_ptr<SqliteStore> store = SqliteStore::Open(file);
            ASSERT_NE(store, nullptr);
            ASSERT_TRUE(store->SetInt("TotalCoins", 842));
        }
        const std::string bytes = ReadFile(file);
        // The child may run as another user, who must be able to pass through this folder to reach
        // the one of the case.
        fs::permissions(dir.Path(), fs::perms(0777));
        fs::permissions(file, c.file);
        fs::permissions(folder, c.folder);
        const std::vector<fs::path> before = Listing(folder);

        InChild([&] {
            Problems p;
            std::string report;
            std::unique_ptr<SqliteStore> store = SqliteStore::Open(file, &report);
            p.Expect(store != nullptr, "no store: " + report);
            // The checks below need a store. Returning the lines gathered so far still tells the
            // parent why there is none.
            if (!store) return p.lines;
            p.Expect(
                report.find(file.string()) != std::string::npos && report.find(c.reason) != std::string::npos,
                "report: " + report);
            p.Expect(store->ReadOnly(), "not read-only");
            p.Expect(store->GetInt("TotalCoins") == 842, "the stored value is not read");
            p.Expect(store->Entries().size() == 1, "entries are not listed");
            p.Expect(!store->SetInt("TotalCoins", 1), "a write was acknowledged");
            const std::string error = store->LastError();
            p.Expect(error.find(file.string()) != std::string::npos &&
                         error.find("read-only") != std::string::npos &&
                         error.find("\"TotalCoins\"") != std::string::npos,
                     "write refusal: " + error);
            p.Expect(!store->DeleteAll(), "deleting all was acknowledged");
            // Asked again after both refusals, because a write could return false and still have
            // changed the file.
            p.Expect(store->GetInt("TotalCoins") == 842, "the value changed");
            return p.lines;
        });
        // Write permission is given back so that the contents can be removed later: entries cannot
        // be deleted from a folder that is not writable.
        fs::permissions(folder, fs::perms(0755));
        fs::permissions(file, fs::perms(0644));
        EXPECT_TRUE(SameBytes(ReadFile(file), bytes));
        for (const fs::path& name : Listing(folder))
            EXPECT_FALSE(IsAsideName(name)) << name;
        // The exact listing is compared only where the folder was closed to writing. In a writable
        // folder SQLite may leave a -wal and -shm beside the file.
        if (c.folder == fs::perms(0555)) {
            EXPECT_EQ(Listing(folder), before);
        }
    }
}

// A write the disk cannot take fails with SQLite's reason and leaves the store as it was.
TEST_F(SqliteStoreTest, AWriteTheDiskCannotTakeIsRefusedWithTheReason) {
    {
        std::unique_ptr<SqliteStore> store = SqliteStore::Open(file);
        ASSERT_NE(store, nullptr);
        ASSERT_TRUE(store->SetInt("TotalCoins", 842));
    }
    fs::permissions(dir.Path(), fs::perms(0777));
    // The child may be another user, so both folder and file are opened to it. That leaves the
    // size limit as the reason for a refusal.
    fs::permissions(file, fs::perms(0666));
    InChild(
        [&] {
            Problems p;
            std::unique_ptr<SqliteStore> store = SqliteStore::Open(file);
            p.Expect(store != nullptr, "no store");
            if (!store) return p.lines;
            // The value alone is 200,000 bytes against a limit of 64 * 1024 = 65,536 for a file,
            // so it fits neither the log nor the database. The small store made above stays under
            // the limit and can still be opened.
            p.Expect(!store->SetString("Big", std::string(200000, 'x')),
                     "a write past the limit was acknowledged");
            const std::string error = store->LastError();
            // Either text is accepted because SQLite treats a write that was cut short as a full
            // disk, and one refused outright for a reason other than space as an I/O error.
            p.Expect(error.find("cannot write key \"Big\"") != std::string::npos &&
                         (error.find("disk is full") != std::string::npos ||
                          error.find("disk I/O error") != std::string::npos),
                     "refusal: " + error);
            p.Expect(store->GetInt("TotalCoins") == 842, "an earlier value was lost");
            return p.lines;
        },
        64 * 1024);
    std::string report;
    // The parent has no size limit, so this open shows what the failed write left on disk.
    std::unique_ptr<SqliteStore> store = SqliteStore::Open(file, &report);
    ASSERT_NE(store, nullptr) << report;
    EXPECT_EQ(report, "");
    EXPECT_EQ(store->GetInt("TotalCoins"), 842);
    EXPECT_FALSE(store->HasKey("Big"));
}

// The promise that an acknowledged write survives a crash or a power cut rests on these settings.
TEST_F(SqliteStoreTest, WritesGoThroughAWriteAheadLogSyncedOnEveryCommit) {
    // The journal mode is kept in the file, but synchronous belongs to the connection and has to
    // be set on each open. The second round would catch a store that sets it only when it creates
    // the file.
    for (const char* when : {"created", "reopened"}) {
        SCOPED_TRACE(when);
        std::unique_ptr<SqliteStore> store = SqliteStore::Open(file);
        ASSERT_NE(store, nullptr);
        const SqliteStore::Durability durability = store->CurrentDurability();
        EXPECT_EQ(durability.journalMode, "wal");
        EXPECT_EQ(durability.synchronous, 2) << "synchronous = FULL";
        ASSERT_TRUE(store->SetInt("k", 1));
    }
}

// The stream a killed writer produces: key "k<i>", alternating the three value types.
bool WriteNth(KeyValueStore& store, int i) {
    // Key and value follow from the index alone, so the parent can check a child's writes without
    // being told the values. Since 4 % 3 is 1, k4 holds the float 4.25, and k5 holds the text
    // 'value 5'.
    const std::string key = fmt::format("k{}", i);
    switch (i % 3) {
        case 0:
            return store.SetInt(key, i);
        case 1:
            // The added quarter is exact in a float while i stays below 4,194,304, which is why
            // HoldsNth can compare with ==.
            return store.SetFloat(key, static_cast<float>(i) + 0.25f);
        default:
            return store.SetString(key, fmt::format("value {}", i));
    }
}

::testing::AssertionResult HoldsNth(const KeyValueStore& store, int i) {
    const std::string key = fmt::format("k{}", i);
    bool held = false;
    switch (i % 3) {
        case 0:
            // Indexes are never negative, so the fallback of -1 cannot pass for a stored value and
            // a missing key is noticed. The same goes for the float below.
            held = store.GetInt(key, -1) == i;
            break;
        case 1:
            held = store.GetFloat(key, -1.0f) == static_cast<float>(i) + 0.25f;
            break;
        default:
            held = store.GetString(key) == fmt::format("value {}", i);
            break;
    }
    if (held) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "acknowledged " << key << " is missing or wrong";
}

// Reads one acknowledgement; false at the end of the stream. A writer silent for a minute is stuck.
bool ReadAcknowledgement(int fd, int& index) {
    char* out = reinterpret_cast<char*>(&index);
    std::size_t got = 0;
    // A read from a pipe may give fewer bytes than asked for, so the parts are gathered until the
    // int is whole. Both ends are the same program, so its bytes need no conversion.
    while (got < sizeof index) {
        pollfd waiting{fd, POLLIN, 0};
        // poll also returns 1 when the writer has closed its end, and the read below then finds
        // the end of the stream. The result is 0 after 60,000 ms of silence and -1 on an error.
        if (poll(&waiting, 1, 60000) != 1) {
            ADD_FAILURE() << "the writer process stopped answering";
            return false;
        }
        const ssize_t n = read(fd, out + got, sizeof index - got);
        // A stream that ends in the middle of a number lands here too, with index partly
        // overwritten, so a caller may use index only after true.
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

TEST_F(SqliteStoreTest, KeepsEveryAcknowledgedWriteWhenKilled) {
    // Bounds the loop of a child that is not killed; the kill counts below are far smaller.
    constexpr int kMaxWrites = 1000000;
    int acknowledged = 0;  // keys k0 .. k<acknowledged - 1> were confirmed, over all rounds
    for (int killAfter : {150, 400, 275}) {
        SCOPED_TRACE(fmt::format("killed after {} more writes", killAfter));
        // A round goes on where the last one ended, so the writes of earlier rounds have to
        // survive the later kills as well.
        const int first = acknowledged;
        const Child child = ForkWithPipe();
        ASSERT_GE(child.pid, 0);
        if (child.pid == 0) {
            // Opened after the fork, inside the child, because an SQLite connection must not be
            // carried across a fork.
            std::unique_ptr<SqliteStore> store = SqliteStore::Open(file);
            if (!store) _exit(2);
            for (int i = first; i < first + kMaxWrites; ++i) {
                if (!WriteNth(*store, i)) _exit(3);
                // Sent only once the write has returned true, so an index in the pipe stands for a
                // write that the store has confirmed.
                if (write(child.fd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(4);
            }
            _exit(0);
        }
        // Acknowledgements still in the pipe after the kill count too: their writes had returned.
        bool killed = false;
        int index = 0;
        while (ReadAcknowledgement(child.fd, index)) {
            EXPECT_EQ(index, acknowledged) << "acknowledgements out of order";
            acknowledged = index + 1;
            // Counts this round's writes alone: with first at 160 and killAfter at 400, the signal
            // goes out when acknowledged reaches 560. If kill fails, killed stays false and the
            // next acknowledgement tries again.
            if (!killed && acknowledged - first >= killAfter) killed = kill(child.pid, SIGKILL) == 0;
        }
        close(child.fd);
        int status = 0;
        // Waits until the child is really gone, and its file locks with it, before the store is
        // opened again.
        ASSERT_EQ(waitpid(child.pid, &status, 0), child.pid);
        // An ordinary exit would mean that the store could not be opened, a write failed or the
        // loop ran out, and then the round would have proved nothing about a kill.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer was not killed; exit status " << status;

        std::string report;
        std::unique_ptr<SqliteStore> store = SqliteStore::Open(file, &report);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(report, "") << "the killed store must open intact";
        for (int i = 0; i < acknowledged; ++i)
            ASSERT_TRUE(HoldsNth(*store, i));
        // Besides the acknowledged writes, only the one in flight at the kill may have landed.
        const std::size_t count = store->Entries().size();
        EXPECT_TRUE(count == static_cast<std::size_t>(acknowledged) ||
                    count == static_cast<std::size_t>(acknowledged) + 1)
            << count << " entries after " << acknowledged << " acknowledged writes";
        if (count > static_cast<std::size_t>(acknowledged)) {
            // Keys count from 0, so with 160 acknowledged the last confirmed one is k159, and a
            // further entry can only be k160.
            EXPECT_TRUE(HoldsNth(*store, acknowledged));
            ++acknowledged;  // it landed, so the next round goes on after it
        }
    }
    EXPECT_TRUE(AsideCopies(dir.Path()).empty());
}

// Counts the syncs the default file system is asked for while it lives, by standing in for it as the
// default with its own functions and an xSync that counts before it passes the call on.
class SyncCountingFileSystem {
public:
    SyncCountingFileSystem() {
        real_ = sqlite3_vfs_find(nullptr);
        // Copies the whole table, so functions other than xOpen stay the real ones. The copied
        // file size also gives SQLite the right amount of room for the real system's file objects.
        vfs_ = *real_;
        vfs_.pNext = nullptr;
        vfs_.zName = "sync-counting";
        vfs_.xOpen = &Open;
        // The 1 makes this the default, so a connection that names no file system gets it.
        // Connections opened earlier keep the one they have.
        sqlite3_vfs_register(&vfs_, 1);
    }
    // Connections opened through this object must be closed by now, since SQLite goes on calling
    // the file system they were opened with.
    ~SyncCountingFileSystem() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(real_, 1);
    }
    // Runs on for the life of the process, so a user compares the count before and after a step
    // instead of expecting a fixed number.
    static inline int syncs = 0;

private:
    // The real file's methods with xSync counted; one copy for each methods table the system uses.
    struct Wrapped {
        const sqlite3_io_methods* real;
        sqlite3_io_methods counted;
    };
    static int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        // Hands over the real file system, not the one SQLite passed in, so the real function
        // works with its own table.
        const int rc = real_->xOpen(real_, name, file, flags, outFlags);
        // Without methods there is nothing to wrap, and SQLite will not call into such a file.
        if (rc != SQLITE_OK || file->pMethods == nullptr) return rc;
        auto it = std::find_if(wrapped_.begin(), wrapped_.end(),
                               [&](const auto& w) { return w->real == file->pMethods; });
        if (it == wrapped_.end()) {
            // Held through a pointer so that counted keeps its address when the vector grows: open
            // files point straight at it.
            wrapped_.push_back(std::make_unique<Wrapped>(Wrapped{file->pMethods, *file->pMethods}));
            wrapped_.back()->counted.xSync = &Sync;
            it = wrapped_.end() - 1;
        }
        // From here on SQLite reaches this file through the copied table, while the file object
        // itself is still the real system's.
        file->pMethods = &(*it)->counted;
        return rc;
    }
    static int Sync(sqlite3_file* file, int flags) {
        ++syncs;
        for (const auto& w : wrapped_)
            if (&w->counted == file->pMethods) return w->real->xSync(file, flags);
        // A file that matches no copied table cannot be passed on. Returning an error keeps a sync
        // that did not happen from looking like one that did.
        return SQLITE_IOERR_FSYNC;
    }
    // Open and Sync are plain function pointers with no object behind them, so what they need is
    // static. That allows for one live instance at a time.
    static inline sqlite3_vfs* real_ = nullptr;
    static inline std::vector<std::unique_ptr<Wrapped>> wrapped_;
    sqlite3_vfs vfs_{};
};

TEST_F(SqliteStoreTest, EveryWriteIsSyncedBeforeItIsAcknowledged) {
    // Declared before the store, so it is in place when the store opens and still there when it
    // closes, as locals are destroyed in reverse order.
    SyncCountingFileSystem counting;
    std::unique_ptr<SqliteStore> store = SqliteStore::Open(file);
    ASSERT_NE(store, nullptr);
    // Deleting comes last, when the three writes before it have left entries to remove.
    const std::pair<const char*, std::function<bool()>> writes[] = {
        {"int", [&] { return store->SetInt("i", 1); }},
        {"float", [&] { return store->SetFloat("f", 0.5f); }},
        {"string", [&] { return store->SetString("s", "x"); }},
        {"delete all", [&] { return store->DeleteAll(); }},
    };
    for (const auto& [kind, write] : writes) {
        SCOPED_TRACE(kind);
        // Taken afresh for each write, so the syncs of opening the store and of earlier writes do
        // not count.
        const int before = SyncCountingFileSystem::syncs;
        ASSERT_TRUE(write());
        // Asks for at least one sync and not an exact number, as how many a commit takes is up to
        // SQLite.
        EXPECT_GT(SyncCountingFileSystem::syncs, before) << "a power cut could lose it";
    }
}

}  // namespace
}  // namespace hr
