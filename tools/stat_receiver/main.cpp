// stat_receiver: the statistics server for development and tests.
//
//   stat_receiver --listen 127.0.0.1:PORT --db FILE --config statistics.json [--delay-ms MS]
//                 [--tls-cert CERT.pem --tls-key KEY.pem]
//
// Takes the game's reports on POST /process.php, checks each key with the key suffix and the
// substitution table of the same "statistics.json" the game reads, and keeps every accepted
// report in the SQLite database FILE. Port 0 takes a free port; the first line printed names
// the address listened on, then one line per request. Stops on SIGINT or SIGTERM.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "key_table.h"
#include "receiver_server.h"
#include "report_store.h"

namespace {

constexpr const char* kUsage =
    "usage: stat_receiver --listen HOST:PORT --db FILE --config statistics.json "
    "[--delay-ms MS] [--tls-cert CERT.pem --tls-key KEY.pem]\n";

struct Options {
    std::string listen;
    std::string db;
    std::string config;
    int delayMs = 0;
    std::string tlsCert;
    std::string tlsKey;
};

// Options come as pairs of name and value, without the program's name in front. A repeated option
// keeps its last value. Checks that span several options wait until the loop is done, so their
// order on the command line does not matter.
std::optional<Options> parse(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // This comes before the name is looked at, so a lone last word is reported as lacking a
        // value even when it is no known option.
        if (i + 1 >= args.size()) {
            error = a + " needs a value";
            return std::nullopt;
        }
        const std::string& v = args[++i];
        if (a == "--listen") {
            o.listen = v;
        } else if (a == "--db") {
            o.db = v;
        } else if (a == "--config") {
            o.config = v;
        } else if (a == "--tls-cert") {
            o.tlsCert = v;
        } else if (a == "--tls-key") {
            o.tlsKey = v;
        } else if (a == "--delay-ms") {
            char* end = nullptr;
            const long ms = std::strtol(v.c_str(), &end, 10);
            // strtol leaves `end` at the first character it did not take, so "50x" fails on *end.
            // An empty text would pass as 0 and needs its own test. A number too big for a long
            // comes back as the largest or smallest long and fails the range test.
            if (v.empty() || *end || ms < 0 || ms > 600000) {
                error = "--delay-ms takes 0 to 600000";
                return std::nullopt;
            }
            o.delayMs = static_cast<int>(ms);
        } else {
            error = "unknown option " + a;
            return std::nullopt;
        }
    }
    // An option given with an empty value counts as not given.
    if (o.listen.empty() || o.db.empty() || o.config.empty()) {
        error = "--listen, --db and --config are needed";
        return std::nullopt;
    }
    if (o.tlsCert.empty() != o.tlsKey.empty()) {
        error = "--tls-cert and --tls-key go together";
        return std::nullopt;
    }
    return o;
}

/// The whole file, or none when it cannot be read.
std::optional<std::string> readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool splitAddress(const std::string& listen, stat_receiver::ServerOptions& out) {
    // The last colon divides the text: "HOST:8080" gives "HOST" and 8080. `out` is written only
    // once both parts pass; whether the host is an IPv4 address is left to ReceiverServer::start.
    const std::size_t colon = listen.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    char* end = nullptr;
    const std::string port = listen.substr(colon + 1);
    const long number = std::strtol(port.c_str(), &end, 10);
    if (port.empty() || *end || number < 0 || number > 65535) return false;
    out.host = listen.substr(0, colon);
    out.port = static_cast<std::uint16_t>(number);
    return true;
}

}  // namespace

// Exit code 2 stands for bad options, an unreadable TLS file or an unusable key table, 1 for a
// server that cannot start or an exception such as a database that does not open, and 0 for a stop
// by signal.
int main(int argc, char** argv) {
    std::string error;
    const auto options = parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "stat_receiver: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    stat_receiver::ServerOptions server;
    server.delayMs = options->delayMs;
    if (!splitAddress(options->listen, server)) {
        std::fprintf(stderr, "stat_receiver: --listen takes HOST:PORT, not \"%s\"\n",
                     options->listen.c_str());
        return 2;
    }
    // Pairs each path option with the server field that takes the file's text. A path not given
    // leaves its field empty, which start() takes as plain HTTP.
    for (const auto& [path, out] : {std::pair{&options->tlsCert, &server.tlsCert},
                                    std::pair{&options->tlsKey, &server.tlsKey}}) {
        if (path->empty()) continue;
        const auto text = readText(*path);
        if (!text) {
            std::fprintf(stderr, "stat_receiver: %s: cannot be read\n", path->c_str());
            return 2;
        }
        *out = *text;
    }
    // `error` is still empty here, as loadKeyTable needs, because parse fills it only when it
    // fails.
    auto table = stat_receiver::loadKeyTable(options->config, error);
    if (!table) {
        std::fprintf(stderr, "stat_receiver: %s\n", error.c_str());
        return 2;
    }

    // The signals are taken by sigwait below; the server's threads inherit the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // This has to precede receiver.start(), which creates the threads: a thread with SIGTERM
    // unblocked could receive it, and the default action would end the process before stop() runs.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Writing to a connection the client has closed raises SIGPIPE, which by default ends the
    // process.
    std::signal(SIGPIPE, SIG_IGN);

    try {
        // The store and the mutex are declared before the receiver and so destroyed after it: the
        // connection threads use both until the receiver has stopped.
        stat_receiver::ReportStore store(options->db);
        std::mutex printing;
        stat_receiver::ReceiverServer receiver(server, std::move(*table), store,
                                               [&printing](const std::string& line) {
                                                   std::lock_guard lock(printing);
                                                   std::printf("%s\n", line.c_str());
                                                   // Output to a pipe or file is buffered in blocks, so
                                                   // without the flush a program reading the lines
                                                   // would get them late.
                                                   std::fflush(stdout);
                                               });
        if (!receiver.start(error)) {
            std::fprintf(stderr, "stat_receiver: %s\n", error.c_str());
            return 1;
        }
        std::printf("listening on %s:%u%s, reports go to %s\n", server.host.c_str(),
                    static_cast<unsigned>(receiver.port()),
                    server.tlsCert.empty() ? "" : " (https)", options->db.c_str());
        std::fflush(stdout);
        int signal = 0;
        sigwait(&stopSignals, &signal);
        receiver.stop();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "stat_receiver: %s\n", e.what());
        return 1;
    }
    return 0;
}
