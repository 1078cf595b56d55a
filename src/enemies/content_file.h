#pragma once
// Reading the enemy and level content files: a JSON file with the lines of its entries, and the
// authored growth functions inside them, each problem as "file:line: message".

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "cruiser/catalog/entry_reader.h"
#include "help/content_problems.h"
#include "help/json_lines.h"
#include "progression/grade_function_json.h"

namespace enemy_content {

/// Problems are collected as "name:line: message", name relative to the content folder.
using Problems = content::Problems;

/// The file under the content folder, parsed with lines; none (reported) when it is missing,
/// unreadable, not JSON or not an object.
std::optional<content::JsonWithLines> readFile(const std::string& contentDir,
                                               const std::string& name, Problems& problems);

/// Calls each(k, reader) for the first count elements of an authored array, each read with its
/// lines; an element that is not an object is reported as "a WHAT must be an object".
template <class Each>
void forEachObject(const nlohmann::json& list, const std::vector<content::JsonElementLines>& lines,
                   std::size_t count, const std::string& what, Problems& problems, Each&& each) {
    for (std::size_t k = 0; k < list.size() && k < count; ++k) {
        const content::JsonElementLines where =
            k < lines.size() ? lines[k] : content::JsonElementLines{};
        if (!list[k].is_object()) {
            problems.add(where.line, "a " + what + " must be an object");
            continue;
        }
        catalog::EntryReader reader(list[k], where);
        each(k, reader);
    }
}

}  // namespace enemy_content
