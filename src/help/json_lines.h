#pragma once
// JSON text read together with where things stand in it: the line of every element of the
// root object's arrays and of each key directly inside such an element, and likewise of every
// key of the root object and the keys directly inside its value, so that a problem in one
// entry of a content file can be reported at its line.

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "help/content_problems.h"

namespace content {

struct JsonElementLines {
    /// Line of the element's first character (1-based).
    int line = 0;
    /// Line of each key of the element, when it is an object.
    std::map<std::string, int, std::less<>> keys;

    /// The line of a key, or of the element when the key is absent.
    int lineOf(std::string_view key) const {
        auto it = keys.find(key);
        return it == keys.end() ? line : it->second;
    }
};

struct JsonWithLines {
    nlohmann::json root;
    /// For each array directly under the root object, its elements in order.
    std::map<std::string, std::vector<JsonElementLines>, std::less<>> arrays;
    /// For each key of the root object, its line and (when its value is an object) the lines
    /// of that object's keys.
    std::map<std::string, JsonElementLines, std::less<>> members;
};

/// The root object's own lines, for a reader of its keys: line 1 and the line of each key.
JsonElementLines rootLines(const JsonWithLines& parsed);

/// Parses text; on a syntax error returns false with the message and its line.
bool parseJsonWithLines(const std::string& text, JsonWithLines& out, std::string& error,
                        int& errorLine);

/// Parses a content file that must hold one object; false, with the syntax error at its line
/// or notAnObject at line 1, otherwise.
bool parseObjectWithLines(const std::string& text, JsonWithLines& out, Problems& problems,
                          const std::string& notAnObject);

}  // namespace content
