/*
 * Runs an HTTP or HTTPS server on libmicrohttpd that gathers a request's body, checks the request
 * step by step and stores the reports that pass. The library calls Handler::onRequest several
 * times for one request: the body collects in a Request kept in the library's per-request state,
 * and the last call hands it to respond(). Connections have their own threads, so respond() may
 * run in several at once, and the store and the print callback must cope with that.
 */
#include "receiver_server.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "report_form.h"

namespace stat_receiver {
namespace {

constexpr std::size_t kMaxBody = 16 * 1024;
constexpr const char* kReportPath = "/process.php";
// One thread each: a flood of connections must not take every thread the machine has.
constexpr unsigned kMaxConnections = 64;

std::string remoteOf(MHD_Connection* connection) {
    const MHD_ConnectionInfo* info =
        MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    // The daemon is bound to an IPv4 address, so another address family is only named "?" and not
    // decoded.
    if (!info || !info->client_addr || info->client_addr->sa_family != AF_INET) return "?";
    const auto* in = reinterpret_cast<const sockaddr_in*>(info->client_addr);
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
    return text;
}

MHD_Result collectHeader(void* cls, MHD_ValueKind, const char* key, const char* value) {
    // A header can come without a value, and building a std::string from a null pointer is
    // undefined. MHD_YES asks for the next header.
    static_cast<Headers*>(cls)->emplace_back(key ? key : "", value ? value : "");
    return MHD_YES;
}

MHD_Result answer(MHD_Connection* connection, unsigned status, const std::string& text) {
    // The library sends the text after this function has returned, when `text` may be gone, so it
    // has to take a copy.
    MHD_Response* response = MHD_create_response_from_buffer(
        text.size(), const_cast<char*>(text.data()), MHD_RESPMEM_MUST_COPY);
    MHD_add_response_header(response, "Content-Type", "text/plain; charset=utf-8");
    const MHD_Result queued = MHD_queue_response(connection, status, response);
    // Gives up only this function's reference; the queued response stays alive until it is sent.
    MHD_destroy_response(response);
    return queued;
}

}  // namespace

/// One request's body as it arrives.
struct ReceiverServer::Request {
    std::string body;
    bool tooLarge = false;
};

struct Handler {
    static MHD_Result onRequest(void* cls, MHD_Connection* connection, const char* url,
                                const char* method, const char*, const char* upload,
                                std::size_t* uploadSize, void** state) {
        auto& server = *static_cast<ReceiverServer*>(cls);
        auto* request = static_cast<ReceiverServer::Request*>(*state);
        // The first call for a request brings the headers alone. Returning MHD_YES without
        // queueing an answer lets the body follow.
        if (!request) {
            *state = new ReceiverServer::Request;
            return MHD_YES;
        }
        if (*uploadSize > 0) {
            // A body over the limit is still read to its end, but the piece that would cross it is
            // dropped. With 16000 bytes held, 500 more make 16500, over 16384, so the flag is set;
            // a body of exactly 16384 bytes passes.
            if (request->body.size() + *uploadSize > kMaxBody) {
                request->tooLarge = true;
            } else {
                request->body.append(upload, *uploadSize);
            }
            *uploadSize = 0;
            return MHD_YES;
        }
        // A later call with no upload data means that the body is complete.
        return static_cast<MHD_Result>(server.respond(connection, url, method, *request));
    }

