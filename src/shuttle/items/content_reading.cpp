#include "shuttle/items/content_reading.h"

#include <fstream>
#include <sstream>

namespace Items::content_reading {

std::optional<std::string> readText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

bool parse(const std::string& text, content::JsonWithLines& out, Problems& problems) {
    std::string error;
    int line = 0;
    if (!content::parseJsonWithLines(text, out, error, line)) {
        problems.add(line, error);
        return false;
    }
    if (!out.root.is_object()) {
        problems.add(1, "the file must hold one object");
        return false;
    }
    return true;
}

float amount(catalog::EntryReader& in, std::string_view key, float fallback, bool positive,
             bool required) {
    const auto v = in.number(key, required);
    if (!v) return fallback;
    if (*v < 0 || (positive && *v == 0)) {
        in.fail(key, "\"" + std::string(key) + "\" must be " +
                         (positive ? "more than zero" : "zero or more"));
        return fallback;
    }
    return *v;
}

}  // namespace Items::content_reading
