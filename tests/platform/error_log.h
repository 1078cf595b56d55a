/*
 * Gathers error-level log messages into a public list, from construction to destruction, through
 * one log subscription.
 */
#pragma once
// Collects the error messages logged while it lives.

#include <string>
#include <vector>

#include "platform/log.h"

namespace platform::testing {

class ErrorLog {
  public:
    ErrorLog() {
        id_ = Log::subscribe([this](const LogEntry& e) {
            if (e.level == LogLevel::Error) errors.push_back(e.message);
        });
    }
    ~ErrorLog() { Log::unsubscribe(id_); }
    // The subscribed callback holds this object's address, and a copy would unsubscribe the same
    // id a second time.
    ErrorLog(const ErrorLog&) = delete;
    ErrorLog& operator=(const ErrorLog&) = delete;
    std::vector<std::string> errors;

  private:
    int id_ = 0;
};

}  // namespace platform::testing
