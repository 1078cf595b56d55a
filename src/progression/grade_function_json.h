#pragma once
// A growth function as content writes it: {"type": "Linear" | "Exponential" | "Convergent" |
// "Sqrt", "baseValue", "Multiplyer", "ConvergentTo", "ConvergencyForce", "sqrtUse1As2"}, every
// member but the type optional.

#include <nlohmann/json.hpp>
#include <string>

#include "progression/grade_function.h"

/// The function; problem tells what is wrong, or is left empty.
GradeFunction readGradeFunction(const nlohmann::json& value, std::string& problem);
