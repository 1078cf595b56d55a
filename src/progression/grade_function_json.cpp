/*
 * Turns the JSON form of a growth function into a GradeFunction. Members that are left out keep
 * the defaults of GradeFunction. The first fault ends the reading with a message in problem, and
 * the function comes back half filled, so callers must test problem before using the result.
 */
#include "progression/grade_function_json.h"

#include <cmath>
#include <string>
#include <utility>

GradeFunction readGradeFunction(const nlohmann::json& value, std::string& problem) {
    GradeFunction f;
    problem.clear();
    if (!value.is_object()) {
        problem = "a growth function must be an object";
        return f;
    }
    using T = GradeFunction::FunctionTypes;
    // Without a type the function stays Linear, the default of GradeFunction.
    if (auto it = value.find("type"); it != value.end()) {
        const std::string type = it->is_string() ? it->get<std::string>() : "";
        if (type == "Linear") {
            f.type = T::Linear;
        } else if (type == "Exponential") {
            f.type = T::Exponential;
        } else if (type == "Convergent") {
            f.type = T::Convergent;
        } else if (type == "Sqrt") {
            f.type = T::Sqrt;
        } else {
            problem = "\"type\" must be Linear, Exponential, Convergent or Sqrt";
            return f;
        }
    }
    // Each entry ties a member's name to the field it fills. A further number needs an entry here
    // and a test in the finite check below.
    const std::pair<const char*, float*> numbers[] = {{"baseValue", &f.baseValue},
                                                      {"Multiplyer", &f.Multiplyer},
                                                      {"ConvergentTo", &f.ConvergentTo},
                                                      {"ConvergencyForce", &f.ConvergencyForce}};
    for (const auto& [name, out] : numbers) {
        auto it = value.find(name);
        if (it == value.end()) continue;
        if (!it->is_number()) {
            problem = std::string("\"") + name + "\" must be a number";
            return f;
        }
        *out = it->get<float>();
    }
    if (auto it = value.find("sqrtUse1As2"); it != value.end()) {
        if (!it->is_boolean()) {
            problem = "\"sqrtUse1As2\" must be true or false";
            return f;
        }
        f.sqrtUse1As2 = it->get<bool>();
    }
    // A number like 1e300 is valid JSON but lies beyond the range of float, so the check comes
    // after the conversion.
    if (!std::isfinite(f.baseValue) || !std::isfinite(f.Multiplyer) ||
        !std::isfinite(f.ConvergentTo) || !std::isfinite(f.ConvergencyForce)) {
        problem = "every number must be finite";
    }
    return f;
}
