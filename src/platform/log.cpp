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
    std::vector<LogEntry> pending;  // logged by subscribers while a message was delivered
};

// A subscriber that logs on every message would feed itself forever: bound the echoes.
constexpr std::size_t kMaxEchoesPerMessage = 64;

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
    // Messages logged by a subscriber wait until the current one has reached everybody.
    if (s.delivering) {
        if (s.pending.size() < kMaxEchoesPerMessage) s.pending.push_back(std::move(entry));
        return;
    }
    s.delivering = true;
    std::size_t delivered = 0;
    for (;;) {
        const auto subscribers = s.subscribers;  // a subscriber may unsubscribe itself
        for (const auto& [id, subscriber] : subscribers) subscriber(entry);
        if (s.pending.empty() || delivered++ >= kMaxEchoesPerMessage) break;
        entry = std::move(s.pending.front());
        s.pending.erase(s.pending.begin());
    }
    s.pending.clear();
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
