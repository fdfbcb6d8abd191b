/*
 * Reads a whole regular file into a string, within a size limit, or gives the reason it could not
 * as a phrase that can follow the file's name. After a successful open each step works on the
 * descriptor rather than the path, so a file replaced meanwhile does not mix two files. On failure
 * the output is left empty.
 */
#include "engine/core/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace hr {

namespace {

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "is a folder, not a file";
    if (S_ISFIFO(mode)) return "is a pipe, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a file";
    if (S_ISSOCK(mode)) return "is a socket, not a file";
    return "is not a regular file";
}

// Closes the descriptor on every way out.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

bool ReadRegularFile(const std::filesystem::path& file, std::string& out, std::string& error,
                     std::uintmax_t maxBytes) {
    out.clear();
    // Non-blocking, so that opening a pipe returns at once; the kind is then checked on what was opened.
    Descriptor d{::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (d.fd < 0) {
        // Saved at once, since the lstat below may overwrite errno. ENOENT covers both a missing
        // file and a dangling link, and lstat, which does not follow links, tells them apart.
        int why = errno;
        struct stat link {};
        if (why == ENOENT && ::lstat(file.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
            error = "is a link to nothing";
        else if (why == ELOOP)
            error = "is a link that loops";
        else
            error = std::string("cannot be opened: ") + std::strerror(why);
        return false;
    }
    struct stat st {};
    if (::fstat(d.fd, &st) != 0) {
        error = std::string("cannot be read: ") + std::strerror(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = KindOf(st.st_mode);
        return false;
    }
    auto tooLarge = [&] {
        error = "is larger than " + std::to_string(maxBytes) + " bytes";
        return false;
    };
    // Checked before reserve, so an oversized file costs no memory.
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) return tooLarge();
    out.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[1 << 16];
    for (;;) {
        // Reading goes on to the end and not to st_size, which may be out of date by now.
        ssize_t n = ::read(d.fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            error = std::string("cannot be read: ") + std::strerror(errno);
            out.clear();
            return false;
        }
        // A file that grows while it is read is held to the same bound.
        if (out.size() + static_cast<std::size_t>(n) > maxBytes) {
            out.clear();
            return tooLarge();
        }
        out.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace hr
