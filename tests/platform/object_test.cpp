/*
 * Checks that a Ref reads empty once its object is destroyed, and that default and null refs are
 * empty from the start.
 */
#include "platform/object.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct Thing : platform::Object {
    int value = 7;
};

TEST(Ref, ReadsEmptyAfterDestructionEvenWhenTheSlotIsReused) {
    auto first = std::make_unique<Thing>();
    platform::Ref<Thing> ref = first.get();
    EXPECT_EQ(ref->value, 7);
    first.reset();
    EXPECT_FALSE(ref);
    auto second = std::make_unique<Thing>();  // takes the freed slot
    // A Ref that compared only slots would now wrongly find the second object.
    EXPECT_FALSE(ref);
    EXPECT_EQ(platform::Ref<Thing>(second.get()).get(), second.get());
}

TEST(Ref, DefaultAndNullRefsAreEmpty) {
    platform::Ref<Thing> a;
    platform::Ref<Thing> b = nullptr;
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_EQ(a.get(), nullptr);
}

}  // namespace
