#include "progression/grade_function.h"

#include <cmath>

#include "core/common_text.h"

float GradeFunction::GetValue(std::int32_t level) const {
    const auto L = static_cast<float>(level);
    switch (type) {
        case FunctionTypes::Linear:
            return baseValue + Multiplyer * L;
        case FunctionTypes::Exponential:
            return ConvergentTo + baseValue * std::pow(Multiplyer, L);
        case FunctionTypes::Convergent:
            return baseValue + (ConvergentTo * ConvergencyForce * L) / (ConvergencyForce * L + 2);
        case FunctionTypes::Sqrt: {
            // The level sum is whole before it goes under the root; widened so the last
            // level does not wrap.
            const std::int64_t under = static_cast<std::int64_t>(level) + (sqrtUse1As2 ? 1 : 0);
            return baseValue + std::sqrt(static_cast<float>(under)) * Multiplyer;
        }
    }
    return 0;
}

std::string GradeFunction::GetNextLevelGainPercent(std::int32_t currentLevel) const {
    const float cur = GetValue(currentLevel);
    // The level after the last one stays the last one.
    const std::int32_t nextLevel = currentLevel < INT32_MAX ? currentLevel + 1 : currentLevel;
    const float next = GetValue(nextLevel);
    if (cur != 0) return "+" + Common::RoundToString((next - cur) * 100 / cur, 2, true) + "%";
    return "+" + Common::RoundToString(next, 2, true);
}
