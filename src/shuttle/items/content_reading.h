#pragma once
// What the item content files share in reading: problems as "file:line: message", the file's
// text, its JSON with lines, and numbers with their bounds.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cruiser/catalog/entry_reader.h"
#include "help/content_problems.h"
#include "help/json_lines.h"

namespace Items::content_reading {

/// Collects a file's problems, each at its line.
using Problems = content::Problems;

/// The whole file, or none when it cannot be read.
std::optional<std::string> readText(const std::string& path);
/// The text as JSON with lines; false (reported) when it is no JSON object.
bool parse(const std::string& text, content::JsonWithLines& out, Problems& problems);
/// A number at least zero (above zero when positive), or the fallback (reported when given
/// but out of bounds, or missing while required).
float amount(catalog::EntryReader& in, std::string_view key, float fallback, bool positive,
             bool required = true);

}  // namespace Items::content_reading
