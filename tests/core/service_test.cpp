// A service answers with its provider while the provider lives, and says once per level when
// nobody provides it, standing in with an implementation that does nothing.

#include "core/services/service.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../platform/error_log.h"
#include "platform/object.h"

namespace {

class Counter {
  public:
    static constexpr std::string_view kServiceName = "Counter";
    virtual ~Counter() = default;
    virtual int Next() { return 0; }
};

class CountingProvider : public platform::Object, public Counter {
  public:
    int Next() override { return ++count; }
    int count = 0;
};

class ServiceTest : public ::testing::Test {
  protected:
    void SetUp() override { services::resetMissingReports(); }
    platform::testing::ErrorLog log;
};

TEST_F(ServiceTest, MissingReportsOncePerLevelByNameAndStandsIn) {
    EXPECT_EQ(services::service<Counter>().Next(), 0);
    EXPECT_EQ(services::service<Counter>().Next(), 0);
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("no Counter service"), std::string::npos) << log.errors[0];
    EXPECT_EQ(services::Service<Counter>::find(), nullptr);  // asking quietly says nothing
    EXPECT_EQ(log.errors.size(), 1u);

    services::resetMissingReports();
    services::service<Counter>();
    EXPECT_EQ(log.errors.size(), 2u);
}

TEST_F(ServiceTest, AProviderServesWhileItLivesAndItsDeathLeavesTheServiceMissing) {
    auto provider = std::make_unique<CountingProvider>();
    services::Service<Counter>::install(*provider, *provider);
    EXPECT_EQ(services::service<Counter>().Next(), 1);
    EXPECT_EQ(services::service<Counter>().Next(), 2);
    EXPECT_TRUE(log.errors.empty());

    provider.reset();  // a scene object gone without uninstalling
    EXPECT_FALSE(services::Service<Counter>::installed());
    EXPECT_EQ(services::service<Counter>().Next(), 0);
    EXPECT_EQ(log.errors.size(), 1u);
}

TEST_F(ServiceTest, UninstallLeavesAnotherProviderInPlace) {
    CountingProvider first;
    CountingProvider second;
    services::Service<Counter>::install(first, first);
    services::Service<Counter>::install(second, second);
    services::Service<Counter>::uninstall(first);  // no longer the installed one: nothing
    EXPECT_EQ(services::Service<Counter>::find(), &second);
    services::Service<Counter>::uninstall(second);
    EXPECT_FALSE(services::Service<Counter>::installed());
}

}  // namespace
