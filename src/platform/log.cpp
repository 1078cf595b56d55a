#include "platform/log.h"

#include <execinfo.h>

#include <cstdio>
#include <vector>

namespace platform {
namespace {

struct LogState {
    std::vector<std::pair<int, Log::Subscriber>> subscribers;
    int nextId = 1;
    LogLevel stderrLevel = LogLevel::Warning;
    bool stderrEnabled = true;
    bool delivering = false;
};

LogState& state() {
    static LogState s;
    return s;
}

std::string captureStackTrace() {
    void* frames[32];
    const int count = backtrace(frames, 32);
    char** symbols = backtrace_symbols(frames, count);
    std::string text;
    if (!symbols) return text;
    // Skip the two frames of the log itself.
    for (int i = 2; i < count; ++i) {
        text += symbols[i];
        text += '\n';
    }
    std::free(symbols);
    return text;
}

}  // namespace

const char* Log::levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

void Log::write(LogLevel level, std::string_view message) {
    LogState& s = state();
    LogEntry entry{level, std::string(message), {}};
    if (level != LogLevel::Info) entry.stackTrace = captureStackTrace();
    if (s.stderrEnabled && level >= s.stderrLevel) {
        std::fprintf(stderr, "[%s] %s\n", levelName(level), entry.message.c_str());
    }
    // A subscriber that logs would recurse forever; such messages only reach stderr.
    if (s.delivering) return;
    s.delivering = true;
    const auto subscribers = s.subscribers;  // a subscriber may unsubscribe itself
    for (const auto& [id, subscriber] : subscribers) subscriber(entry);
    s.delivering = false;
}

int Log::subscribe(Subscriber subscriber) {
    LogState& s = state();
    s.subscribers.emplace_back(s.nextId, std::move(subscriber));
    return s.nextId++;
}

void Log::unsubscribe(int id) {
    auto& subs = state().subscribers;
    std::erase_if(subs, [id](const auto& p) { return p.first == id; });
}

void Log::setStderrLevel(LogLevel minimum) {
    state().stderrLevel = minimum;
}
void Log::setStderrEnabled(bool enabled) {
    state().stderrEnabled = enabled;
}

}  // namespace platform
