// Gameplay statistics: the counters other code adds to, the report's figures and form, the
// identifier's key, the statistics file (first start, reuse, a damaged file kept aside), one
// carrier per process, the report posted to the receiver on this machine with the frames going
// on meanwhile, its failures logged once per kind, and the settings' switch that stops it.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "../platform/engine_fixture.h"
#include "core/common_state.h"
#include "core/services/game_statistics.h"
#include "core/services/service.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/net/http_client.h"
#include "receiver_process.h"
#include "telemetry/statistics_core.h"
#include "telemetry/statistics_stuff.h"

namespace {

namespace fs = std::filesystem;

// Gives lookup by name for a form that comes as a list of pairs. Order and repeated names are lost
// in the map, so the order and number of fields have to be checked on the list itself.
std::map<std::string, std::string> asMap(
    const std::vector<std::pair<std::string, std::string>>& f) {
    return {f.begin(), f.end()};
}

/// Row r, column c holds the letter 'A' + (r + c) % 26: every key character is predictable.
std::vector<std::string> letterTable() {
    // The key is made from two-digit rows and columns, 00 to 99, so the table needs the full 100
    // by 100 for every index a pair of digits can name.
    std::vector<std::string> rows(100, std::string(100, ' '));
    for (int r = 0; r < 100; ++r) {
        for (int c = 0; c < 100; ++c) rows[r][c] = static_cast<char>('A' + (r + c) % 26);
    }
    return rows;
}

// The statistics classes keep their state in statics that outlive a test, so this fixture resets
// them before each test and drops the pointers to the carrier after it. Each process works in a
// directory of its own, named by its process id, so parallel runs do not share a statistics file.
class StatisticsTest : public platform::testing::EngineTest {
  protected:
    fs::path dir = fs::temp_directory_path() / ("gc-stats-" + std::to_string(getpid()));

    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
        platform::files::setDataDirectory(dir);
        platform::Log::setStderrEnabled(false);
        // An identifier left over from the test before would otherwise show up in this one's
        // reports and keys.
        StatisticsCore::_ID.clear();
        StatisticsCore::loadedFirst = false;
        StatisticsCore::server = {};
        StatisticsCore::dictionary = letterTable();
        // Comes after the server is reset as a whole, which would wipe the suffix again. EncodeID
        // appends it to the identifier's digits.
        StatisticsCore::server.keySuffix = "123";
        scene();
    }
    // The carrier belongs to the test's scene while these pointers are static: left set, they
    // would be seen by the next test, whose first carrier would then count as a second one.
    void TearDown() override {
        StatisticsStuff::instance = nullptr;
        StatisticsCore::statisticsStuff = nullptr;
        StatisticsCore::dataContainer = nullptr;
        platform::Log::setStderrEnabled(true);
        fs::remove_all(dir);
    }
    // The carrier is ready as soon as this returns: the tests read its statData without running a
    // frame first.
    StatisticsStuff* startCarrier() {
        return engine.activeScene().createNode("Stats")->addBehaviour<StatisticsStuff>();
    }
};

// For each digit of the identifier the row is that digit and the next, and the column is the pair
// starting one further on. The last digit therefore reaches two places into the suffix: for
// "4071123" the fourth step reads row 11 and column 12, and the final 3 is not used.
TEST_F(StatisticsTest, TheKeyTakesTwoTableCharactersPerDigit) {
    // s = "4071" + "123": rows 40, 07, 71, 11 at columns 07, 71, 11, 12 and the next ones.
    const std::string key = StatisticsCore::EncodeID("4071");
    ASSERT_EQ(key.size(), 8u);
    // Repeats the formula of letterTable, so the expected key is worked out without EncodeID. For
    // example, row 40 and column 7 give 47 % 26 = 21, the letter V.
    auto at = [](int r, int c) { return static_cast<char>('A' + (r + c) % 26); };
    const std::string expected{at(40, 7),  at(40, 8),  at(7, 71),  at(7, 72),
                               at(71, 11), at(71, 12), at(11, 12), at(11, 13)};
    EXPECT_EQ(key, expected);
    // Column 99's neighbour wraps to column 0.
    EXPECT_EQ(StatisticsCore::EncodeID("999").substr(0, 2), (std::string{at(99, 99), at(99, 0)}));
    // Without a table no key can be made, and nothing reads past it.
    StatisticsCore::dictionary.clear();
    // The identifier is the same one that gave eight characters above, so the empty result comes
    // from the missing table alone.
    EXPECT_EQ(StatisticsCore::EncodeID("4071"), "");
}

