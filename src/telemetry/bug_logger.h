#pragma once
// Mirrors every message of the platform log into a text file of the data directory's log
// folder: one file per start of logging, named after the local date and time and headed by a
// line about the device. Only the five newest earlier files are kept.

#include <string>
#include <string_view>

#include "platform/behaviour.h"
#include "platform/log.h"

class BugLogger : public platform::Cloneable<BugLogger> {
  public:
    std::string_view typeName() const override { return "BugLogger"; }

    /// Below the data directory; the full folder path, with a trailing "/", once initialised.
    std::string logFolder = "/Logs/";
    bool init = false;
    /// The current log file, shared by every logger of the process.
    static inline std::string logPath;

    /// Earlier files kept beside the new one.
    static constexpr int kKeptFiles = 5;

    void InitLog();
    void HandleLog(const std::string& logString, const std::string& stackTrace,
                   platform::LogLevel type);
    /// Appends one entry to the current file; false when it could not be written.
    bool WriteToCurrentLog(const std::string& logString, const std::string& stackTrace,
                           platform::LogLevel type);

    /// "12,35: Warning, text = <<...>>, stackTrace = <<...>>" at that game clock.
    static std::string FormatEntry(double gameClock, const std::string& logString,
                                   const std::string& stackTrace, platform::LogLevel type);
    /// "device model: ...; device name: ...; op. system: ...; systemMemorySize: ..."
    static std::string DeviceLine();

    void awake() override { InitLog(); }
    void onEnable() override;
    void onDisable() override;

  private:
    int subscription_ = 0;
    bool subscribed_ = false;
    /// The report of the last failed write, until it comes back through the log.
    static inline std::string failureReport_;

    void pruneOldFiles() const;
    std::string newFileName() const;
};
