/*
 * Keeps reports in an SQLite database: one row in `reports` for each, and a row in `headers` for
 * each of its HTTP headers, tied to it by the report's number. Opening creates the tables only
 * where they do not exist, so an existing file keeps its rows. add() writes a report and its
 * headers in one transaction under a lock, because its callers share one connection. A failed
 * open, prepare or step is thrown as std::runtime_error with SQLite's message.
 */
#include "report_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <stdexcept>

namespace stat_receiver {
namespace {

constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS reports (
  number INTEGER PRIMARY KEY,
  received TEXT NOT NULL,
  remote TEXT NOT NULL,
  "ID" TEXT NOT NULL,
  "key" TEXT NOT NULL,
  "command" TEXT NOT NULL,
  "totalTime" TEXT NOT NULL,
  "lvlCount" INTEGER NOT NULL,
  "winrate" TEXT NOT NULL,
  "accuracy" TEXT NOT NULL,
  "totalDamage" TEXT NOT NULL,
  "guns" TEXT NOT NULL,
  user_agent TEXT,
  accept TEXT
);
CREATE TABLE IF NOT EXISTS headers (
  report INTEGER NOT NULL REFERENCES reports(number),
  name TEXT NOT NULL,
  value TEXT NOT NULL
);
)";

/// Finalises the statement however the scope is left.
struct Statement {
    sqlite3_stmt* s = nullptr;
    // Finalising a null statement does nothing, so this also holds when the prepare failed.
    ~Statement() { sqlite3_finalize(s); }
};

std::string utcNow() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}

std::string lower(std::string s) {
    // std::tolower is undefined for negative values, which a plain char may have, hence the
    // unsigned char.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

ReportStore::ReportStore(const std::string& path) {
    if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails. It holds the message, which
        // is copied before the close, and it still has to be closed.
        const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw std::runtime_error(path + ": " + why);
    }
    // Readers (the tests, a developer's sqlite3) look in while reports arrive.
    sqlite3_busy_timeout(db_, 5000);
    try {
        exec(kSchema);
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the handle is
        // closed here.
        sqlite3_close(db_);
        throw;
    }
}

ReportStore::~ReportStore() {
    sqlite3_close(db_);
}

void ReportStore::exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string why = message ? message : sqlite3_errmsg(db_);
        sqlite3_free(message);
        throw std::runtime_error(why);
    }
}

std::int64_t ReportStore::add(const Report& report, const Headers& headers,
                              const std::string& remote) {
    // Held to the end of the call: the transaction and the last row number belong to the
    // connection, so another thread's report would otherwise get mixed into this one.
    std::lock_guard lock(mutex_);
    auto header = [&](const char* name) -> const std::string* {
        for (const auto& [n, v] : headers) {
            // `name` has to be passed in lower case. The first header that matches wins, and a
            // missing one becomes NULL in its column.
            if (lower(n) == name) return &v;
        }
        return nullptr;
    };
    auto fail = [&] { return std::runtime_error(sqlite3_errmsg(db_)); };
    auto bindText = [](sqlite3_stmt* s, int at, const std::string* text) {
        if (text) {
            sqlite3_bind_text(s, at, text->c_str(), static_cast<int>(text->size()),
                              SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_null(s, at);
        }
    };
    // Stands outside the try, since a BEGIN that failed leaves nothing to roll back.
    exec("BEGIN");
    try {
        Statement row;
        if (sqlite3_prepare_v2(db_,
                               "INSERT INTO reports (received, remote, \"ID\", \"key\", "
                               "\"command\", \"totalTime\", \"lvlCount\", \"winrate\", "
                               "\"accuracy\", \"totalDamage\", \"guns\", user_agent, accept) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                               -1, &row.s, nullptr) != SQLITE_OK) {
            throw fail();
        }
        const std::string received = utcNow();
        bindText(row.s, 1, &received);
        bindText(row.s, 2, &remote);
        for (std::size_t i = 0; i < kReportFields.size(); ++i) {
            // Parameters 1 and 2 are the time and the address, so "ID" at index 0 goes to 3 and
            // "guns" at index 8 to 11. The columns named in the INSERT must keep the order of
            // kReportFields.
            const int at = 3 + static_cast<int>(i);
            if (kReportFields[i] == "lvlCount") {
                // std::stoll throws on text that is no number or does not fit; parseReport has
                // refused both.
                sqlite3_bind_int64(row.s, at, std::stoll(report.values[i]));
            } else {
                bindText(row.s, at, &report.values[i]);
            }
        }
        bindText(row.s, 12, header("user-agent"));
        bindText(row.s, 13, header("accept"));
        if (sqlite3_step(row.s) != SQLITE_DONE) throw fail();
        // `number` is an INTEGER PRIMARY KEY and so the same as the rowid. It is read before the
        // header rows go in, as each of them changes the last rowid.
        const std::int64_t id = sqlite3_last_insert_rowid(db_);

        Statement each;
        if (sqlite3_prepare_v2(db_, "INSERT INTO headers (report, name, value) VALUES (?, ?, ?)",
                               -1, &each.s, nullptr) != SQLITE_OK) {
            throw fail();
        }
        for (const auto& [name, value] : headers) {
            const std::string low = lower(name);
            // A statement that has been stepped must be reset before it takes new values; on the
            // first round this changes nothing.
            sqlite3_reset(each.s);
            sqlite3_bind_int64(each.s, 1, id);
            bindText(each.s, 2, &low);
            bindText(each.s, 3, &value);
            if (sqlite3_step(each.s) != SQLITE_DONE) throw fail();
        }
        exec("COMMIT");
        return id;
    } catch (...) {
        // Both statements are finalised by now, as leaving the try block destroyed them. The
        // rollback keeps a report from staying without its headers, and the exception goes on to
        // respond(), which answers 500.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

}  // namespace stat_receiver
