#pragma once
// The platform log stream: every message with its level and a stack-trace text, delivered to
// subscribers (the on-screen console, log files) and mirrored to stderr when asked.

#include <functional>
#include <string>
#include <string_view>

namespace platform {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string message;
    std::string stackTrace;  // empty for info messages
};

class Log {
  public:
    using Subscriber = std::function<void(const LogEntry&)>;

    static void write(LogLevel level, std::string_view message);
    static void info(std::string_view message) { write(LogLevel::Info, message); }
    static void warning(std::string_view message) { write(LogLevel::Warning, message); }
    static void error(std::string_view message) { write(LogLevel::Error, message); }

    /// Returns an id for unsubscribe(). Subscribers are called in subscription order.
    static int subscribe(Subscriber subscriber);
    static void unsubscribe(int id);

    /// Copies messages of at least this level to stderr (default: warnings and errors).
    static void setStderrLevel(LogLevel minimum);
    static void setStderrEnabled(bool enabled);

    static const char* levelName(LogLevel level);
};

}  // namespace platform
