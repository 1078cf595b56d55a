#pragma once
// The statistics receiver run as its own process for a test: a "statistics.json" made for it,
// the port it picked, the reports its database holds and the lines it printed.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace receiver_test {

namespace fs = std::filesystem;

inline constexpr const char* kKeySuffix = "417";

/// 100 rows of 100 characters where row and column count apart ('A' + (3r + c) % 26 would
/// not tell a swapped row and column from the right ones, this does).
inline std::vector<std::string> keyTable() {
    static const std::string alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::vector<std::string> rows(100, std::string(100, ' '));
    for (std::size_t r = 0; r < 100; ++r) {
        for (std::size_t c = 0; c < 100; ++c) rows[r][c] = alphabet[(r * 7 + c * 3) % 62];
    }
    return rows;
}

/// The game's and the receiver's shared file; an empty endpoint leaves it out.
inline void writeServerFile(const fs::path& file, const std::string& endpoint) {
    nlohmann::json j;
    if (!endpoint.empty()) j["endpoint"] = endpoint;
    j["keySuffix"] = kKeySuffix;
    j["dictionary"] = keyTable();
    std::ofstream(file) << j.dump();
}

using Row = std::map<std::string, std::string>;

/// Every row of the table, oldest first, each column as text ("" for NULL).
inline std::vector<Row> readTable(const fs::path& db, const std::string& table) {
    std::vector<Row> rows;
    sqlite3* handle = nullptr;
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(handle);
        return rows;
    }
    sqlite3_busy_timeout(handle, 5000);
    sqlite3_stmt* s = nullptr;
    const std::string sql = "SELECT * FROM " + table + " ORDER BY rowid";
    if (sqlite3_prepare_v2(handle, sql.c_str(), -1, &s, nullptr) == SQLITE_OK) {
        while (sqlite3_step(s) == SQLITE_ROW) {
            Row row;
            for (int i = 0; i < sqlite3_column_count(s); ++i) {
                const auto* text = sqlite3_column_text(s, i);
                row[sqlite3_column_name(s, i)] = text ? reinterpret_cast<const char*>(text) : "";
            }
            rows.push_back(std::move(row));
        }
    }
    sqlite3_finalize(s);
    sqlite3_close(handle);
    return rows;
}

inline std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

/// Starts a program with its output and errors in a file; its process id, 0 when it could not.
inline pid_t spawn(const std::vector<std::string>& args, const fs::path& output) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) != 0) pid = 0;
    posix_spawn_file_actions_destroy(&files);
    return pid;
}

/// Its exit code once it has ended, or -1.
inline int waitFor(pid_t pid) {
    int status = 0;
    if (pid == 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// Runs a program to its end with its output in a file; its exit code or -1.
inline int runProgram(const std::vector<std::string>& args, const fs::path& output) {
    return waitFor(spawn(args, output));
}

/// One receiver on a free loopback port with its own database in `dir`, stopped at the end;
/// with `https`, behind a certificate of its own that nobody vouches for.
class Receiver {
  public:
    explicit Receiver(const fs::path& dir, int delayMs = 0, bool https = false)
        : db_(dir / "reports.db"), out_(dir / "receiver.out"), https_(https) {
        writeServerFile(dir / "receiver.json", "");
        std::vector<std::string> args = {GC_STAT_RECEIVER,
                                         "--listen",
                                         "127.0.0.1:0",
                                         "--db",
                                         db_.string(),
                                         "--config",
                                         (dir / "receiver.json").string(),
                                         "--delay-ms",
                                         std::to_string(delayMs)};
        if (https) {
            const fs::path cert = dir / "cert.pem", key = dir / "key.pem";
            runProgram({"/usr/bin/openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                        "ec_paramgen_curve:prime256v1", "-nodes", "-days", "1", "-subj",
                        "/CN=127.0.0.1", "-keyout", key.string(), "-out", cert.string()},
                       dir / "openssl.out");
            args.insert(args.end(), {"--tls-cert", cert.string(), "--tls-key", key.string()});
        }
        pid_ = spawn(args, out_);
        // The first line names the port it took.
        for (int i = 0; i < 1000 && pid_ && port_ == 0; ++i) {
            const std::string text = readFile(out_);
            const auto at = text.find("listening on 127.0.0.1:");
            if (at != std::string::npos && text.find('\n', at) != std::string::npos) {
                port_ = std::stoi(text.substr(at + 23));
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
    }
    ~Receiver() { stop(); }
    Receiver(const Receiver&) = delete;
    Receiver& operator=(const Receiver&) = delete;

    int port() const { return port_; }
    std::string endpoint() const {
        return (https_ ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(port_);
    }
    std::string url() const { return endpoint() + "/process.php"; }
    std::vector<Row> reports() const { return readTable(db_, "reports"); }
    std::vector<Row> headers() const { return readTable(db_, "headers"); }
    /// What it has printed so far.
    std::string output() const { return readFile(out_); }
    /// Stops it as a terminal's Ctrl+C would; its exit code.
    int stop() {
        if (!pid_) return exit_;
        kill(pid_, SIGTERM);
        exit_ = waitFor(pid_);
        pid_ = 0;
        return exit_;
    }

  private:
    fs::path db_;
    fs::path out_;
    bool https_ = false;
    pid_t pid_ = 0;
    int port_ = 0;
    int exit_ = -1;
};

}  // namespace receiver_test