TEST_F(StatisticsTest, TheReportsFiguresComeFromTheCounters) {
    SODataContainer data;
    data.ClearMainData();
    StatData& d = *data.mainData;
    EXPECT_FALSE(d.ID.empty());
    // Digits only, because EncodeID reads the identifier in pairs as row and column numbers.
    EXPECT_TRUE(std::all_of(d.ID.begin(), d.ID.end(), [](char c) { return std::isdigit(c); }));
    // The argument is a running clock, not a duration. This first call brings totalTime to 10.
    data.PrepareData(10);
    EXPECT_TRUE(std::isnan(d.accuracy)) << "no shots: 0 / 0";
    d.allBullets = 4;
    d.hitBullets = 3;
    d.passedLevelCount = 1;
    d.deathCount = 3;
    d.storyPassedLevelCount = 2;
    data.PrepareData(25);
    // Three hits of four shots make 75 percent. The win rate is 1 passed against 3 deaths, 1 / (1
    // + 3) = 25 percent; had it used the story count of 2 it would be 40. The levels passed are
    // the story's 2, not the sum of both counts, 3.
    EXPECT_FLOAT_EQ(d.accuracy, 75);
    EXPECT_FLOAT_EQ(d.winrate, 25);
    EXPECT_EQ(d.levelsPassedCount, 2);
    // Each report adds only the time since the one before.
    EXPECT_FLOAT_EQ(d.totalTime, 25);
    // The clock readings 10, 25 and 85 add 10, 15 and 60, which makes 85. Adding the readings
    // themselves would give 120.
    data.PrepareData(85);
    EXPECT_FLOAT_EQ(d.totalTime, 85);
}

TEST_F(StatisticsTest, BuiltTurretsAndDamageShowInTheForm) {
    SODataContainer data;
    data.ClearMainData();
    StatisticsCore::_ID = "4071";
    // With no turret built there is no gunCount at all, and the form says so with the word null
    // rather than an empty list.
    EXPECT_EQ(asMap(StatisticsCore::ReportForm(*data.mainData))["guns"], "null");
    // A turret's number less 100 is its place in gunCount. 105 makes the list six long, for places
    // 0 to 5; 103 then falls inside it and must not shorten it.
    data.AddBuiltTower(105);
    data.AddBuiltTower(103);
    ASSERT_TRUE(data.mainData->gunCount);
    EXPECT_EQ(data.mainData->gunCount->size(), 6u);
    // One entry per damage type. Added twice, 2.5 becomes 5, and the form prints whole sums
    // without a decimal point.
    const float hit[5] = {1, 0, 2.5f, 0, 0};
    data.AddDamage(hit);
    data.AddDamage(hit);
    const auto form = StatisticsCore::ReportForm(*data.mainData);
    ASSERT_EQ(form.size(), 9u);
    const std::vector<std::string> order{"ID",        "key",         "command",
                                         "totalTime", "lvlCount",    "winrate",
                                         "accuracy",  "totalDamage", "guns"};
    // Checked on the list and not on the map, which would sort the names and hide a change in the
    // order of sending.
    for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(form[i].first, order[i]);
    auto fields = asMap(form);
    EXPECT_EQ(fields["guns"], "0|0|0|1|0|1");
    EXPECT_EQ(fields["totalDamage"], "2|0|5|0|0");
    EXPECT_EQ(fields["ID"], "4071");
    // Two characters for each of the four digits in _ID.
    EXPECT_EQ(fields["key"].size(), 8u);
    EXPECT_EQ(fields["command"], "update");
}

