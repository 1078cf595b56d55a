/*
 * Runs form POSTs as libcurl easy handles on one multi handle, so several can be under way while
 * the caller goes on. postForm vets the address, configures a handle and queues it; poll moves the
 * bytes and turns each finished transfer into a completed result. The result is shared between the
 * caller and the transfer, so a caller may drop its copy early. Nothing here locks, so postForm,
 * poll and reads of a result belong on one thread.
 */
#include "platform/net/http_client.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace platform {
namespace {

// The two raw handles are freed by poll on completion or by the client's destructor, not by this
// struct. It may move within the vector, since libcurl holds pointers to the result and the header
// list, not to the struct itself.
struct Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string postData;
    std::shared_ptr<HttpResult> result;
};

// libcurl calls this once per chunk. With 65000 bytes stored, a chunk of 1000 would pass the 65536
// limit, so none of it is kept. Returning fewer bytes than were offered makes libcurl abort with
// CURLE_WRITE_ERROR, and the failure set beforehand lets poll tell the cause.
std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& result = *static_cast<HttpResult*>(user);
    // A server that never stops talking must not fill the memory: the transfer fails instead.
    if (result.body.size() + size * count > HttpClient::kMaxBody) {
        result.failure = HttpFailure::BadAnswer;
        return 0;
    }
    result.body.append(data, size * count);
    return size * count;
}

HttpFailure failureOf(CURLcode code) {
    switch (code) {
        case CURLE_OK:
            return HttpFailure::None;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
            return HttpFailure::Unreachable;
        case CURLE_OPERATION_TIMEDOUT:
            return HttpFailure::TimedOut;
        case CURLE_HTTP_RETURNED_ERROR:
            return HttpFailure::Status;
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_UNSUPPORTED_PROTOCOL:  // an answer of bare bytes reads as HTTP/0.9
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE:
        case CURLE_RECV_ERROR:
        case CURLE_WRITE_ERROR:
        case CURLE_BAD_CONTENT_ENCODING:
            return HttpFailure::BadAnswer;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CACERT_BADFILE:
            return HttpFailure::Certificate;
        default:
            return HttpFailure::Other;
    }
}

std::string lower(std::string s) {
    // The unsigned cast matters: std::tolower is undefined for negative char values.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

/// The host of "scheme://host[:port][/path]", without brackets for IPv6; empty when the
/// address names a user, which readers of addresses disagree on how to split.
std::string hostOf(const std::string& rest) {
    const std::string authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.find('@') != std::string::npos) return {};
    if (!authority.empty() && authority.front() == '[') {
        // For "[::1]:8080" the bracket is at 4, so three characters from 1 give "::1".
        return lower(authority.substr(1, authority.find(']') - 1));
    }
    return lower(authority.substr(0, authority.find(':')));
}

bool isLoopback(const std::string& host) {
    if (host == "localhost" || host == "::1") return true;
    in_addr address{};
    return inet_pton(AF_INET, host.c_str(), &address) == 1 && (ntohl(address.s_addr) >> 24) == 127;
}

}  // namespace

struct HttpClient::Impl {
    CURLM* multi = nullptr;
    std::vector<Transfer> transfers;
};

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    impl_->multi = curl_multi_init();
}

HttpClient::~HttpClient() {
    // Each easy handle leaves the multi handle before it is freed, and the multi handle goes last.
    // Results of transfers cut off here keep `done` false.
    for (Transfer& t : impl_->transfers) {
        curl_multi_remove_handle(impl_->multi, t.easy);
        curl_easy_cleanup(t.easy);
        curl_slist_free_all(t.headers);
    }
    curl_multi_cleanup(impl_->multi);
}

HttpClient& HttpClient::shared() {
    static HttpClient client;
    return client;
}

std::string HttpClient::encodeForm(const FormFields& form) {
    std::string out;
    for (const auto& [name, value] : form) {
        // The '=' is written for every field, so `out` is non-empty after the first one even if
        // its name is empty: ("", "1"), ("b", "2") gives "=1&b=2".
        if (!out.empty()) out += '&';
        char* n = curl_easy_escape(nullptr, name.c_str(), static_cast<int>(name.size()));
        char* v = curl_easy_escape(nullptr, value.c_str(), static_cast<int>(value.size()));
        out += n ? n : "";
        out += '=';
        out += v ? v : "";
        curl_free(n);
        curl_free(v);
    }
    return out;
}

