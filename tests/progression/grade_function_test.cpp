// Level growth: every formula at the levels callers rely on, and the gain text of the grade
// tree's info panel.

#include "progression/grade_function.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Type = GradeFunction::FunctionTypes;

// Builds a record in one expression for the tables below. The defaults matter only to types that
// read them: `to` and `force` to the convergent one, `sqrtPlusOne` to the root.
GradeFunction make(Type type, float base, float multiplier, float to = 2, float force = 0.1f,
                   bool sqrtPlusOne = false) {
    GradeFunction f;
    f.type = type;
    f.baseValue = base;
    f.Multiplyer = multiplier;
    f.ConvergentTo = to;
    f.ConvergencyForce = force;
    f.sqrtUse1As2 = sqrtPlusOne;
    return f;
}

TEST(GradeFunctionTest, EachFormulaAtTheLevelsThatMatter) {
    struct Case {
        const char* what;
        GradeFunction f;
        int level;
        float value;
    };
    // Worked examples: linear 5 + 2.5 * 4 = 15; exponential 3 * 2^3 + 10 = 34; root 2 + 3 *
    // sqrt(9) = 11, and with the plus-one flag level 8 gives the same 11. For the convergent type
    // ConvergentTo is the distance from the base, so 4 climbs towards 4 + 6 = 10 and is at 7
    // halfway.
    const std::vector<Case> cases{
        {"default record at 0", GradeFunction{}, 0, 1},
        {"default record at 10", GradeFunction{}, 10, 11},
        {"linear slope", make(Type::Linear, 5, 2.5f), 4, 15},
        {"exponential at 0 adds the constant", make(Type::Exponential, 3, 2, 10), 0, 13},
        {"exponential doubles", make(Type::Exponential, 3, 2, 10), 3, 34},
        {"exponential with base 1 is constant", make(Type::Exponential, 3, 1, 10), 50, 13},
        {"convergent starts at the base", make(Type::Convergent, 4, 1, 6), 0, 4},
        {"convergent halfway at 2/force", make(Type::Convergent, 4, 1, 6, 0.1f), 20, 7},
        {"sqrt at 0", make(Type::Sqrt, 2, 3), 0, 2},
        {"sqrt plus one at 0", make(Type::Sqrt, 2, 3, 2, 0.1f, true), 0, 5},
        {"sqrt of 9", make(Type::Sqrt, 2, 3), 9, 11},
        {"sqrt plus one at 8", make(Type::Sqrt, 2, 3, 2, 0.1f, true), 8, 11},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(c.f.GetValue(c.level), c.value) << c.what;
    }
}

TEST(GradeFunctionTest, ConvergentNeverPassesItsLimitAndUnknownTypesGiveZero) {
    const GradeFunction f = make(Type::Convergent, 4, 1, 6, 0.1f);
    for (int level : {1, 100, 100000, INT32_MAX}) {
        // The limit itself is allowed, because at very high levels a float rounds to exactly 10.
        EXPECT_LE(f.GetValue(level), 10.0f) << level;
        EXPECT_GT(f.GetValue(level), 4.0f) << level;
    }
    GradeFunction odd;
    // A number outside the known types, as a bad cast could give. GetValue falls back to 0.
    odd.type = static_cast<Type>(7);
    EXPECT_EQ(odd.GetValue(3), 0);
    // The last level keeps a finite root instead of wrapping below zero.
    EXPECT_TRUE(std::isfinite(make(Type::Sqrt, 0, 1, 2, 0.1f, true).GetValue(INT32_MAX)));
}

TEST(GradeFunctionTest, TheGainTextIsAPercentOfTheCurrentValueOrTheNextValue) {
    struct Case {
        GradeFunction f;
        int level;
        const char* text;
    };
    // The percentage is the next value over the current one, minus 1: from 3 to 4 is 33,33. From 0
    // there is nothing to divide by, so the next value is shown without a percent sign. The plus
    // is a fixed prefix, which is why 4 to 3 reads "+-25%".
    const std::vector<Case> cases{
        {make(Type::Linear, 2, 1), 0, "+50%"},          // 2 to 3
        {make(Type::Linear, 3, 1), 0, "+33,33%"},       // comma, two digits
        {make(Type::Linear, 0, 3), 0, "+3"},            // from 0: the next value itself
        {make(Type::Linear, 4, -1), 0, "+-25%"},        // shrinking keeps the plus sign
        {make(Type::Linear, 1, 0), 5, "+0%"},           // flat
        {make(Type::Linear, 0, 1.0f / 3), 0, "+0,33"},  // the next value to two digits
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.f.GetNextLevelGainPercent(c.level), c.text) << c.text;
    }
}

}  // namespace
