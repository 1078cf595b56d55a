#pragma once
// The HTTP side of the receiver: POST /process.php with a form-encoded report. An accepted
// report is stored and answered "ok" (200); anything else gets a status that says why: 400 a
// malformed body, 403 a key that does not match the identifier, 404 another path, 405 another
// method, 413 a body over 16 KiB, 415 a body that is not a form, 500 a database failure.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "key_table.h"
#include "report_store.h"

struct MHD_Daemon;
struct MHD_Connection;

namespace stat_receiver {

struct ServerOptions {
    /// IPv4 address and port; port 0 takes a free one.
    std::string host = "127.0.0.1";
    std::uint16_t port = 0;
    /// Milliseconds every answer waits (a slow server); a report is stored before it.
    int delayMs = 0;
    /// PEM texts of a certificate and its key: with both, the server speaks https.
    std::string tlsCert;
    std::string tlsKey;
};

class ReceiverServer {
  public:
    /// One line for each request: what was accepted or refused, and why.
    using Print = std::function<void(const std::string&)>;

    ReceiverServer(ServerOptions options, KeyTable table, ReportStore& store, Print print);
    ~ReceiverServer();
    ReceiverServer(const ReceiverServer&) = delete;
    ReceiverServer& operator=(const ReceiverServer&) = delete;

    /// Starts listening; false, with the reason in `error`, when the address cannot be had.
    bool start(std::string& error);
    /// The port listened on (the one picked for port 0).
    std::uint16_t port() const { return port_; }
    /// Answers delayed requests at once and stops.
    void stop();

    struct Request;

  private:
    friend struct Handler;
    /// The answer to a request whose body has all arrived (an MHD_Result).
    int respond(MHD_Connection* connection, const char* url, const char* method,
                const Request& request);
    ServerOptions options_;
    KeyTable table_;
    ReportStore& store_;
    Print print_;
    MHD_Daemon* daemon_ = nullptr;
    std::uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
};

}  // namespace stat_receiver
