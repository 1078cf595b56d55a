/*
 * Reads typed fields out of one JSON object and keeps the first problem met, with its line. The
 * getters return an empty optional both for a failed field and for an absent optional one; ok()
 * tells the two apart. Since later problems are ignored, a caller can read a run of fields and
 * check ok() once at the end. The reader holds only references, so the JSON element and its line
 * table must outlive it.
 */
#pragma once
// Reading one entry of a catalog content file: typed fields with the line of the first
// problem, so the loaders can report "file:line: message" and skip the entry.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "help/json_lines.h"

namespace catalog {

/// Reads one entry's fields, remembering the first problem with its line.
class EntryReader {
  public:
    EntryReader(const nlohmann::json& element, const content::JsonElementLines& lines)
        : element_(element), lines_(lines) {}

    bool ok() const { return !problem_; }
    // Call only when ok() is false: until then there is no string to refer to.
    const std::string& problem() const { return *problem_; }
    int problemLine() const { return problemLine_; }

    void fail(std::string_view key, std::string message) {
        if (problem_) return;
        problem_ = std::move(message);
        // An empty key means the entry as a whole; a missing field has no line of its own, so it
        // is reported on the entry's.
        problemLine_ = key.empty() ? lines_.line : lines_.lineOf(key);
    }

    // The result points into the entry's own JSON. Null for a required field means that the
    // problem is already recorded.
    const nlohmann::json* field(std::string_view key, bool required) {
        auto it = element_.find(key);
        if (it == element_.end()) {
            if (required) fail("", "missing \"" + std::string(key) + "\"");
            return nullptr;
        }
        return &*it;
    }

    std::optional<int> integer(std::string_view key, bool required = true) {
        const nlohmann::json* v = field(key, required);
        if (!v) return std::nullopt;
        // A number written as 20.0 is stored as floating point and is refused here too.
        if (!v->is_number_integer()) return wrongType(key, "a whole number");
        // Taken at 64 bits first, so that 3000000000 meets the range check instead of being
        // narrowed to some other int.
        const auto value = v->get<std::int64_t>();
        if (value < INT32_MIN || value > INT32_MAX) return wrongType(key, "a 32-bit number");
        return static_cast<int>(value);
    }

    std::optional<float> number(std::string_view key, bool required = true) {
        const nlohmann::json* v = field(key, required);
        if (!v) return std::nullopt;
        if (!v->is_number()) return wrongType(key, "a number");
        return v->get<float>();
    }

    std::optional<std::string> text(std::string_view key, bool required = true) {
        const nlohmann::json* v = field(key, required);
        if (!v) return std::nullopt;
        if (!v->is_string()) return wrongType(key, "a string");
        return v->get<std::string>();
    }

    /// An array of exactly count numbers.
    std::optional<std::vector<float>> numbers(std::string_view key, std::size_t count) {
        const nlohmann::json* v = field(key, true);
        if (!v) return std::nullopt;
        const std::string expected = "an array of " + std::to_string(count) + " numbers";
        if (!v->is_array() || v->size() != count) return wrongType(key, expected);
        std::vector<float> out;
        for (const nlohmann::json& x : *v) {
            if (!x.is_number()) return wrongType(key, expected);
            out.push_back(x.get<float>());
        }
        return out;
    }

    /// A number inside an object field ("energy": {"max": ...}).
    std::optional<float> inner(std::string_view key, const nlohmann::json& object,
                               std::string_view name, bool required) {
        auto it = object.find(name);
        const std::string path = std::string(key) + "." + std::string(name);
        if (it == object.end()) {
            // The message shows the full path, such as "energy.max", but the line is looked up by
            // the outer key.
            if (required) fail(key, "missing \"" + path + "\"");
            return std::nullopt;
        }
        if (!it->is_number()) return wrongType(key, "a number", path);
        return it->get<float>();
    }

  private:
    // Returns nullopt_t, which converts to an empty optional of whatever type the calling getter
    // returns.
    std::nullopt_t wrongType(std::string_view key, std::string_view expected,
                             std::string_view shown = {}) {
        fail(key, "\"" + std::string(shown.empty() ? key : shown) + "\" must be " +
                      std::string(expected));
        return std::nullopt;
    }

    const nlohmann::json& element_;
    const content::JsonElementLines& lines_;
    std::optional<std::string> problem_;
    int problemLine_ = 0;
};

}  // namespace catalog
