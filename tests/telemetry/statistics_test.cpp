// Gameplay statistics: the counters other code adds to, the report's figures and form, the
// identifier's key, the statistics file (first start, reuse, a damaged file kept aside), one
// carrier per process, and the report posted to a server on this machine.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "../platform/engine_fixture.h"
#include "core/services/game_statistics.h"
#include "core/services/service.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/net/http_client.h"
#include "telemetry/statistics_core.h"
#include "telemetry/statistics_stuff.h"

namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> asMap(
    const std::vector<std::pair<std::string, std::string>>& f) {
    return {f.begin(), f.end()};
}

/// Row r, column c holds the letter 'A' + (r + c) % 26: every key character is predictable.
std::vector<std::string> letterTable() {
    std::vector<std::string> rows(100, std::string(100, ' '));
    for (int r = 0; r < 100; ++r) {
        for (int c = 0; c < 100; ++c) rows[r][c] = static_cast<char>('A' + (r + c) % 26);
    }
    return rows;
}

class StatisticsTest : public platform::testing::EngineTest {
  protected:
    fs::path dir = fs::temp_directory_path() / ("gc-stats-" + std::to_string(getpid()));

    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
        platform::files::setDataDirectory(dir);
        platform::Log::setStderrEnabled(false);
        StatisticsCore::_ID.clear();
        StatisticsCore::loadedFirst = false;
        StatisticsCore::server = {};
        StatisticsCore::dictionary = letterTable();
        StatisticsCore::server.keySuffix = "123";
        scene();
    }
    void TearDown() override {
        StatisticsStuff::instance = nullptr;
        StatisticsCore::statisticsStuff = nullptr;
        StatisticsCore::dataContainer = nullptr;
        platform::Log::setStderrEnabled(true);
        fs::remove_all(dir);
    }
    StatisticsStuff* startCarrier() {
        return engine.activeScene().createNode("Stats")->addBehaviour<StatisticsStuff>();
    }
};

TEST_F(StatisticsTest, TheKeyTakesTwoTableCharactersPerDigit) {
    // s = "4071" + "123": rows 40, 07, 71, 11 at columns 07, 71, 11, 12 and the next ones.
    const std::string key = StatisticsCore::EncodeID("4071");
    ASSERT_EQ(key.size(), 8u);
    auto at = [](int r, int c) { return static_cast<char>('A' + (r + c) % 26); };
    const std::string expected{at(40, 7),  at(40, 8),  at(7, 71),  at(7, 72),
                               at(71, 11), at(71, 12), at(11, 12), at(11, 13)};
    EXPECT_EQ(key, expected);
    // Column 99's neighbour wraps to column 0.
    EXPECT_EQ(StatisticsCore::EncodeID("999").substr(0, 2), (std::string{at(99, 99), at(99, 0)}));
    // Without a table no key can be made, and nothing reads past it.
    StatisticsCore::dictionary.clear();
    EXPECT_EQ(StatisticsCore::EncodeID("4071"), "");
}

TEST_F(StatisticsTest, TheReportsFiguresComeFromTheCounters) {
    SODataContainer data;
    data.ClearMainData();
    StatData& d = *data.mainData;
    EXPECT_FALSE(d.ID.empty());
    EXPECT_TRUE(std::all_of(d.ID.begin(), d.ID.end(), [](char c) { return std::isdigit(c); }));
    data.PrepareData(10);
    EXPECT_TRUE(std::isnan(d.accuracy)) << "no shots: 0 / 0";
    d.allBullets = 4;
    d.hitBullets = 3;
    d.passedLevelCount = 1;
    d.deathCount = 3;
    d.storyPassedLevelCount = 2;
    data.PrepareData(25);
    EXPECT_FLOAT_EQ(d.accuracy, 75);
    EXPECT_FLOAT_EQ(d.winrate, 25);
    EXPECT_EQ(d.levelsPassedCount, 2);
    // Each report adds only the time since the one before.
    EXPECT_FLOAT_EQ(d.totalTime, 25);
    data.PrepareData(85);
    EXPECT_FLOAT_EQ(d.totalTime, 85);
}

TEST_F(StatisticsTest, BuiltTurretsAndDamageShowInTheForm) {
    SODataContainer data;
    data.ClearMainData();
    StatisticsCore::_ID = "4071";
    EXPECT_EQ(asMap(StatisticsCore::ReportForm(*data.mainData))["guns"], "null");
    data.AddBuiltTower(105);
    data.AddBuiltTower(103);
    ASSERT_TRUE(data.mainData->gunCount);
    EXPECT_EQ(data.mainData->gunCount->size(), 6u);
    const float hit[5] = {1, 0, 2.5f, 0, 0};
    data.AddDamage(hit);
    data.AddDamage(hit);
    const auto form = StatisticsCore::ReportForm(*data.mainData);
    ASSERT_EQ(form.size(), 9u);
    const std::vector<std::string> order{"ID",        "key",         "command",
                                         "totalTime", "lvlCount",    "winrate",
                                         "accuracy",  "totalDamage", "guns"};
    for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(form[i].first, order[i]);
    auto fields = asMap(form);
    EXPECT_EQ(fields["guns"], "0|0|0|1|0|1");
    EXPECT_EQ(fields["totalDamage"], "2|0|5|0|0");
    EXPECT_EQ(fields["ID"], "4071");
    EXPECT_EQ(fields["key"].size(), 8u);
    EXPECT_EQ(fields["command"], "update");
}

