/*
 * Implements the lookups on values and classes and the making of plain arrays. Members are found
 * by name through ClassInfo::indexOf, whose result also indexes the object's values, since both
 * lists run in declaration order.
 */
#include "persistence/nrbf/graph.h"

namespace nrbf {

PrimitiveType Value::primitive() const {
    // Indexed like Value::Data.
    static constexpr PrimitiveType kinds[] = {
        PrimitiveType::None,     PrimitiveType::None,     PrimitiveType::Boolean,
        PrimitiveType::Byte,     PrimitiveType::SByte,    PrimitiveType::Char,
        PrimitiveType::Decimal,  PrimitiveType::Double,   PrimitiveType::Int16,
        PrimitiveType::Int32,    PrimitiveType::Int64,    PrimitiveType::Single,
        PrimitiveType::TimeSpan, PrimitiveType::DateTime, PrimitiveType::UInt16,
        PrimitiveType::UInt32,   PrimitiveType::UInt64,
    };
    // Catches a type added to or removed from Data without the table; a mere reordering would
    // pass, so keep both in the same order.
    static_assert(std::size(kinds) == std::variant_size_v<Data>);
    return kinds[data.index()];
}

// A linear search; with duplicate names the first one wins.
int ClassInfo::indexOf(std::string_view member) const {
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (members[i].name == member) return static_cast<int>(i);
    }
    return -1;
}

// The pointer leads into the values vector, so resizing that vector invalidates it.
const Value* ClassObject::member(std::string_view name) const {
    const int i = info->indexOf(name);
    return i < 0 ? nullptr : &values[static_cast<std::size_t>(i)];
}

Value* ClassObject::member(std::string_view name) {
    const int i = info->indexOf(name);
    return i < 0 ? nullptr : &values[static_cast<std::size_t>(i)];
}

ArrayObject* Graph::makeArray(MemberType elementType, std::size_t length) {
    ArrayObject* array = makeArray();
    array->elementType = std::move(elementType);
    array->lengths = {static_cast<std::int32_t>(length)};
    // New elements are default values, which means null.
    array->elements.resize(length);
    return array;
}

}  // namespace nrbf
