#pragma once
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Severity of an engine log line.
enum class LogLevel { Info, Warning, Error };

/// One line of the engine log.
struct LogEntry {
    LogLevel level;
    std::string message;
};

/// The engine log: three levels, thread-safe; every line goes to each installed sink, and to
/// stderr while no sink is installed.
class Debug {
public:
    /// Writes an information line.
    static void Log(std::string_view message);
    /// Writes a warning line.
    static void LogWarning(std::string_view message);
    /// Writes an error line.
    static void LogError(std::string_view message);
    /// Writes a line at `level`.
    static void Write(LogLevel level, std::string_view message);

    using Sink = std::function<void(const LogEntry&)>;
    /// Installs a sink; returns its id for RemoveSink. Sinks are called on the writer's thread.
    static int AddSink(Sink sink);
    /// Removes a sink added by AddSink; unknown ids are ignored.
    static void RemoveSink(int id);
};

/// Collects every log line written while it lives (tests use it to assert on log output).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// A copy of the lines collected so far, in order.
    std::vector<LogEntry> Entries() const;
    /// Whether a line at `level` contains `text`.
    bool Contains(LogLevel level, std::string_view text) const;
    /// Number of lines at `level`.
    int Count(LogLevel level) const;
    /// Forgets the lines collected so far.
    void Clear();

private:
    int _sink;
    mutable std::mutex _mutex;
    std::vector<LogEntry> _entries;
};

} // namespace engine