TEST_F(StatisticsTest, TheFirstStartFixesTheIdentifierAndLaterStartsReuseIt) {
    StatisticsStuff* first = startCarrier();
    ASSERT_TRUE(first->statData.mainData);
    const std::string id = first->statData.mainData->ID;
    EXPECT_TRUE(fs::exists(dir / "stat.data"));
    // The carrier registers itself as the service, so game code that counts through GameStatistics
    // reaches the same statData the reports are made from.
    EXPECT_EQ(&services::service<GameStatistics>(), first);
    services::service<GameStatistics>().CountPlayerShot();
    services::service<GameStatistics>().CountDeath();
    EXPECT_EQ(first->statData.mainData->allBullets, 1);
    EXPECT_EQ(first->statData.mainData->deathCount, 1);

    // A second carrier of a later scene removes itself and leaves the first counting.
    const platform::Ref<StatisticsStuff> second = startCarrier();
    // The second carrier finds the first in place and gets no data of its own, so it can neither
    // overwrite the file nor split the counts. It is still alive at this point and goes only with
    // the next frame; the Ref turns false then, where a plain pointer would dangle.
    EXPECT_FALSE(second->statData.mainData);
    frames(1);
    EXPECT_FALSE(second) << "the second carrier is gone";
    EXPECT_EQ(StatisticsStuff::instance.get(), first);

    // The next start of the game reads the same identifier back.
    StatisticsStuff::instance = nullptr;
    // Reads the file directly instead of starting another carrier, so the identifier can only have
    // come from the disk.
    const auto stored = StatisticsStuff::LoadData("");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->ID, id);
}

TEST_F(StatisticsTest, ADamagedFileIsKeptAsideAndANewIdentifierMade) {
    // The stream is a temporary that closes at the end of this statement, so the bytes are on the
    // disk before the carrier looks for the file.
    std::ofstream(dir / "stat.data", std::ios::binary) << "not a statistics file";
    StatisticsStuff* carrier = startCarrier();
    ASSERT_TRUE(carrier->statData.mainData);
    int kept = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
        // Matches the start of the name only; what follows the prefix differs from run to run.
        if (e.path().filename().string().rfind("stat.data.damaged-20", 0) == 0) ++kept;
    }
    EXPECT_EQ(kept, 1);
    // A readable file stands under the usual name again, so the next start will not meet the
    // damaged one.
    EXPECT_TRUE(StatisticsStuff::LoadData(""));
}

/// Answers every connection on a loopback port with the same bytes, whatever was asked: the
/// server that has gone wrong, which the receiver never is.
class RawServer {
  public:
    // Everything a client needs is in place when the constructor returns: the socket is listening
    // and port_ is known, so endpoint() can be used at once.
    explicit RawServer(std::string reply) : reply_(std::move(reply)) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port was left at zero, so the system picks a free one, and getsockname then tells
        // which.
        bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // Done before the thread starts. A connection made before the first accept waits in the
        // queue instead of being refused.
        listen(fd_, 8);
        thread_ = std::thread([this] {
            for (;;) {
                const int client = accept(fd_, nullptr, nullptr);
                // The flag is looked at after accept returns, because the thread spends its idle
                // time blocked there. The connection that wakes it is closed without an answer.
                if (client < 0 || stopping_) {
                    if (client >= 0) close(client);
                    return;
                }
                // The request is read to its end first: closing a socket with unread bytes can
                // reset the connection, and the client would then lose the reply and report
                // another kind of failure.
                readRequest(client);
                // A client may hang up before the whole reply is out, as with a body over its
                // limit. MSG_NOSIGNAL turns that into an error return; a SIGPIPE would end the
                // test program.
                send(client, reply_.data(), reply_.size(), MSG_NOSIGNAL);
                close(client);
            }
        });
    }
    // The order matters: the flag is set before the waking connection, or the thread would serve
    // it and block again, and the socket is closed only after the join, while nobody is using it.
    ~RawServer() {
        stopping_ = true;
        // Wakes the accept with a connection of its own.
        const int wake = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<std::uint16_t>(port_));
        connect(wake, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        close(wake);
        thread_.join();
        close(fd_);
    }
    std::string endpoint() const { return "http://127.0.0.1:" + std::to_string(port_); }

  private:
    static void readRequest(int client) {
        std::string request;
        char buffer[8192];
        for (;;) {
            const ssize_t n = recv(client, buffer, sizeof buffer, 0);
            // The peer has closed or the read failed. The caller still sends its reply.
            if (n <= 0) return;
            request.append(buffer, static_cast<std::size_t>(n));
            const auto head = request.find("\r\n\r\n");
            const auto length = request.find("Content-Length: ");
            // The request is complete when the header, its four closing bytes and the announced
            // body are in. With the blank line found at 150 and a length of 20, that is 174 bytes.
            // The 16 skips "Content-Length: " itself, and stoul stops at the line's end.
            if (head != std::string::npos && length != std::string::npos &&
                request.size() >= head + 4 + std::stoul(request.substr(length + 16))) {
                return;
            }
        }
    }
    std::string reply_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

