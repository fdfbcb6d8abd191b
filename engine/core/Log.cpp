#include "engine/core/Log.h"

#include <spdlog/spdlog.h>

namespace hr {
namespace {

struct LogState {
    std::vector<LogEntry> entries;
    bool enabled = true;
    bool echo = false;
    std::uint64_t frame = 0;
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    s.entries.push_back(LogEntry{level, std::string(text), s.frame, s.enabled});
    if (!s.enabled || !s.echo) return;
    switch (level) {
        case LogLevel::Info: spdlog::info("{}", text); break;
        case LogLevel::Warning: spdlog::warn("{}", text); break;
        case LogLevel::Error: spdlog::error("{}", text); break;
    }
}

void Log::SetEnabled(bool enabled) { State().enabled = enabled; }
bool Log::Enabled() { return State().enabled; }
void Log::SetEcho(bool echo) { State().echo = echo; }
const std::vector<LogEntry>& Log::Entries() { return State().entries; }

bool Log::Contains(std::string_view fragment) {
    for (const LogEntry& e : State().entries)
        if (e.text.find(fragment) != std::string::npos) return true;
    return false;
}

void Log::Reset() {
    LogState& s = State();
    s.entries.clear();
    s.enabled = true;
    s.frame = 0;
}

void Log::SetFrame(std::uint64_t frame) { State().frame = frame; }

const char* ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

}  // namespace hr
