/*
 * Checks the math helpers for angles, float arrays, rectangles and vectors, mostly with tables of
 * inputs and expected results. Many cases fix conventions that the signatures do not show, such as
 * which candidate wins a tie, which array is changed in place, and what comes back for empty or
 * null input. AddArray reports missing input through the log, so its tests use a fixture that
 * collects errors.
 */
#include <gtest/gtest.h>

#include <list>
#include <optional>
#include <string>
#include <vector>

#include "../platform/error_log.h"
#include "core/common_math.h"
#include "platform/log.h"

namespace {

TEST(Angles, NormalizedAngleWrapsIntoOneTurn) {
    // The last case is so small that adding 360 to it rounds to 360 itself in a float, and that
    // must still wrap to 0. For -450 two turns are added, giving 270.
    const std::pair<float, float> cases[] = {{0, 0},    {-90, 270},       {370, 10},   {720, 0},
                                             {-720, 0}, {359.5f, 359.5f}, {-450, 270}, {-1e-6f, 0}};
    for (const auto& [a, expected] : cases)
        EXPECT_FLOAT_EQ(Common::NormalizedAngle(a), expected) << a;
}

TEST(Angles, AngleBetweenIsNotTheShorterArc) {
    EXPECT_FLOAT_EQ(Common::AngleBetween(370, 10), 0);
    EXPECT_FLOAT_EQ(Common::AngleBetween(10, 350), 340);
    // Both angles are brought into one turn and then subtracted: -10 becomes 350, and 350 - 10 =
    // 340, although the short way round is 20.
    EXPECT_FLOAT_EQ(Common::AngleBetween(-10, 10), 340);
}

TEST(Angles, ToSignedAngleWrapsIntoHalfTurns) {
    // Both 180 and -180 are kept as they are, so the range includes both ends and the half turn
    // has two forms.
    const std::pair<float, float> cases[] = {{190, -170}, {-190, 170}, {180, 180}, {-180, -180},
                                             {540, 180},  {725, 5},    {-30, -30}};
    for (const auto& [a, expected] : cases)
        EXPECT_FLOAT_EQ(Common::ToSignedAngle(a), expected) << a;
}

TEST(Angles, AngleBetweenLinesIgnoresDirection) {
    EXPECT_NEAR(Common::AngleBetweenLines({1, 0, 0}, {0, 1, 0}), 90, 1e-4);
    EXPECT_NEAR(Common::AngleBetweenLines({1, 0, 0}, {-1, 0, 0}), 0, 1e-4);
    // The directions are 135 degrees apart; as lines they meet at 180 - 135 = 45.
    EXPECT_NEAR(Common::AngleBetweenLines({1, 0, 0}, {-1, 1, 0}), 45, 1e-4);
    EXPECT_NEAR(Common::AngleBetweenLines({0, 0, 2}, {1, 0, 1}), 45, 1e-4);
    // A zero vector has no direction, and the result is 0 and not a NaN.
    EXPECT_EQ(Common::AngleBetweenLines({0, 0, 0}, {1, 0, 0}), 0);
    EXPECT_NEAR(Common::AngleBetweenLines2D({1, 1}, {-3, 0}), 45, 1e-4);
}

TEST(FloatArrays, MultiplyArrayMakesANewArrayAndNothingGivesNothing) {
    const std::vector<float> damage{1, -2, 0, 4, 0.5f};
    EXPECT_EQ(Common::MultiplyArray(damage, 2), (std::vector<float>{2, -4, 0, 8, 1}));
    EXPECT_EQ(damage[0], 1);
    EXPECT_EQ(Common::MultiplyArray(&damage, 3), (std::vector<float>{3, -6, 0, 12, 1.5f}));
    // The cast selects the pointer overload, which returns an optional that is empty for null.
    EXPECT_FALSE(Common::MultiplyArray(static_cast<const std::vector<float>*>(nullptr), 3));
}

TEST(FloatArrays, NestedAndTwoDimensionalMultiplyWorkInPlace) {
    std::vector<std::vector<float>> jagged{{1, 2}, {}, {3}};
    // Comparing addresses proves that the nested overload returns its own argument, unlike the
    // flat one above, which builds a new array.
    EXPECT_EQ(&Common::MultiplyArray(jagged, -1), &jagged);
    EXPECT_EQ(jagged, (std::vector<std::vector<float>>{{-1, -2}, {}, {-3}}));

    core::Array2D<float> grid(2, 3, 1.5f);
    grid.at(1, 2) = 4;
    EXPECT_EQ(&Common::MultiplyArray(grid, 2), &grid);
    EXPECT_EQ(grid.at(0, 0), 3);
    EXPECT_EQ(grid.at(1, 2), 8);
}

TEST(FloatArrays, AbsArrayAndSum) {
    std::vector<float> values{-1, 2, -3.5f};
    Common::AbsArray(values);
    EXPECT_EQ(values, (std::vector<float>{1, 2, 3.5f}));
    EXPECT_FLOAT_EQ(Common::Sum(values), 6.5f);
    EXPECT_FLOAT_EQ(Common::Sum(std::list<float>{0.25f, -1}), -0.75f);
    EXPECT_FLOAT_EQ(Common::Sum(std::vector<float>{}), 0);
}

class AddArrayTest : public ::testing::Test {
  protected:
    platform::testing::ErrorLog log;
    std::vector<std::string>& errors = log.errors;
};

TEST_F(AddArrayTest, ChangeSourceAddsIntoTheSource) {
    std::vector<float> total{1, 2, 3};
    const std::vector<float> add{10, 20, 30};
    // The third argument asks for the sum to be written into the source, the fourth allows the
    // result to grow to the longer array.
    EXPECT_EQ(Common::AddArray(&total, &add, true, true), (std::vector<float>{11, 22, 33}));
    EXPECT_EQ(total, (std::vector<float>{11, 22, 33}));
    EXPECT_TRUE(errors.empty());
}

TEST_F(AddArrayTest, WithoutChangeSourceZeroesPastTheAddedLength) {
    std::vector<float> arr{1, 2, 3};
    const std::vector<float> add{10, 20};
    // The result keeps the source's length of 3, but only the overlap is filled, so the source's
    // own 3 is not carried over and the last element is 0.
    EXPECT_EQ(Common::AddArray(&arr, &add, false, false), (std::vector<float>{11, 22, 0}));
    EXPECT_EQ(arr, (std::vector<float>{1, 2, 3}));
}

TEST_F(AddArrayTest, ExpandingWorksOnAnEnlargedCopy) {
    std::vector<float> arr{1};
    const std::vector<float> add{1, 2, 3};
    // Growing takes precedence over changing the source: the sum is made in a larger copy, and arr
    // keeps its single element even with the third argument set.
    EXPECT_EQ(Common::AddArray(&arr, &add, true, true), (std::vector<float>{2, 2, 3}));
    EXPECT_EQ(arr, (std::vector<float>{1}));
    EXPECT_EQ(Common::AddArray(&arr, &add, false, true), (std::vector<float>{2, 2, 3}));
    // Not expanding: only the overlap is added.
    EXPECT_EQ(Common::AddArray(&arr, &add, false, false), (std::vector<float>{2}));
}

TEST_F(AddArrayTest, AMissingArrayIsLoggedAndTheSourceComesBack) {
    std::vector<float> arr{1, 2};
    // With nothing to add, the source's values come back unchanged; without a source the result
    // below is empty.
    EXPECT_EQ(Common::AddArray(&arr, nullptr, true, true), arr);
    EXPECT_FALSE(Common::AddArray(nullptr, &arr, true, true));
    // The parentheses choose the constructor that repeats the message twice, one for each failed
    // call.
    EXPECT_EQ(errors, (std::vector<std::string>(2, "Error in array addition!")));
}

TEST(RectBorder, InsidePointsGiveTheCentreAndOthersAreClamped) {
    struct Case {
        glm::vec2 point;
        glm::vec2 expected;
        bool inside;
    };
    const glm::vec2 rect{4, 2};
    // The rectangle runs from (0, 0) to (4, 2). A point strictly inside goes to the centre (2, 1);
    // one on the border counts as outside and stays where it is, as (0, 1) does.
    const Case cases[] = {
        {{1, 1}, {2, 1}, true},   {{-3, 1}, {0, 1}, false}, {{5, 3}, {4, 2}, false},
        {{2, -1}, {2, 0}, false}, {{0, 1}, {0, 1}, false},  {{4, 2}, {4, 2}, false},
    };
    for (const auto& c : cases) {
        // The flag starts with the wrong answer, so the test fails if the function does not write
        // it.
        bool flag = !c.inside;
        EXPECT_EQ(Common::GetClosestPointOnTheRectBorder(rect, c.point, flag), c.expected)
            << c.point.x << ", " << c.point.y;
        EXPECT_EQ(flag, c.inside);
    }
}

TEST(RectBorder, AbsoluteFormShiftsByTheCorner) {
    bool flag = true;
    // Relative to the corner the point is (-10, 1), which is clamped to (0, 1) and shifted back to
    // (10, 21).
    EXPECT_EQ(Common::GetClosestPointOnTheRectBorder({10, 20}, {4, 2}, {0, 21}, flag),
              glm::vec2(10, 21));
    EXPECT_FALSE(flag);
    EXPECT_EQ(Common::GetClosestPointOnTheRectBorder({10, 20}, {4, 2}, {11, 21}, flag),
              glm::vec2(12, 21));
    EXPECT_TRUE(flag);
}

TEST(VectorHelpers, TiesGoToTheFirstCandidate) {
    // Both vectors have length 5, so the first is kept; 4.9 in the next line is really shorter.
    EXPECT_EQ(Common::SmallestVector(glm::vec2(3, 4), glm::vec2(-5, 0)), glm::vec2(3, 4));
    EXPECT_EQ(Common::SmallestVector(glm::vec2(3, 4), glm::vec2(0, 4.9f)), glm::vec2(0, 4.9f));
    EXPECT_EQ(Common::SmallestVector(glm::vec3(0, 0, 2), glm::vec3(1, 1, 1)), glm::vec3(1, 1, 1));

    const std::vector<glm::vec3> points{{5, 0, 0}, {1, 1, 0}, {-1, 1, 0}, {0, 1.5f, 0}};
    // The second and third points are both about 1.41 away, closer than the 1.5 of the last, and
    // the earlier one is taken.
    EXPECT_EQ(Common::GetClosestToPoint(points, {0, 0, 0}), glm::vec3(1, 1, 0));
    EXPECT_EQ(Common::GetClosestToPoint(points, {0, 2, 0}), glm::vec3(0, 1.5f, 0));
    // With no points there is nothing to choose, and the zero vector is returned.
    EXPECT_EQ(Common::GetClosestToPoint(std::vector<glm::vec2>{}, {1, 1}), glm::vec2(0, 0));
}

TEST(VectorHelpers, RotatePointAroundPivotTurnsAboutZ) {
    // The offset from the pivot is (1, 0); a quarter turn makes it (0, 1), and adding the pivot
    // gives (1, 2). The point keeps its z of 5.
    const glm::vec3 r = Common::RotatePointAroundPivot({2, 1, 5}, {1, 1, 0}, {0, 0, 90});
    EXPECT_NEAR(r.x, 1, 1e-6);
    EXPECT_NEAR(r.y, 2, 1e-6);
    EXPECT_EQ(r.z, 5);
    const glm::vec3 back = Common::RotatePointAroundPivot({3, 4, 0}, {0, 0, 0}, {0, 0, -180});
    EXPECT_NEAR(back.x, -3, 1e-5);
    EXPECT_NEAR(back.y, -4, 1e-5);
}

TEST(VectorHelpers, ClampTakesTheUpperBoundFirstAndTheLowerWins) {
    // The arguments are value, upper bound, lower bound, in that order.
    EXPECT_EQ(Common::Clamp(5, 3, 1), 3);
    EXPECT_EQ(Common::Clamp(0, 3, 1), 1);
    EXPECT_EQ(Common::Clamp(2, 3, 1), 2);
    // With the bounds crossed, 2 is first lowered to 1 and then raised to 3, so the lower bound
    // has the last word.
    EXPECT_EQ(Common::Clamp(2, 1, 3), 3);
}

TEST(VectorHelpers, SmallHelpers) {
    EXPECT_TRUE(Common::Determine(true));
    EXPECT_FALSE(Common::Determine(false));
    // A missing value counts as false.
    EXPECT_FALSE(Common::Determine(std::nullopt));
    EXPECT_EQ(Common::changeA({0.1f, 0.2f, 0.3f, 1}, 0.5f), glm::vec4(0.1f, 0.2f, 0.3f, 0.5f));
    EXPECT_EQ(Common::dividePerCoordinate({6, 8}, {2, 4}), glm::vec2(3, 2));
    EXPECT_EQ(Common::Square(-3), 9);
}

}  // namespace
