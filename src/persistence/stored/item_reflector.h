#pragma once
// An item snapshot: the template's index, the item's kind and the values of its saved fields,
// each paired with the runtime's record of the field it came from.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/value_pair.h"
#include "persistence/nrbf/boxed.h"
#include "persistence/nrbf/field_reference.h"
#include "persistence/nrbf/mapping.h"
#include "persistence/stored/item_kinds.h"

namespace Items {

/// The saved fields declared by the item base class, in declaration order; the fields of the
/// item's own class follow them in a snapshot.
inline constexpr std::array<std::string_view, 7> kItemFields = {"Socket", "ID",   "title", "price",
                                                                "rarity", "type", "level"};
inline constexpr std::string_view kItemClass = "Items.Item";

using FieldValue = Common::ValuePair<nrbf::FieldReference, nrbf::Boxed>;

struct ItemReflector {
    std::vector<FieldValue> fieldsValues;
    ItemTypes actualType = ItemTypes::Guns;
    std::int32_t baseItemID = 0;

    /// Appends a saved field: looked up on the item base class for its own fields, else on the
    /// class of `actualType`; the signature follows the value's kind ("Int32 Socket").
    void Add(std::string_view fieldName, nrbf::Boxed value);
    /// The stored value of the first field of that name; null when there is none.
    const nrbf::Boxed* Get(std::string_view fieldName) const;

    bool operator==(const ItemReflector&) const = default;
};

/// The record of a saved field of `className` holding values like `value`.
nrbf::FieldReference SavedField(std::string_view className, std::string_view fieldName,
                                const nrbf::Boxed& value);

}  // namespace Items

template <>
struct nrbf::Schema<Items::FieldValue> {
    // The pair is a generic class nested in Common, closed over the reflected field and object.
    static constexpr std::string_view name =
        "Common+ValuePair`2[[System.Reflection.FieldInfo, mscorlib, Version=4.0.0.0, "
        "Culture=neutral, PublicKeyToken=b77a5c561934e089],[System.Object, mscorlib, "
        "Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089]]";
    template <class Io, class Self>
    static void fields(Io& io, Self& s) {
        io.field("value1", s.value1);
        io.boxed("value2", s.value2);
    }
};

template <>
struct nrbf::Schema<Items::ItemReflector> {
    static constexpr std::string_view name = "Items.ItemReflector";
    template <class Io, class Self>
    static void fields(Io& io, Self& s) {
        io.list("fieldsValues", s.fieldsValues);
        io.field("actualType", s.actualType);
        io.field("baseItemID", s.baseItemID);
    }
};
