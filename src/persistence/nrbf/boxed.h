#pragma once
// What an object-typed member of a save class may hold: null, a boxed 32-bit integer or float,
// an array of strings or floats, or an enumeration value.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace nrbf {

/// A boxed enumeration: a record of the enum class with the one member `value__`.
struct EnumValue {
    std::string className;
    std::int32_t value = 0;
    bool operator==(const EnumValue&) const = default;
};

using Boxed = std::variant<std::monostate, std::int32_t, float, std::vector<std::string>,
                           std::vector<float>, EnumValue>;

}  // namespace nrbf
