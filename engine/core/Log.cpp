/*
 * Keeps the whole log in one process-wide state that every static method reads or changes. Write
 * stores each line with the current frame and output switch, trimming old lines first, and only
 * then decides whether to echo it. Fault counts repeats of a stored text and sends a new one
 * through Write as an error.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <unordered_map>

#include <spdlog/spdlog.h>

namespace hr {
namespace {

struct LogState {
    std::vector<LogEntry> entries;
    std::uint64_t dropped = 0;
    std::size_t capacity = Log::kDefaultCapacity;
    std::vector<LogFault> faults;
    // Positions stay valid because faults is only appended to, and Reset clears both together.
    std::unordered_map<std::string, std::size_t> faultIndex;  // text -> position in faults
    std::uint64_t faultCount = 0;
    bool enabled = true;
    bool echo = false;
    std::uint64_t frame = 0;
};

// Built on first use, so logging works even from another file's static initializers.
LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    // A quarter goes at once, so trimming costs nothing per line on average.
    if (s.entries.size() >= s.capacity) {
        std::size_t drop = std::max<std::size_t>(1, s.capacity / 4) + (s.entries.size() - s.capacity);
        s.entries.erase(s.entries.begin(), s.entries.begin() + static_cast<std::ptrdiff_t>(drop));
        s.dropped += drop;
    }
    s.entries.push_back(LogEntry{level, std::string(text), s.frame, s.enabled});
    // The line is already captured here, so muting affects the echo alone.
    if (!s.enabled || !s.echo) return;
    switch (level) {
        case LogLevel::Info:
            // Text goes in as an argument, so braces in it are not read as format fields.
            spdlog::info("{}", text);
            break;
        case LogLevel::Warning:
            spdlog::warn("{}", text);
            break;
        case LogLevel::Error:
            spdlog::error("{}", text);
            break;
    }
}

void Log::SetEnabled(bool enabled) {
    State().enabled = enabled;
}
bool Log::Enabled() {
    return State().enabled;
}
void Log::SetEcho(bool echo) {
    State().echo = echo;
}
// This is the live vector: a later Write can erase from it or reallocate it, so hold no iterators
// across logging.
const std::vector<LogEntry>& Log::Entries() {
    return State().entries;
}
std::uint64_t Log::Dropped() {
    return State().dropped;
}
void Log::SetCapacity(std::size_t lines) {
    // With at least 4, a quarter is at least one line.
    State().capacity = std::max<std::size_t>(lines, 4);
}
std::size_t Log::Capacity() {
    return State().capacity;
}

bool Log::Contains(std::string_view fragment) {
    for (const LogEntry& e : State().entries)
        if (e.text.find(fragment) != std::string::npos) return true;
    return false;
}

void Log::Fault(std::string_view text) {
    LogState& s = State();
    ++s.faultCount;
    std::string key(text);
    if (auto it = s.faultIndex.find(key); it != s.faultIndex.end()) {
        LogFault& f = s.faults[it->second];
        ++f.count;
        f.lastFrame = s.frame;
        return;
    }
    if (s.faults.size() < kMaxFaults) {
        // The size before the push is the index the new fault will get.
        s.faultIndex.emplace(key, s.faults.size());
        s.faults.push_back(LogFault{key, 1, s.frame, s.frame});
    }
    Write(LogLevel::Error, text);
}

const std::vector<LogFault>& Log::Faults() {
    return State().faults;
}
std::uint64_t Log::FaultCount() {
    return State().faultCount;
}

// The echo setting survives, like the capacity.
void Log::Reset() {
    LogState& s = State();
    s.entries.clear();
    s.dropped = 0;
    s.faults.clear();
    s.faultIndex.clear();
    s.faultCount = 0;
    s.enabled = true;
    s.frame = 0;
}

void Log::SetFrame(std::uint64_t frame) {
    State().frame = frame;
}

const char* ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

}  // namespace hr
