// Reading a whole file that comes from outside (content, scripts): only a regular file of bounded size,
// so a FIFO cannot hang the reader, a link to a device cannot exhaust memory, and anything else is
// named in the error instead of being skipped.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace hr {

// The largest file any reader takes unless it asks for another bound (content files are far smaller).
inline constexpr std::uintmax_t kMaxReadBytes = 8u * 1024u * 1024u;

// Reads `file` into `out`. False with `error` saying why ("is a folder, not a file", "is a link to
// nothing", "is larger than 8388608 bytes", "cannot be opened: Permission denied"); the error does not
// repeat the file's name, so callers put it where their messages want it.
bool ReadRegularFile(const std::filesystem::path& file, std::string& out, std::string& error,
                     std::uintmax_t maxBytes = kMaxReadBytes);

}  // namespace hr
