/*
 * Reads content files and checks their values, reporting what is wrong through the problem list or
 * the entry reader instead of throwing.
 */
#include "shuttle/items/content_reading.h"

#include <fstream>
#include <sstream>

namespace Items::content_reading {

// An empty file gives an empty string; nullopt means it could not be opened.
std::optional<std::string> readText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

bool parse(const std::string& text, content::JsonWithLines& out, Problems& problems) {
    return content::parseObjectWithLines(text, out, problems, "the file must hold one object");
}

float amount(catalog::EntryReader& in, std::string_view key, float fallback, bool positive,
             bool required) {
    const auto v = in.number(key, required);
    if (!v) return fallback;
    // Zero passes unless positive is set; a refused value is reported and replaced by the
    // fallback.
    if (*v < 0 || (positive && *v == 0)) {
        in.fail(key, "\"" + std::string(key) + "\" must be " +
                         (positive ? "more than zero" : "zero or more"));
        return fallback;
    }
    return *v;
}

}  // namespace Items::content_reading
