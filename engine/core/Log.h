// The engine log: what components report, as the game's own diagnostic channel.
//
// Every line is kept in a capture (dumps and `expect log contains` read it) and, while output is
// enabled, echoed through spdlog. The game can switch output off for the rest of a run; captured
// lines then carry shown = false, so a test can still tell what was written and that it was muted.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace hr {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level = LogLevel::Info;
    std::string text;
    std::uint64_t frame = 0;  // frame count when it was written
    bool shown = true;        // false when output was switched off at the time
};

class Log {
public:
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    template <class... A>
    static void Infof(fmt::format_string<A...> f, A&&... a) { Info(fmt::format(f, std::forward<A>(a)...)); }
    template <class... A>
    static void Warningf(fmt::format_string<A...> f, A&&... a) { Warning(fmt::format(f, std::forward<A>(a)...)); }
    template <class... A>
    static void Errorf(fmt::format_string<A...> f, A&&... a) { Error(fmt::format(f, std::forward<A>(a)...)); }

    static void Write(LogLevel level, std::string_view text);

    // The game's switch for log output (the splash screen turns it off for the whole run).
    static void SetEnabled(bool enabled);
    static bool Enabled();
    // Whether shown lines are echoed to stderr; off in unit tests, on in the runner.
    static void SetEcho(bool echo);

    static const std::vector<LogEntry>& Entries();
    static bool Contains(std::string_view fragment);
    // Empties the capture and re-enables output; a new engine starts with a clean log.
    static void Reset();
    // Frame stamp for new lines; the engine sets it every frame.
    static void SetFrame(std::uint64_t frame);
};

const char* ToString(LogLevel level);

}  // namespace hr
