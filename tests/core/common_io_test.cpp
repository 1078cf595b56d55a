/*
 * Checks that a stream is read to its last byte and that printing a container logs one message per
 * element, or one notice for a null pointer.
 */
#include "core/common_io.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/log.h"

namespace {

TEST(CommonIo, ReadFullyTakesEveryByteAcrossChunks) {
    std::string text(40000, 'x');
    // One odd byte in the middle would reveal data that was shifted or repeated.
    text[16384] = 'y';
    std::istringstream in(text);
    const auto bytes = Common::ReadFully(in);
    ASSERT_EQ(bytes.size(), text.size());
    EXPECT_EQ(bytes[16384], 'y');
}

TEST(CommonIo, PrintLogsEachElementOrSaysThereIsNone) {
    std::vector<std::string> logged;
    const int id =
        platform::Log::subscribe([&](const platform::LogEntry& e) { logged.push_back(e.message); });
    const std::vector<int> values{3, 5};
    Common::Print(&values);
    Common::Print<std::vector<int>>(nullptr);
    // The subscriber writes to a local vector, so it must be removed before the test returns.
    platform::Log::unsubscribe(id);
    EXPECT_EQ(logged, (std::vector<std::string>{"3", "5", "Trying to print null"}));
}

}  // namespace