/// Collects the log's messages while it lives.
class LogCatcher {
  public:
    // The subscription holds this object's address, so a catcher has to stay where it was made.
    LogCatcher()
        : sub_(platform::Log::subscribe(
              [this](const platform::LogEntry& e) { messages.push_back(e.message); })) {}
    ~LogCatcher() { platform::Log::unsubscribe(sub_); }
    // Counts messages, not occurrences: one that holds the text twice still counts once.
    int count(const std::string& part) const {
        return static_cast<int>(std::count_if(messages.begin(), messages.end(), [&](auto& m) {
            return m.find(part) != std::string::npos;
        }));
    }
    // Declared before sub_, so the list exists by the time the subscription can deliver to it.
    std::vector<std::string> messages;

  private:
    int sub_;
};

// Adds real sending to the fixture: a carrier is pointed at a server on this machine, SendData
// starts a request on the shared client, and frames are run until the client has nothing pending.
class ReportTest : public StatisticsTest {
  protected:
    /// Runs frames until no report is under way, for at most `seconds` of the clock on the wall.
    void framesUntilAnswered(double seconds = 10) {
        const auto until = std::chrono::steady_clock::now() +
                           std::chrono::milliseconds(static_cast<int>(seconds * 1000));
        // The limit ends the wait if an answer never comes, so the test fails at its next check
        // instead of hanging.
        while (platform::HttpClient::shared().pending() > 0 &&
               std::chrono::steady_clock::now() < until) {
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // One frame more, so that whatever acts on an answer during a frame still gets its turn
        // after the last one is in.
        frames(1);
    }
    StatisticsStuff* carrierSendingTo(const std::string& endpoint) {
        StatisticsStuff* carrier = startCarrier();
        // Only the reports a test sends: the carrier's own once a minute stay away.
        carrier->lastUpdateTime = 1e9f;
        // Set after the carrier has started, replacing the values from SetUp. Suffix and table
        // belong together: EncodeID makes the key from both, and these are the ones supplied with
        // the receiver.
        StatisticsCore::server.endpoint = endpoint;
        StatisticsCore::server.keySuffix = receiver_test::kKeySuffix;
        StatisticsCore::dictionary = receiver_test::keyTable();
        return carrier;
    }
    void TearDown() override {
        // The switch is global. Restoring it here covers a test that stops early with it off.
        Common::SendStatistics = true;
        StatisticsTest::TearDown();
    }
};

TEST_F(ReportTest, TheCountersArriveAtTheReceiverAsTheReportsFields) {
    receiver_test::Receiver receiver(dir);
    ASSERT_NE(receiver.port(), 0) << receiver.output();
    LogCatcher log;
    StatisticsStuff* carrier = carrierSendingTo(receiver.endpoint());
    // Turret 101 is place 1, hence "0|1". Three hits of four shots give 75, and each hit also adds
    // its damage, 3 times 7.5 = 22.5.
    carrier->AddBuiltTower(101);
    for (int i = 0; i < 4; ++i) carrier->CountPlayerShot();
    const float hit[5] = {0, 0, 0, 7.5f, 0};
    for (int i = 0; i < 3; ++i) carrier->CountPlayerHit(hit);
    carrier->CountStoryLevelPassed();
    StatisticsCore::SendData();
    // SendData only starts the request; the rows can be read once the frames have carried it
    // through.
    framesUntilAnswered();
    const auto rows = receiver.reports();
    ASSERT_EQ(rows.size(), 1u) << receiver.output();
    EXPECT_EQ(rows[0].at("ID"), carrier->statData.mainData->ID);
    EXPECT_EQ(rows[0].at("guns"), "0|1");
    EXPECT_EQ(rows[0].at("accuracy"), "75");
    EXPECT_EQ(rows[0].at("totalDamage"), "0|0|0|22.5|0");
    EXPECT_EQ(rows[0].at("lvlCount"), "1");
    EXPECT_EQ(log.count("Received: ok"), 1);
}

TEST_F(ReportTest, ASlowServerHoldsUpNoFrame) {
    receiver_test::Receiver receiver(dir, 1500);
    ASSERT_NE(receiver.port(), 0) << receiver.output();
    LogCatcher log;
    // The carrier's first frame sends the report, as in the game.
    carrierSendingTo(receiver.endpoint())->lastUpdateTime = -99999;
    // While the server sits on the report, frames go on at their own pace.
    const auto start = std::chrono::steady_clock::now();
    double slowest = 0;
    // The 700 ms end well before the server's 1500 ms, so the report is still pending throughout
    // the loop. A frame that waited for the answer would take over a second, far above the limit
    // of 0.5 s checked below.
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(700)) {
        const auto before = std::chrono::steady_clock::now();
        frames(1);
        slowest = std::max(
            slowest,
            std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count());
        // Outside the measured span, so the pause does not count towards the slowest frame.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_LT(slowest, 0.5) << "a frame waited for the server";
    EXPECT_EQ(platform::HttpClient::shared().pending(), 1) << "the answer is not in yet";
    EXPECT_EQ(log.count("Received: "), 0);
    framesUntilAnswered();
    EXPECT_EQ(log.count("Received: ok"), 1);
}

TEST_F(ReportTest, EachKindOfFailureIsLoggedOnce) {
    LogCatcher log;
    int port = 0;
    {
        // The receiver is destroyed at the end of this block, which leaves a port number where
        // connections are refused.
        receiver_test::Receiver gone(dir);
        port = gone.port();
    }
    carrierSendingTo("http://127.0.0.1:" + std::to_string(port));
    for (int i = 0; i < 3; ++i) {
        StatisticsCore::SendData();
        // Each report is finished before the next begins, so there are three separate failures to
        // log and not one still under way.
        framesUntilAnswered();
    }
    EXPECT_EQ(log.count(": Error: "), 1) << "three refused reports";
    // Another kind of failure is told in its turn, once too.
    RawServer garbage("this is no HTTP\r\n\r\n");
    // The catcher still holds the message about refused connections, so a total of 2 below means
    // one new message for two bad answers.
    StatisticsCore::server.endpoint = garbage.endpoint();
    for (int i = 0; i < 2; ++i) {
        StatisticsCore::SendData();
        framesUntilAnswered();
    }
    EXPECT_EQ(log.count(": Error: "), 2);
    EXPECT_EQ(log.count("Received: "), 0);
}

TEST_F(ReportTest, WithTheSwitchOffNothingIsSentAndTheCountersGoOn) {
    receiver_test::Receiver receiver(dir);
    LogCatcher log;
    StatisticsStuff* carrier = carrierSendingTo(receiver.endpoint());
    Common::SendStatistics = false;
    for (int i = 0; i < 2; ++i) {
        carrier->CountPlayerShot();
        StatisticsCore::SendData();
        // Checked straight after the call, with no frame between: the request is not even started.
        EXPECT_EQ(platform::HttpClient::shared().pending(), 0);
    }
    EXPECT_EQ(carrier->statData.mainData->allBullets, 2);
    EXPECT_EQ(log.count("not sent: switched off"), 1);
    // Back on, the next report carries what was counted meanwhile.
    Common::SendStatistics = true;
    StatisticsCore::SendData();
    framesUntilAnswered();
    ASSERT_EQ(receiver.reports().size(), 1u) << receiver.output();
    // Two shots and no hit give 0 / 2, a plain 0. Had the shots counted while the switch was off
    // been lost, it would be 0 / 0 and not a number.
    EXPECT_EQ(receiver.reports()[0].at("accuracy"), "0");
}

// Plain http is accepted only when the host really is this machine. The refused cases hold the
// loopback address where a careless match would find it: after a second @ sign, or as the
// beginning of a longer host name.
TEST(HttpClientTest, OnlyEncryptedAddressesLeaveThisMachine) {
    const struct {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://stats.example.org", true},
        {"http://127.0.0.1:8080", true},
        {"http://localhost/x", true},
        {"http://stats.example.org", false},
        {"http://user@evil.example@127.0.0.1", false},
        {"http://127.0.0.1.evil.example", false},
        {"ftp://stats.example.org", false},
        {"https://", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::HttpClient::refuseReason(c.url).empty(), c.allowed) << c.url;
    }
    // The refusal is complete when postForm returns, with no poll needed, so a caller may meet a
    // result that is done from the start.
    const auto refused =
        platform::HttpClient::shared().postForm("http://stats.example.org", {{"a", "b"}}, {});
    EXPECT_TRUE(refused->done);
    EXPECT_EQ(refused->failure, platform::HttpFailure::Address);
    // A space becomes %20 and not a plus sign. The & inside a value has to be escaped, or it would
    // begin a new field.
    EXPECT_EQ(platform::HttpClient::encodeForm({{"a b", "1|2"}, {"c", "&"}}), "a%20b=1%7C2&c=%26");
}

}  // namespace

