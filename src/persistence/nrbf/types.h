#pragma once
// Record, member and primitive kinds of the binary object-graph format, with the small value
// types it stores beside the arithmetic ones.

#include <cstdint>
#include <string>
#include <string_view>

namespace nrbf {

enum class RecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

/// How a class member (or array element) is declared.
enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class PrimitiveType : std::uint8_t {
    None = 0,
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

enum class ArrayShape : std::uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

/// A decimal number kept as the text the runtime writes for it.
struct Decimal {
    std::string text;
    bool operator==(const Decimal&) const = default;
};

/// Ticks (100 ns) in the low 62 bits, the kind (0 none, 1 UTC, 2 local) in the top two.
struct DateTime {
    std::uint64_t raw = 0;
    std::int64_t ticks() const { return static_cast<std::int64_t>(raw & 0x3FFF'FFFF'FFFF'FFFFull); }
    int kind() const { return static_cast<int>(raw >> 62); }
    bool operator==(const DateTime&) const = default;
};

struct TimeSpan {
    std::int64_t ticks = 0;
    bool operator==(const TimeSpan&) const = default;
};

/// One UTF-16 code unit outside the surrogate range (the format stores it as UTF-8).
struct Char {
    char16_t code = 0;
    bool operator==(const Char&) const = default;
};

/// The runtime's name of a primitive ("Int32", "Single", ...); "?" for anything else.
std::string_view primitiveName(PrimitiveType type);
std::string_view recordName(std::uint8_t type);
bool isPrimitive(PrimitiveType type);

}  // namespace nrbf
