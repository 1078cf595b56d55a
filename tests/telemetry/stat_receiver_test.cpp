// The statistics receiver as a server: a report with the right key is stored with its fields
// and headers and answered "ok"; every other request is refused with a status that says why
// and stores nothing; a bad configuration stops it before it listens.

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/net/http_client.h"
#include "receiver_process.h"
#include "telemetry/statistics_core.h"

namespace {

namespace fs = std::filesystem;
using receiver_test::Receiver;

// The tests run the real receiver program as a separate process and talk to it over HTTP with
// libcurl, so they see just what a client sees. They then check the reply, the rows in its SQLite
// database and the lines it printed. Keys are made in this process by StatisticsCore from its
// static table and suffix, which SetUp must fill with the same values the receiver reads from its
// configuration file. The last test sends nothing and checks only how the program exits.
struct Answer {
    // Stays 0 when no response arrives, which matches none of the expected codes, so a failed
    // connection shows up as a wrong status.
    long status = 0;
    std::string body;
};

// libcurl may deliver a body in several pieces, so each is appended. The data has no ending zero,
// hence the explicit length, and returning any other count would make libcurl abort the transfer.
std::size_t keep(char* data, std::size_t size, std::size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

/// A blocking request, as any client other than the game might send it.
Answer request(const std::string& url, const std::string& body,
               const std::string& contentType = "application/x-www-form-urlencoded",
               const char* method = "POST") {
    Answer a;
    CURL* curl = curl_easy_init();
    curl_slist* headers = curl_slist_append(nullptr, ("Content-Type: " + contentType).c_str());
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // This changes only the method word; the body is set separately below, so a GET goes out
    // without one.
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method);
    if (std::string(method) == "POST") {
        // The size must be set before the body is handed over, because libcurl uses it to decide
        // how many bytes to copy. Otherwise it would measure the text up to its first zero byte.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
        curl_easy_setopt(curl, CURLOPT_COPYPOSTFIELDS, body.c_str());
    }
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, keep);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &a.body);
    // A receiver that hangs fails the test after ten seconds instead of blocking the run.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 10L);
    curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &a.status);
    // libcurl doesn't copy the header list, so it may be freed only after the request is done.
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return a;
}

class StatReceiverTest : public ::testing::Test {
  protected:
    fs::path dir = fs::temp_directory_path() / ("gc-receiver-" + std::to_string(getpid()));

    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The game's own encoding makes the keys: client and server must agree on it.
        StatisticsCore::dictionary = receiver_test::keyTable();
        // The table above and this suffix match what writeServerFile gives the receiver. If either
        // differed, every well-formed report would be refused with 403.
        StatisticsCore::server.keySuffix = receiver_test::kKeySuffix;
    }
    void TearDown() override { fs::remove_all(dir); }

    /// A well-formed report of that identifier, with `change` replacing or adding fields.
    static platform::FormFields report(const std::string& id, platform::FormFields change = {}) {
        // The key is computed from the identifier before any change is applied, so replacing "key"
        // is enough to make a report whose key doesn't fit. "guns" comes last, which a later case
        // uses to cut it off.
        platform::FormFields form = {{"ID", id},
                                     {"key", StatisticsCore::EncodeID(id)},
                                     {"command", "update"},
                                     {"totalTime", "61.5"},
                                     {"lvlCount", "2"},
                                     {"winrate", "-nan"},
                                     {"accuracy", "75"},
                                     {"totalDamage", "2|0|5|0|0"},
                                     {"guns", "0|0|0|1|0|1"}};
        for (auto& [name, value] : change) {
            bool replaced = false;
            for (auto& field : form) {
                if (field.first == name) {
                    field.second = value;
                    replaced = true;
                }
            }
            // A name not in the form is added at the end instead, which allows fields the receiver
            // doesn't know.
            if (!replaced) form.emplace_back(name, value);
        }
        return form;
    }
};

TEST_F(StatReceiverTest, AReportWithItsKeyIsStoredWithItsFieldsAndHeaders) {
    Receiver receiver(dir);
    // The port stays 0 when the receiver didn't start or never announced it; its output then tells
    // why.
    ASSERT_NE(receiver.port(), 0) << receiver.output();
    const std::string body = platform::HttpClient::encodeForm(report("13017689"));
    const Answer a = request(receiver.url(), body);
    EXPECT_EQ(a.status, 200);
    EXPECT_EQ(a.body, "ok");
    const auto rows = receiver.reports();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("ID"), "13017689");
    EXPECT_EQ(rows[0].at("key"), StatisticsCore::EncodeID("13017689"));
    EXPECT_EQ(rows[0].at("lvlCount"), "2");
    // Kept as the text that was sent, not turned into a number.
    EXPECT_EQ(rows[0].at("winrate"), "-nan");
    EXPECT_EQ(rows[0].at("totalDamage"), "2|0|5|0|0");
    EXPECT_EQ(rows[0].at("guns"), "0|0|0|1|0|1");
    EXPECT_EQ(rows[0].at("remote"), "127.0.0.1");
    bool typeKept = false;
    for (const auto& h : receiver.headers()) {
        // Each header is a row of its own, tied to its report by number. The name is compared in
        // small letters although the request sends "Content-Type".
        typeKept |= h.at("report") == rows[0].at("number") && h.at("name") == "content-type" &&
                    h.at("value") == "application/x-www-form-urlencoded";
    }
    EXPECT_TRUE(typeKept);
    EXPECT_NE(receiver.output().find("report 1 from 127.0.0.1: ID 13017689"), std::string::npos);
    // Waits for the process to end and returns its exit code. The destructor then finds no process
    // left to stop.
    EXPECT_EQ(receiver.stop(), 0) << "stops cleanly on SIGTERM";
}