namespace {

/// Waits for the request on the shared client, with the clock on the wall as the limit.
void waitFor(const std::shared_ptr<const platform::HttpResult>& result) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!result->done && std::chrono::steady_clock::now() < until) {
        // No engine runs in these tests, so nothing else moves the shared client on; without this
        // call the result would never be done.
        platform::HttpClient::shared().poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

TEST(HttpClientTest, AnswersThatGoWrongAreToldApartByKind) {
    const fs::path dir = fs::temp_directory_path() / ("gc-http-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // Answers after 3 s, against the 1 s its case below allows.
    receiver_test::Receiver slow(dir, 3000);
    // A directory of its own keeps this receiver's files apart from those of the first.
    const fs::path tlsDir = dir / "tls";
    fs::create_directories(tlsDir);
    receiver_test::Receiver untrusted(tlsDir, 0, true);
    ASSERT_NE(untrusted.port(), 0) << untrusted.output();
    RawServer bare("garbage without a status line");
    // The length announced is the length sent, so size is the only thing wrong with this answer.
    RawServer huge("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n" + std::string(100000, 'x'));
    RawServer failing("HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\n\r\n");
    const struct {
        const char* what;
        std::string url;
        long timeout;
        platform::HttpFailure kind;
    } cases[] = {
        {"slower than the time allowed", slow.url(), 1, platform::HttpFailure::TimedOut},
        {"no HTTP", bare.endpoint() + "/process.php", 10, platform::HttpFailure::BadAnswer},
        {"a body over the limit", huge.endpoint() + "/process.php", 10,
         platform::HttpFailure::BadAnswer},
        {"a server error", failing.endpoint() + "/process.php", 10, platform::HttpFailure::Status},
        {"a certificate nobody vouches for", untrusted.url(), 10,
         platform::HttpFailure::Certificate},
    };
    for (const auto& c : cases) {
        const auto result =
            platform::HttpClient::shared().postForm(c.url, {{"a", "b"}}, {}, c.timeout);
        waitFor(result);
        // The kind of failure means nothing until the request is done, so the test stops here if
        // waitFor ran out of time.
        ASSERT_TRUE(result->done) << c.what;
        EXPECT_EQ(result->failure, c.kind) << c.what << ": " << result->error;
        // Holds for the failures too: what is kept of an oversized body stays within the limit.
        EXPECT_LE(result->body.size(), platform::HttpClient::kMaxBody) << c.what;
    }
    slow.stop();
    fs::remove_all(dir);
}

}  // namespace
