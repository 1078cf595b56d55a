#pragma once
// How a quantity grows with an integer level: grade tree nodes and their prices, the upgrade
// panels, the spawner's modifiers by level, the endless generator's wave counts and chance
// curves. Authored on whatever holds it; the code only evaluates it.

#include <cstdint>
#include <string>

class GradeFunction {
  public:
    enum class FunctionTypes : std::int32_t {
        Linear = 0,
        Exponential = 1,
        Convergent = 2,
        Sqrt = 3
    };

    /// Level-0 value of Linear, Convergent and Sqrt; scale of the power term of Exponential.
    float baseValue = 1;
    /// Sqrt only: one more level under the root.
    bool sqrtUse1As2 = false;
    FunctionTypes type = FunctionTypes::Linear;
    /// Convergent: what is added on top of baseValue in the limit; Exponential: a constant
    /// added to the result.
    float ConvergentTo = 2;
    /// Convergent: how fast the limit is approached.
    float ConvergencyForce = 0.1f;
    /// Linear: slope; Exponential: base of the power; Sqrt: factor of the root.
    float Multiplyer = 1;

    /// The value at a level; any integer is accepted, and an unknown type gives 0.
    float GetValue(std::int32_t level) const;
    /// What the next level adds, for the grade tree's info panel: "+50%" as a share of the
    /// current value, or "+3" (the next value) when the current one is 0.
    std::string GetNextLevelGainPercent(std::int32_t currentLevel) const;
};
