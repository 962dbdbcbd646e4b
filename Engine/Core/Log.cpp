/*
 * Routes log lines to the installed sinks, or to stderr when there are none. The calls named after
 * a level go through Write, which reads a sink table shared by the whole process and guarded by
 * one mutex. LogCapture is itself such a sink: it registers on construction, gathers entries under
 * its own mutex and unregisters on destruction.
 */
#include "Engine/Core/Log.h"

#include <cstdio>
#include <map>

namespace engine {
namespace {
struct LogState {
    std::mutex mutex;
    std::map<int, Debug::Sink> sinks;
    int nextId = 1;
};
// Built on first use, so logging also works while other source files initialise their statics.
LogState& State() {
    static LogState state;
    return state;
}
const char* Prefix(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return "[info] ";
    case LogLevel::Warning: return "[warning] ";
    case LogLevel::Error: return "[error] ";
    }
    return "";
}
} // namespace

void Debug::Log(std::string_view message) { Write(LogLevel::Info, message); }
void Debug::LogWarning(std::string_view message) { Write(LogLevel::Warning, message); }
void Debug::LogError(std::string_view message) { Write(LogLevel::Error, message); }

void Debug::Write(LogLevel level, std::string_view message) {
    LogEntry entry{level, std::string(message)};
    // Sinks are copied under the lock and called after its release. The mutex is not recursive, so
    // a sink that adds or removes sinks would deadlock if it were called under it.
    std::vector<Sink> sinks;
    {
        std::lock_guard lock(State().mutex);
        for (auto& [id, sink] : State().sinks) sinks.push_back(sink);
    }
    if (sinks.empty()) {
        std::fprintf(stderr, "%s%s\n", Prefix(level), entry.message.c_str());
        return;
    }
    for (auto& sink : sinks) sink(entry);
}

int Debug::AddSink(Sink sink) {
    std::lock_guard lock(State().mutex);
    int id = State().nextId++;
    State().sinks.emplace(id, std::move(sink));
    return id;
}

void Debug::RemoveSink(int id) {
    std::lock_guard lock(State().mutex);
    State().sinks.erase(id);
}

LogCapture::LogCapture() {
    _sink = Debug::AddSink([this](const LogEntry& e) {
        std::lock_guard lock(_mutex);
        _entries.push_back(e);
    });
}

LogCapture::~LogCapture() { Debug::RemoveSink(_sink); }

std::vector<LogEntry> LogCapture::Entries() const {
    std::lock_guard lock(_mutex);
    return _entries;
}

// An empty `text` matches any line at `level`.
bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    std::lock_guard lock(_mutex);
    for (auto& e : _entries)
        if (e.level == level && e.message.find(text) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(_mutex);
    int n = 0;
    for (auto& e : _entries) n += e.level == level;
    return n;
}

void LogCapture::Clear() {
    std::lock_guard lock(_mutex);
    _entries.clear();
}

} // namespace engine
