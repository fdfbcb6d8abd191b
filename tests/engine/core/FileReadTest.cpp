/*
 * Fills a temporary folder with files, links, a pipe and a directory, and checks what
 * ReadRegularFile returns or reports for each. The fixture makes a fresh folder for the test and
 * removes it afterwards.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/FileRead.h"

namespace {

namespace fs = std::filesystem;

class FileReadTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place with a unique name, so it needs a writable buffer, and
        // the finished path is read back from it.
        std::string pattern = (fs::temp_directory_path() / "homeroom-read-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    // remove_all deletes links themselves without following them, so /dev/zero is not touched.
    void TearDown() override { fs::remove_all(dir); }

    // Folds both outcomes into one string, so a case can compare text or error; the "ok: " prefix
    // keeps them apart.
    std::string Read(const fs::path& file, std::uintmax_t max = hr::kMaxReadBytes) {
        std::string text, error;
        bool ok = hr::ReadRegularFile(file, text, error, max);
        return ok ? "ok: " + text : error;
    }

    fs::path dir;
};

// Each kind of entry that is not a regular file is refused at once (a pipe would block a plain open,
// a link to a device would read without end) and named in the error.
TEST_F(FileReadTest, OnlyRegularFilesOfBoundedSizeAreRead) {
    // The temporary stream closes at the end of the statement, so the contents are written before
    // they are read.
    std::ofstream(dir / "small.json") << "{}";
    std::ofstream(dir / "big.json") << std::string(100, 'x');
    ASSERT_EQ(mkfifo((dir / "pipe.json").c_str(), 0600), 0);
    fs::create_directory(dir / "folder.json");
    fs::create_symlink("/dev/zero", dir / "zero.json");
    fs::create_symlink(dir / "gone", dir / "dangling.json");
    // A link to itself, which cannot be resolved to any file.
    fs::create_symlink(dir / "loop.json", dir / "loop.json");
    fs::create_symlink(dir / "small.json", dir / "link.json");

    struct Case {
        const char* file;
        std::string expected;
    } cases[] = {
        {"small.json", "ok: {}"},
        {"link.json", "ok: {}"},
        {"big.json", "is larger than 50 bytes"},
        {"pipe.json", "is a pipe, not a file"},
        {"folder.json", "is a folder, not a file"},
        {"zero.json", "is a device, not a file"},
        {"dangling.json", "is a link to nothing"},
        {"loop.json", "is a link that loops"},
        {"missing.json", "cannot be opened: No such file or directory"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Read(dir / c.file, 50), c.expected) << c.file;
}

}  // namespace
