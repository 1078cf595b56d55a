#pragma once
// A small set of integers made of closed ranges and single values; build items use it to say
// which block IDs they accept next to them. Text form: "1-3 7-9 5".

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/common_grid.h"

class NumberEnumeration {
  public:
    /// Closed intervals: x is the low end, y the high end.
    std::vector<Vector2Int> ranges;
    std::vector<int> soloValues;

    NumberEnumeration() = default;
    NumberEnumeration(std::vector<Vector2Int> ranges, std::vector<int> soloValues)
        : ranges(std::move(ranges)), soloValues(std::move(soloValues)) {}

    bool Contains(int value) const;
    std::string ToString() const;

    /// Parses the text form; the empty text gives none, a malformed one logs and gives none.
    static std::optional<NumberEnumeration> GetFromString(std::string_view source);

    friend bool operator==(const NumberEnumeration&, const NumberEnumeration&) = default;
};
