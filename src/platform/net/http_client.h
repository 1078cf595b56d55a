#pragma once
// Form-encoded HTTP POSTs that never block the frame: a request is handed to the transfer
// engine, which moves its bytes a little each time poll() runs (once per frame from a timed
// task), and its completion is read from the returned handle.

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

/// Field name and value, sent in this order and percent-encoded.
using FormFields = std::vector<std::pair<std::string, std::string>>;
using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

/// Why a request failed, for callers that tell their failures apart by kind.
enum class HttpFailure {
    None,
    /// The address itself was refused before anything was sent (plain http to another host).
    Address,
    /// No connection: the host is unknown, down or refuses the port.
    Unreachable,
    /// No complete answer within the time allowed.
    TimedOut,
    /// The server answered with a status of 400 or above.
    Status,
    /// The answer was no HTTP, broken off, or larger than kMaxBody.
    BadAnswer,
    /// The encrypted connection could not be made or its certificate is not trusted.
    Certificate,
    Other,
};

/// What became of one request. `done` turns true once, when the transfer ends either way.
struct HttpResult {
    bool done = false;
    /// Empty on success; the transfer engine's message (refused, timed out, bad certificate,
    /// an HTTP status of 400 or above) otherwise.
    std::string error;
    HttpFailure failure = HttpFailure::None;
    long status = 0;
    std::string body;
};

class HttpClient {
  public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// Answers longer than this fail as HttpFailure::BadAnswer.
    static constexpr std::size_t kMaxBody = 64 * 1024;

    /// The one client of the process.
    static HttpClient& shared();

    /// Starts a POST of the form to the address. Plain "http://" is taken only for a loopback
    /// host; everything else must be "https://", whose certificate is checked. A refused
    /// address completes at once with its error.
    std::shared_ptr<const HttpResult> postForm(const std::string& url, const FormFields& form,
                                               const HttpHeaders& headers,
                                               long timeoutSeconds = 20);
    /// Moves every transfer on without waiting; completes the ones that ended.
    void poll();
    /// Transfers still under way.
    int pending() const;

    /// "a=1&b=x%20y": what postForm sends.
    static std::string encodeForm(const FormFields& form);
    /// Empty when the address may be used; otherwise why not.
    static std::string refuseReason(const std::string& url);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
