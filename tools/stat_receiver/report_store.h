#pragma once
// The accepted reports in an SQLite database: one row of "reports" per report, its fields in
// columns of the same names as sent, and every request header in "headers".

#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "report_form.h"

struct sqlite3;

namespace stat_receiver {

using Headers = std::vector<std::pair<std::string, std::string>>;

class ReportStore {
  public:
    /// Opens or creates the database; throws std::runtime_error with SQLite's message.
    explicit ReportStore(const std::string& path);
    ~ReportStore();
    ReportStore(const ReportStore&) = delete;
    ReportStore& operator=(const ReportStore&) = delete;

    /// Stores the report with its headers (names in lower case) in one transaction and returns
    /// its row number; throws std::runtime_error when the database refuses it. Safe to call
    /// from several connections' threads.
    std::int64_t add(const Report& report, const Headers& headers, const std::string& remote);

  private:
    void exec(const char* sql);
    sqlite3* db_ = nullptr;
    std::mutex mutex_;
};

}  // namespace stat_receiver
