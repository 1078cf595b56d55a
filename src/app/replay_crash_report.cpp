#include "app/replay_crash_report.h"

#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <exception>
#include <string>

#include "app/replay_recorder.h"
#include "platform/log.h"
#include "telemetry/bug_logger.h"

namespace app {
namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction previous[std::size(kSignals)];
// Set once an uncaught exception has been reported: its abort() needs no second report.
volatile std::sig_atomic_t reported = 0;

void put(int fd, const char* text) {
    std::size_t size = std::strlen(text);
    while (size > 0) {
        const ssize_t n = ::write(fd, text, size);
        if (n <= 0) return;
        text += n;
        size -= static_cast<std::size_t>(n);
    }
}

const char* signalName(int sig) {
    switch (sig) {
        case SIGSEGV:
            return "SIGSEGV (invalid memory access)";
        case SIGBUS:
            return "SIGBUS (bus error)";
        case SIGFPE:
            return "SIGFPE (arithmetic fault)";
        case SIGILL:
            return "SIGILL (illegal instruction)";
        case SIGABRT:
            return "SIGABRT (aborted)";
        default:
            return "a fatal signal";
    }
}

// The report's lines, to one file descriptor. Only signal-safe calls.
void writeReport(int fd, const char* what) {
    put(fd, "gridcruiser: crashed: ");
    put(fd, what);
    put(fd, "\n");
    const char* path = ReplayRecorder::lastPath();
    if (path[0] != '\0') {
        put(fd, "gridcruiser: the replay of this run is ");
        put(fd, path);
        put(fd, "\ngridcruiser: play it again with: gridcruiser --replay ");
        put(fd, path);
        put(fd, "\n");
    } else {
        put(fd, "gridcruiser: this run was not recorded (no replay)\n");
    }
}

void reportEverywhere(const char* what) {
    if (const ReplayRecorder* recorder = ReplayRecorder::current())
        recorder->markReachedFromSignal();
    writeReport(STDERR_FILENO, what);
    if (!BugLogger::logPath.empty()) {
        const int fd = ::open(BugLogger::logPath.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        if (fd >= 0) {
            writeReport(fd, what);
            ::close(fd);
        }
    }
}

void onFatalSignal(int sig, siginfo_t* info, void*) {
    if (!reported) {
        reported = 1;
        reportEverywhere(signalName(sig));
        void* frames[48];
        const int count = backtrace(frames, 48);
        backtrace_symbols_fd(frames, count, STDERR_FILENO);
    }
    // The handler that was there before (the default, or a sanitizer's) has the last word:
    // a fault of the code happens again as this returns; a sent signal is sent again.
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        if (kSignals[i] == sig) sigaction(sig, &previous[i], nullptr);
    }
    const bool sent = info == nullptr || info->si_code <= 0;
    if (sent || sig == SIGABRT) raise(sig);
}

void onTerminate() {
    std::string what = "an exception nobody caught";
    if (const std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& e) {
            what = std::string("uncaught exception: ") + e.what();
        } catch (...) {
            what = "uncaught exception of an unknown type";
        }
    }
    reported = 1;
    // Through the log too, so the log file has it with its stack trace.
    platform::Log::setStderrEnabled(false);
    platform::Log::error("Crash: " + what);
    reportEverywhere(what.c_str());
    std::abort();
}

}  // namespace

void installCrashReport() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    // The first backtrace loads its library: do it now, not inside a signal handler.
    void* warmUp[1];
    backtrace(warmUp, 1);
    struct sigaction action {};
    action.sa_sigaction = onFatalSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_RESETHAND | SA_NODEFER;
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        sigaction(kSignals[i], &action, &previous[i]);
    std::set_terminate(onTerminate);
}

}  // namespace app