TEST_F(StatReceiverTest, EveryOtherRequestIsRefusedWithAStatusThatSaysWhy) {
    Receiver receiver(dir);
    ASSERT_NE(receiver.port(), 0) << receiver.output();
    const std::string good = platform::HttpClient::encodeForm(report("4071"));
    // Each case spoils one thing in an otherwise good report, so the status points to that check.
    // The oversized body also has an unknown field, yet 413 is expected and not 400: size has to
    // be judged before the fields. Its 17000 letters alone exceed the limit of 16384 bytes.
    const struct {
        const char* what;
        std::string path;
        std::string body;
        std::string type;
        const char* method;
        long status;
    } cases[] = {
        {"another installation's key", "/process.php",
         platform::HttpClient::encodeForm(
             report("4071", {{"key", StatisticsCore::EncodeID("4072")}})),
         "application/x-www-form-urlencoded", "POST", 403},
        {"a key one character short", "/process.php",
         platform::HttpClient::encodeForm(
             report("4071", {{"key", StatisticsCore::EncodeID("4071").substr(1)}})),
         "application/x-www-form-urlencoded", "POST", 403},
        {"a field missing", "/process.php", good.substr(0, good.find("&guns=")),
         "application/x-www-form-urlencoded", "POST", 400},
        {"a field twice", "/process.php", good + "&guns=1", "application/x-www-form-urlencoded",
         "POST", 400},
        {"an unknown field", "/process.php", good + "&extra=1", "application/x-www-form-urlencoded",
         "POST", 400},
        {"an identifier of letters", "/process.php",
         platform::HttpClient::encodeForm(report("40a1")), "application/x-www-form-urlencoded",
         "POST", 400},
        {"another command", "/process.php",
         platform::HttpClient::encodeForm(report("4071", {{"command", "delete"}})),
         "application/x-www-form-urlencoded", "POST", 400},
        {"a time that is no number", "/process.php",
         platform::HttpClient::encodeForm(report("4071", {{"totalTime", "61s"}})),
         "application/x-www-form-urlencoded", "POST", 400},
        {"a turret list with a gap", "/process.php",
         platform::HttpClient::encodeForm(report("4071", {{"guns", "1||2"}})),
         "application/x-www-form-urlencoded", "POST", 400},
        {"a broken escape", "/process.php", good + "%2", "application/x-www-form-urlencoded",
         "POST", 400},
        {"an empty body", "/process.php", "", "application/x-www-form-urlencoded", "POST", 400},
        {"a body that is no form", "/process.php", good, "application/json", "POST", 415},
        {"a body over 16 KiB", "/process.php", good + "&x=" + std::string(17000, 'a'),
         "application/x-www-form-urlencoded", "POST", 413},
        {"another path", "/other.php", good, "application/x-www-form-urlencoded", "POST", 404},
        {"a GET", "/process.php", "", "application/x-www-form-urlencoded", "GET", 405},
    };
    // All cases go to the same process, so a refusal must also leave it able to answer the next
    // request.
    for (const auto& c : cases) {
        const Answer a = request(receiver.endpoint() + c.path, c.body, c.type, c.method);
        EXPECT_EQ(a.status, c.status) << c.what << ": " << a.body;
        EXPECT_EQ(a.body.rfind("refused: ", 0), 0u) << c.what << ": " << a.body;
    }
    // Read once after the loop, this covers every case: a single stored report would make it fail.
    EXPECT_TRUE(receiver.reports().empty());
    EXPECT_NE(receiver.output().find("refused 403 from 127.0.0.1: the key does not match ID 4071"),
              std::string::npos)
        << receiver.output();
}

TEST_F(StatReceiverTest, ABadConfigurationStopsItBeforeItListens) {
    receiver_test::writeServerFile(dir / "good.json", "");
    // Starts from a valid file and spoils one row, so the complaint can only be about that row.
    // Rows are counted from 0, in the message too.
    nlohmann::json shortTable = nlohmann::json::parse(receiver_test::readFile(dir / "good.json"));
    shortTable["dictionary"][42] = "too short";
    std::ofstream(dir / "short.json") << shortTable.dump();
    std::ofstream(dir / "broken.json") << "{\"keySuffix\": ";
    const std::string good = (dir / "good.json").string();
    // Faults in the file and faults in the arguments are kept apart: the cases about arguments
    // name the good configuration.
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--listen", "127.0.0.1:0", "--db", (dir / "a.db").string(), "--config",
          (dir / "short.json").string()},
         "row 42 is shorter than 100 characters"},
        {{"--listen", "127.0.0.1:0", "--db", (dir / "a.db").string(), "--config",
          (dir / "broken.json").string()},
         "broken.json"},
        {{"--listen", "127.0.0.1:0", "--db", (dir / "a.db").string(), "--config",
          (dir / "absent.json").string()},
         "absent.json: cannot be opened"},
        {{"--listen", "localhost", "--db", (dir / "a.db").string(), "--config", good},
         "--listen takes HOST:PORT"},
        {{"--listen", "127.0.0.1:0", "--config", good}, "--listen, --db and --config are needed"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {GC_STAT_RECEIVER};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // runProgram waits until the program ends, so a case added here must be one that makes it
        // exit; a receiver that began to listen would keep the test waiting.
        EXPECT_EQ(receiver_test::runProgram(args, dir / "out.txt"), 2) << c.says;
        // The output file is emptied at each run, so the text found belongs to this case and not
        // to an earlier one.
        EXPECT_NE(receiver_test::readFile(dir / "out.txt").find(c.says), std::string::npos)
            << receiver_test::readFile(dir / "out.txt");
    }
}

}  // namespace
