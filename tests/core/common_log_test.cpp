/*
 * Checks the logging wrappers and the order in which the log delivers messages. The fixture
 * subscribes to the platform log and keeps each entry it hears, while the wrappers also write a
 * prefixed line to a console label if one is set. Subscription, stderr output and console are
 * process-wide, so TearDown undoes all three.
 */
#include "core/common_log.h"

#include <gtest/gtest.h>

#include "../platform/engine_fixture.h"
#include "core/common_state.h"
#include "platform/log.h"

namespace {

class LogTest : public platform::testing::EngineTest {
  protected:
    std::vector<platform::LogEntry> entries;
    int subscription = 0;
    void SetUp() override {
        // The callback holds this, so the id is kept for TearDown to unsubscribe before the
        // fixture is destroyed.
        subscription =
            platform::Log::subscribe([this](const platform::LogEntry& e) { entries.push_back(e); });
        platform::Log::setStderrEnabled(false);
    }
    void TearDown() override {
        platform::Log::unsubscribe(subscription);
        platform::Log::setStderrEnabled(true);
        Common::console.reset();
    }
};

TEST_F(LogTest, WrappersWriteTheConsoleLineWithTheirPrefixAndReachTheLog) {
    scene();
    auto* line = engine.activeScene().createNode("Console")->addBehaviour<platform::TextLabel>();
    Common::console = line;
    const struct {
        // The wrappers share one signature, so a plain function pointer lets one loop run all
        // three.
        void (*write)(std::string_view);
        const char* shown;
        platform::LogLevel level;
    } cases[] = {{Common::DebugLog, "message: a", platform::LogLevel::Info},
                 {Common::DebugLogWarning, "warning: a", platform::LogLevel::Warning},
                 {Common::DebugLogError, "error: a", platform::LogLevel::Error}};
    for (const auto& c : cases) {
        entries.clear();
        c.write("a");
        EXPECT_EQ(line->text(), c.shown);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].level, c.level);
        // The prefix goes to the label alone; the log entry keeps the bare text.
        EXPECT_EQ(entries[0].message, "a");
        // Warnings and errors carry where they came from.
        EXPECT_EQ(entries[0].stackTrace.empty(), c.level == platform::LogLevel::Info);
    }
}

TEST_F(LogTest, WithoutAConsoleOnlyTheLogHearsIt) {
    Common::DebugLog("quiet");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].message, "quiet");
}

TEST_F(LogTest, MessagesLoggedBySubscribersFollowInOrderAndEchoesStayBounded) {
    // Logging from inside a subscriber is queued behind the current message, so "ping" reaches
    // entries before "pong".
    const int echo = platform::Log::subscribe([](const platform::LogEntry& e) {
        if (e.message == "ping") platform::Log::info("pong");
    });
    // This one answers its own messages too, so the log has to cut the chain off.
    const int chatter = platform::Log::subscribe([](const platform::LogEntry&) {
        platform::Log::info("again");  // would never end without a bound
    });
    platform::Log::info("ping");
    platform::Log::unsubscribe(echo);
    platform::Log::unsubscribe(chatter);
    ASSERT_GE(entries.size(), 3u);
    EXPECT_EQ(entries[0].message, "ping");
    // echo subscribed before chatter, so its answer to "ping" comes ahead of the first "again".
    EXPECT_EQ(entries[1].message, "pong");
    EXPECT_LT(entries.size(), 200u);
}

}  // namespace
