/*
 * Writes platform log messages to a text file. InitLog() prepares the folder, thins out old files
 * and starts a new one; onEnable() subscribes, and messages travel through HandleLog() and
 * WriteToCurrentLog() to the end of that file. The path and the pending failure report are static,
 * so loggers share them. InitLog() has to come first, because the path is empty until it has run.
 */
#include "telemetry/bug_logger.h"

#include <SDL.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <fstream>
#include <vector>

#include "core/common_log.h"
#include "core/common_text.h"
#include "platform/engine.h"
#include "platform/files.h"

namespace {

const char* levelWord(platform::LogLevel level) {
    switch (level) {
        case platform::LogLevel::Error:
            return "Error";
        case platform::LogLevel::Warning:
            return "Warning";
        case platform::LogLevel::Info:
            return "Log";
    }
    return "";
}

// A file that cannot be opened gives an empty line, which DeviceLine() turns into "unknown".
std::string firstLineOf(const char* path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

}  // namespace

// --- the file --------------------------------------------------------------------------

void BugLogger::InitLog() {
    // A second pass would put the data directory in front of an already full path: "/Logs/"
    // becomes "/data/Logs/" the first time and would become "/data/data/Logs/" the next.
    if (init) return;
    logFolder = platform::files::dataDirectory() + logFolder;
    platform::files::createDirectory(logFolder);
    // Pruned before the new file exists, so the new one is not counted and up to six files can
    // remain.
    pruneOldFiles();
    logPath = logFolder + newFileName();
    const std::string device = DeviceLine() + "\n";
    if (!platform::files::writeAtomic(logPath,
                                      std::vector<std::uint8_t>(device.begin(), device.end()))) {
        Common::DebugLogError("Logs: cannot create " + logPath);
    }
    init = true;
    Common::DebugLog("Logs: " + logFolder);
}

void BugLogger::pruneOldFiles() const {
    std::vector<platform::files::FileInfo> files = platform::files::listFiles(logFolder);
    // Newest first; names are local date-times, so they settle ties within a second.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
        if (a.creationTime != b.creationTime) return a.creationTime > b.creationTime;
        return a.path > b.path;
    });
    // With eight files, indexes 5, 6 and 7 go, the oldest; with five or fewer the loop does not
    // run.
    for (std::size_t i = kKeptFiles; i < files.size(); ++i) platform::files::remove(files[i].path);
}

std::string BugLogger::newFileName() const {
    return platform::files::stampedFileName(logFolder, ".log");
}

std::string BugLogger::DeviceLine() {
    std::string model = firstLineOf("/sys/devices/virtual/dmi/id/product_name");
    if (model.empty()) model = "unknown";
    std::array<char, 256> host{};
    // One byte is held back so that a name cut to fit still ends in a zero from the filled array;
    // a failed call gives an empty name.
    if (gethostname(host.data(), host.size() - 1) != 0) host[0] = '\0';
    std::string system = SDL_GetPlatform();
    utsname uts{};
    if (uname(&uts) == 0) system += std::string(" ") + uts.sysname + " " + uts.release;
    return "device model: " + model + "; device name: " + std::string(host.data()) +
           "; op. system: " + system + "; systemMemorySize: " + std::to_string(SDL_GetSystemRAM());
}

// --- entries ---------------------------------------------------------------------------

std::string BugLogger::FormatEntry(double gameClock, const std::string& logString,
                                   const std::string& stackTrace, platform::LogLevel type) {
    return Common::RoundToString(gameClock, 2, false) + ": " + levelWord(type) + ", text = <<" +
           logString + ">>, stackTrace = <<" + stackTrace + ">>";
}

bool BugLogger::WriteToCurrentLog(const std::string& logString, const std::string& stackTrace,
                                  platform::LogLevel type) {
    // Messages containing "Material", in that spelling, are left out and count as written, so
    // HandleLog() reports no failure for them.
    if (logString.find("Material") != std::string::npos) return true;
    const double clock = platform::engine().time().time();
    return platform::files::appendText(logPath,
                                       FormatEntry(clock, logString, stackTrace, type) + "\n");
}

void BugLogger::HandleLog(const std::string& logString, const std::string& stackTrace,
                          platform::LogLevel type) {
    // The report of a failed write comes back through the log (now or once the message in
    // hand is delivered): it is not written, or a broken file would report itself forever.
    if (!failureReport_.empty() && logString == failureReport_) {
        failureReport_.clear();
        return;
    }
    if (WriteToCurrentLog(logString, stackTrace, type)) return;
    // Stored before it is logged, since the log may hand the message back within the call and the
    // check above must already recognise it.
    failureReport_ = "Logs: cannot write to " + logPath;
    Common::DebugLogError(failureReport_);
}

// --- the subscription ------------------------------------------------------------------

void BugLogger::onEnable() {
    if (subscribed_) return;
    // The callback holds a reference that it resolves per message, so once this logger is gone it
    // finds null and does nothing.
    platform::Ref<BugLogger> self = this;
    subscription_ = platform::Log::subscribe([self](const platform::LogEntry& e) {
        if (BugLogger* logger = self.get()) logger->HandleLog(e.message, e.stackTrace, e.level);
    });
    subscribed_ = true;
}

void BugLogger::onDisable() {
    if (!subscribed_) return;
    platform::Log::unsubscribe(subscription_);
    subscribed_ = false;
}
