#include "enemies/content_file.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace enemy_content {

std::optional<content::JsonWithLines> readFile(const std::string& contentDir,
                                               const std::string& name, Problems& problems) {
    std::ifstream in(std::filesystem::path(contentDir) / name, std::ios::binary);
    if (!in) {
        problems.add(0, "missing or unreadable");
        return std::nullopt;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    content::JsonWithLines parsed;
    std::string syntax;
    int line = 0;
    if (!content::parseJsonWithLines(buffer.str(), parsed, syntax, line)) {
        problems.add(line, syntax);
        return std::nullopt;
    }
    if (!parsed.root.is_object()) {
        problems.add(0, "the root must be an object");
        return std::nullopt;
    }
    return parsed;
}

GradeFunction readGradeFunction(const nlohmann::json& value, std::string& problem) {
    GradeFunction f;
    problem.clear();
    if (!value.is_object()) {
        problem = "a growth function must be an object";
        return f;
    }
    using T = GradeFunction::FunctionTypes;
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
    return f;
}

}  // namespace enemy_content
