/*
 * Opens a content file, parses it with line numbers and hands it on only when its root is a JSON
 * object, so callers can look up members at once.
 */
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

}  // namespace enemy_content