TEST_F(StatisticsTest, TheFirstStartFixesTheIdentifierAndLaterStartsReuseIt) {
    StatisticsStuff* first = startCarrier();
    ASSERT_TRUE(first->statData.mainData);
    const std::string id = first->statData.mainData->ID;
    EXPECT_TRUE(fs::exists(dir / "stat.data"));
    EXPECT_EQ(&services::service<GameStatistics>(), first);
    services::service<GameStatistics>().CountPlayerShot();
    services::service<GameStatistics>().CountDeath();
    EXPECT_EQ(first->statData.mainData->allBullets, 1);
    EXPECT_EQ(first->statData.mainData->deathCount, 1);

    // A second carrier of a later scene removes itself and leaves the first counting.
    const platform::Ref<StatisticsStuff> second = startCarrier();
    EXPECT_FALSE(second->statData.mainData);
    frames(1);
    EXPECT_FALSE(second) << "the second carrier is gone";
    EXPECT_EQ(StatisticsStuff::instance.get(), first);

    // The next start of the game reads the same identifier back.
    StatisticsStuff::instance = nullptr;
    const auto stored = StatisticsStuff::LoadData("");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->ID, id);
}

TEST_F(StatisticsTest, ADamagedFileIsKeptAsideAndANewIdentifierMade) {
    std::ofstream(dir / "stat.data", std::ios::binary) << "not a statistics file";
    StatisticsStuff* carrier = startCarrier();
    ASSERT_TRUE(carrier->statData.mainData);
    int kept = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
        if (e.path().filename().string().rfind("stat.data.damaged-20", 0) == 0) ++kept;
    }
    EXPECT_EQ(kept, 1);
    EXPECT_TRUE(StatisticsStuff::LoadData(""));
}

/// Accepts one connection on a loopback port, keeps the request and answers "ok".
class OneRequestServer {
  public:
    OneRequestServer() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        listen(fd_, 1);
        thread_ = std::thread([this] {
            const int client = accept(fd_, nullptr, nullptr);
            char buffer[8192];
            for (;;) {
                const ssize_t n = recv(client, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                request_.append(buffer, static_cast<std::size_t>(n));
                const auto head = request_.find("\r\n\r\n");
                const auto length = request_.find("Content-Length: ");
                if (head != std::string::npos && length != std::string::npos &&
                    request_.size() >= head + 4 + std::stoul(request_.substr(length + 16))) {
                    break;
                }
            }
            const std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
            send(client, reply.data(), reply.size(), 0);
            close(client);
        });
    }
    ~OneRequestServer() {
        if (thread_.joinable()) thread_.join();
        close(fd_);
    }
    int port() const { return port_; }
    std::string request() {
        if (thread_.joinable()) thread_.join();
        return request_;
    }

  private:
    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::string request_;
};

TEST_F(StatisticsTest, TheReportIsPostedWithItsFieldsAndHeaders) {
    OneRequestServer server;
    StatisticsCore::server.endpoint = "http://127.0.0.1:" + std::to_string(server.port());
    StatisticsCore::server.dictionary = letterTable();
    std::vector<std::string> logged;
    const int sub =
        platform::Log::subscribe([&](const platform::LogEntry& e) { logged.push_back(e.message); });
    StatisticsStuff* carrier = startCarrier();
    StatisticsCore::server.endpoint = "http://127.0.0.1:" + std::to_string(server.port());
    StatisticsCore::dictionary = letterTable();
    carrier->statData.AddBuiltTower(101);
    StatisticsCore::SendData();
    for (int i = 0; i < 400 && platform::HttpClient::shared().pending() > 0; ++i) {
        frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    frames(1);
    platform::Log::unsubscribe(sub);
    const std::string request = server.request();
    EXPECT_EQ(request.rfind("POST /process.php HTTP/1.1", 0), 0u) << request;
    EXPECT_NE(request.find("user-agent: Mozilla/5.0"), std::string::npos);
    EXPECT_NE(request.find("accept: text/html,application/xhtml+xml"), std::string::npos);
    EXPECT_NE(request.find("command=update"), std::string::npos);
    EXPECT_NE(request.find("guns=0%7C1"), std::string::npos) << request;
    EXPECT_NE(request.find("ID=" + carrier->statData.mainData->ID + "&key="), std::string::npos);
    EXPECT_NE(std::find(logged.begin(), logged.end(), "Received: ok"), logged.end());
}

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
    const auto refused =
        platform::HttpClient::shared().postForm("http://stats.example.org", {{"a", "b"}}, {});
    EXPECT_TRUE(refused->done);
    EXPECT_FALSE(refused->error.empty());
    EXPECT_EQ(platform::HttpClient::encodeForm({{"a b", "1|2"}, {"c", "&"}}), "a%20b=1%7C2&c=%26");
}

}  // namespace
