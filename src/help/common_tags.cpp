/*
 * Searches and edits tag markup as plain strings, by literal matches and without parsing, so
 * nesting and tag attributes mean nothing to it. The functions hand back a changed copy and keep
 * no state; text with nothing to replace comes back as it was. The content lookup builds its
 * search strings with MakeTag.
 */
#include "help/common_tags.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/common_log.h"

namespace Common {

std::string MakeTag(const std::string& str, bool isClosingTag) {
    return (isClosingTag ? "</" : "<") + str + ">";
}

std::string GetTagContents(const std::string& str, const std::string& tag,
                           std::pair<int, int>& range) {
    if (str.empty() || tag.empty()) {
        range = {0, 0};
        return str;
    }
    const std::string open = MakeTag(tag, false), close = MakeTag(tag, true);
    const std::size_t a = str.find(open);
    const std::size_t b = str.find(close);
    if (a == std::string::npos || b == std::string::npos) {
        DebugLogError("Tag contents couldn't be found! tag = " + tag);
        return str;
    }
    // Both ends are inclusive: for "ab<i>x</i>" and tag "i", a is 2 and b is 6, so range is (2, 9)
    // and the contents start at 5.
    range = {static_cast<int>(a), static_cast<int>(b + close.size() - 1)};
    const std::size_t from = a + open.size();
    // A closing tag that stands before the opening one gives an empty string; without the test the
    // unsigned length would wrap.
    return b > from ? str.substr(from, b - from) : std::string();
}

std::string GetTagContents(const std::string& str, const std::string& tag) {
    std::pair<int, int> range;
    return GetTagContents(str, tag, range);
}

std::string ReplaceFirst(const std::string& text, const std::string& search,
                         const std::string& replace) {
    if (search.empty()) return text;
    const std::size_t at = text.find(search);
    if (at == std::string::npos) return text;
    std::string out = text;
    out.replace(at, search.size(), replace);
    return out;
}

std::string ReplaceFirstAfter(const std::string& text, const std::string& firstSearch,
                              const std::string& secondSearch, const std::string& replace) {
    const std::size_t first = text.find(firstSearch);
    if (first == std::string::npos || secondSearch.empty()) return text;
    // Starts at firstSearch itself, so a match inside it counts too.
    const std::size_t second = text.find(secondSearch, first);
    if (second == std::string::npos) return text;
    std::string out = text;
    out.replace(second, secondSearch.size(), replace);
    return out;
}

std::string CreateColorTag(glm::vec4 col, const std::string& str) {
    auto byte = [](float v) {
        // Clamping keeps a channel at two hex digits, which hex has room for: 0.85 gives 216.75,
        // rounded to 217, written D9.
        return static_cast<unsigned>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    char hex[9];
    std::snprintf(hex, sizeof hex, "%02X%02X%02X%02X", byte(col.r), byte(col.g), byte(col.b),
                  byte(col.a));
    std::string out = std::string("<color=#") + hex + ">";
    if (!str.empty()) out += str + "</color>";
    return out;
}

}  // namespace Common

namespace help {

using namespace Common;

std::string ReplaceAll(std::string text, const std::string& search, const std::string& replace) {
    if (search.empty()) return text;
    std::size_t at = 0;
    while ((at = text.find(search, at)) != std::string::npos) {
        text.replace(at, search.size(), replace);
        // Steps over the inserted text, so turning "\n" into "\r\n" does not find its own line
        // break again.
        at += replace.size();
    }
    return text;
}

}  // namespace help