std::string HttpClient::refuseReason(const std::string& url) {
    const std::string low = lower(url);
    if (low.rfind("https://", 0) == 0) {
        return hostOf(url.substr(8)).empty() ? "no host in \"" + url + "\"" : "";
    }
    if (low.rfind("http://", 0) == 0) {
        const std::string host = hostOf(url.substr(7));
        if (host.empty()) return "no host in \"" + url + "\"";
        if (isLoopback(host)) return "";
        return "plain http is only for this machine; use https for \"" + url + "\"";
    }
    return "not an http(s) address: \"" + url + "\"";
}

std::shared_ptr<const HttpResult> HttpClient::postForm(const std::string& url,
                                                       const FormFields& form,
                                                       const HttpHeaders& headers,
                                                       long timeoutSeconds) {
    auto result = std::make_shared<HttpResult>();
    // A refused address gets a finished result and no transfer, so callers handle it like any
    // other failure.
    if (std::string why = refuseReason(url); !why.empty()) {
        result->done = true;
        result->error = why;
        result->failure = HttpFailure::Address;
        return result;
    }
    Transfer t;
    t.easy = curl_easy_init();
    t.result = result;
    t.postData = encodeForm(form);
    for (const auto& [name, value] : headers) {
        t.headers = curl_slist_append(t.headers, (name + ": " + value).c_str());
    }
    curl_easy_setopt(t.easy, CURLOPT_URL, url.c_str());
    // Redirects are not switched on, so a 302 is not followed; it ends as a success with status
    // 302.
    curl_easy_setopt(t.easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // The defaults, said aloud: https checks the certificate and that it names the host.
    curl_easy_setopt(t.easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(t.easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // The size has to be set before COPYPOSTFIELDS, which uses it to know how much to copy.
    curl_easy_setopt(t.easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(t.postData.size()));
    curl_easy_setopt(t.easy, CURLOPT_COPYPOSTFIELDS, t.postData.c_str());
    // libcurl does not copy this list, so it must live until the transfer has ended.
    curl_easy_setopt(t.easy, CURLOPT_HTTPHEADER, t.headers);
    curl_easy_setopt(t.easy, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(t.easy, CURLOPT_WRITEDATA, result.get());
    curl_easy_setopt(t.easy, CURLOPT_TIMEOUT, timeoutSeconds);
    // Connecting gets at most 10 seconds of the total: 20 allows 10, while 5 allows 5.
    curl_easy_setopt(t.easy, CURLOPT_CONNECTTIMEOUT, std::min(timeoutSeconds, 10L));
    curl_easy_setopt(t.easy, CURLOPT_NOSIGNAL, 1L);
    // Turns a status of 400 or above into CURLE_HTTP_RETURNED_ERROR, which failureOf maps to
    // Status.
    curl_easy_setopt(t.easy, CURLOPT_FAILONERROR, 1L);
    curl_multi_add_handle(impl_->multi, t.easy);
    // The transfer must be listed before poll runs, since poll may already find it finished and
    // looks it up here.
    impl_->transfers.push_back(std::move(t));
    poll();
    return result;
}

void HttpClient::poll() {
    int running = 0;
    curl_multi_perform(impl_->multi, &running);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(impl_->multi, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        for (auto it = impl_->transfers.begin(); it != impl_->transfers.end(); ++it) {
            if (it->easy != msg->easy_handle) continue;
            HttpResult& r = *it->result;
            curl_easy_getinfo(it->easy, CURLINFO_RESPONSE_CODE, &r.status);
            if (msg->data.result != CURLE_OK) {
                // Only appendBody sets BadAnswer before this point, so it marks an answer over the
                // limit rather than another write error.
                const bool tooLong = r.failure == HttpFailure::BadAnswer;
                r.error = tooLong ? "the answer is longer than " + std::to_string(kMaxBody / 1024) +
                                        " KiB"
                                  : curl_easy_strerror(msg->data.result);
                if (!tooLong) r.failure = failureOf(msg->data.result);
                if (r.failure == HttpFailure::Status) r.error += " " + std::to_string(r.status);
            }
            r.done = true;
            // The message belongs to libcurl and is invalid once its handle is removed, so its
            // result code is read above.
            curl_multi_remove_handle(impl_->multi, it->easy);
            curl_easy_cleanup(it->easy);
            curl_slist_free_all(it->headers);
            // Erasing invalidates the iterator and may free the result that `r` refers to, hence
            // the break at once.
            impl_->transfers.erase(it);
            break;
        }
    }
}

// A transfer counts until poll has collected its completion, even if its bytes have all arrived.
int HttpClient::pending() const {
    return static_cast<int>(impl_->transfers.size());
}

}  // namespace platform