    static void onCompleted(void*, MHD_Connection*, void** state, MHD_RequestTerminationCode) {
        // The library calls this however the request ended, also when the client broke off, so the
        // Request is freed here and not in onRequest.
        delete static_cast<ReceiverServer::Request*>(*state);
        *state = nullptr;
    }
};

ReceiverServer::ReceiverServer(ServerOptions options, KeyTable table, ReportStore& store,
                               Print print)
    : options_(std::move(options)),
      table_(std::move(table)),
      store_(store),
      print_(std::move(print)) {}

ReceiverServer::~ReceiverServer() {
    // The connection threads use the members, so they must have ended before the members are
    // destroyed.
    stop();
}

bool ReceiverServer::start(std::string& error) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(options_.port);
    if (inet_pton(AF_INET, options_.host.c_str(), &address.sin_addr) != 1) {
        error = "\"" + options_.host + "\" is not an IPv4 address";
        return false;
    }
    unsigned flags =
        MHD_USE_THREAD_PER_CONNECTION | MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_ERROR_LOG;
    // The daemon is given this list with or without TLS, hence the end mark in either case. The
    // key and certificate pointers lead into options_, which has to stay unchanged while the
    // daemon runs.
    std::vector<MHD_OptionItem> tls;
    if (!options_.tlsCert.empty() && !options_.tlsKey.empty()) {
        flags |= MHD_USE_TLS;
        tls.push_back({MHD_OPTION_HTTPS_MEM_KEY, 0, const_cast<char*>(options_.tlsKey.c_str())});
        tls.push_back({MHD_OPTION_HTTPS_MEM_CERT, 0, const_cast<char*>(options_.tlsCert.c_str())});
    }
    tls.push_back({MHD_OPTION_END, 0, nullptr});
    // A thread per connection: a delayed answer holds up only its own request.
    daemon_ = MHD_start_daemon(flags, options_.port, nullptr, nullptr, &Handler::onRequest, this,
                               MHD_OPTION_SOCK_ADDR, &address, MHD_OPTION_NOTIFY_COMPLETED,
                               &Handler::onCompleted, nullptr, MHD_OPTION_CONNECTION_TIMEOUT, 30u,
                               MHD_OPTION_CONNECTION_LIMIT, kMaxConnections, MHD_OPTION_ARRAY,
                               tls.data(), MHD_OPTION_END);
    if (!daemon_) {
        error = "cannot listen on " + options_.host + ":" + std::to_string(options_.port) + ": " +
                std::strerror(errno);
        return false;
    }
    // When port 0 was asked for, only the daemon knows which port it got.
    const MHD_DaemonInfo* info = MHD_get_daemon_info(daemon_, MHD_DAEMON_INFO_BIND_PORT);
    port_ = info ? info->port : options_.port;
    return true;
}

void ReceiverServer::stop() {
    // Set before MHD_stop_daemon, which waits for the connection threads: one that is sitting out
    // its delay sees the flag within a 10 ms step. A second call, as from the destructor, finds no
    // daemon and does nothing.
    stopping_ = true;
    if (daemon_) MHD_stop_daemon(daemon_);
    daemon_ = nullptr;
}

int ReceiverServer::respond(MHD_Connection* connection, const char* url, const char* method,
                            const Request& request) {
    const std::string remote = remoteOf(connection);
    // Every answer waits the delay, in short steps so that stopping is not held up.
    auto reply = [&](unsigned status, const std::string& text) {
        // The wait is rounded up to whole steps: a delay of 25 takes three, about 30 ms.
        for (int waited = 0; waited < options_.delayMs && !stopping_; waited += 10) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return answer(connection, status, text);
    };
    auto refuse = [&](unsigned status, const std::string& why) {
        print_("refused " + std::to_string(status) + " from " + remote + ": " + why);
        return reply(status, "refused: " + why + "\n");
    };
    if (std::strcmp(url, kReportPath) != 0) return refuse(MHD_HTTP_NOT_FOUND, "no such path");
    if (std::strcmp(method, "POST") != 0) {
        return refuse(MHD_HTTP_METHOD_NOT_ALLOWED, "reports are POSTed");
    }
    if (request.tooLarge) return refuse(MHD_HTTP_CONTENT_TOO_LARGE, "the body is over 16 KiB");
    const char* type =
        MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_TYPE);
    // 33 is the length of the media type, so a parameter such as "; charset=utf-8" may follow it.
    if (!type || std::strncmp(type, "application/x-www-form-urlencoded", 33) != 0) {
        return refuse(MHD_HTTP_UNSUPPORTED_MEDIA_TYPE, "the body is not a form");
    }
    const ParsedReport parsed = parseReport(request.body);
    if (!parsed.error.empty()) return refuse(MHD_HTTP_BAD_REQUEST, parsed.error);
    const Report& report = parsed.report;
    // parseReport has made sure that the ID is one or more digits, so keyFor returns two
    // characters for each of them and an empty key cannot match.
    if (report["key"] != keyFor(table_, report["ID"])) {
        return refuse(MHD_HTTP_FORBIDDEN, "the key does not match ID " + report["ID"]);
    }
    Headers headers;
    MHD_get_connection_values(connection, MHD_HEADER_KIND, collectHeader, &headers);
    std::int64_t id = 0;
    // A database exception is turned into an answer here, as it must not travel up through the
    // library's C code.
    try {
        id = store_.add(report, headers, remote);
    } catch (const std::exception& e) {
        return refuse(MHD_HTTP_INTERNAL_SERVER_ERROR, std::string("not stored: ") + e.what());
    }
    print_("report " + std::to_string(id) + " from " + remote + ": ID " + report["ID"] +
           ", lvlCount " + report["lvlCount"] + ", accuracy " + report["accuracy"] + ", guns " +
           report["guns"]);
    return reply(MHD_HTTP_OK, "ok");
}

}  // namespace stat_receiver
