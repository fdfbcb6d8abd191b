// The engine log: what components report, as the game's own diagnostic channel.
//
// Lines are kept in a bounded capture (dumps and `expect log` read it): once it holds Capacity()
// lines the oldest quarter is dropped and counted, so a long run keeps a steady footprint. While output
// is enabled, lines are also echoed through spdlog. The game can switch output off for the rest of a
// run; captured lines then carry shown = false, so a test can still tell what was written and that it
// was muted.
//
// Faults are what the engine caught at the boundary of component code (a hook, a routine step, an
// event call that threw). Each distinct fault is logged as an error the first time and only counted
// after that, so one that repeats every frame shows once, with its count in Faults().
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

struct LogFault {
    std::string text;  // as logged the first time
    std::uint64_t count = 0;
    std::uint64_t firstFrame = 0, lastFrame = 0;
};

class Log {
public:
    static constexpr std::size_t kDefaultCapacity = 8192;  // lines kept
    static constexpr std::size_t kMaxFaults = 256;         // distinct faults kept with their counts

    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    template <class... A>
    static void Infof(fmt::format_string<A...> f, A&&... a) {
        Info(fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Warningf(fmt::format_string<A...> f, A&&... a) {
        Warning(fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Errorf(fmt::format_string<A...> f, A&&... a) {
        Error(fmt::format(f, std::forward<A>(a)...));
    }

    static void Write(LogLevel level, std::string_view text);

    // The game's switch for log output (the splash screen turns it off for the whole run).
    static void SetEnabled(bool enabled);
    static bool Enabled();
    // Whether shown lines are echoed to stderr; off in unit tests, on in the runner.
    static void SetEcho(bool echo);

    // The kept lines, oldest first. Entries()[i] is line number Dropped() + i of the run.
    static const std::vector<LogEntry>& Entries();
    // Lines written since Reset that are no longer kept.
    static std::uint64_t Dropped();
    static std::uint64_t Written() { return Dropped() + Entries().size(); }
    // How many lines are kept at most (at least 4); takes effect with the next line.
    static void SetCapacity(std::size_t lines);
    static std::size_t Capacity();
    static bool Contains(std::string_view fragment);

    // A caught fault: an error line the first time this text is reported, a count after that.
    static void Fault(std::string_view text);
    // Distinct faults in the order they first happened (at most kMaxFaults; the rest only counted).
    static const std::vector<LogFault>& Faults();
    // Every fault reported since Reset, repeats included.
    static std::uint64_t FaultCount();

    // Empties the capture and the faults and re-enables output; a new engine starts with a clean log.
    // The capacity stays as set.
    static void Reset();
    // Frame stamp for new lines; the engine sets it every frame.
    static void SetFrame(std::uint64_t frame);
};

const char* ToString(LogLevel level);

}  // namespace hr
