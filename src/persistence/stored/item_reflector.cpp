/*
 * Builds and searches the list of field records in an item snapshot. Adding a value first picks
 * the class that declares the field, then derives the record's signature from the kind of value
 * boxed, and appends record and value as one pair. Lookup scans the same list by field name alone.
 */
#include "persistence/stored/item_reflector.h"

#include <algorithm>
#include <type_traits>
#include <variant>

namespace Items {
namespace {

// The type as the runtime prints it in a field's signature: primitives by their short name,
// other classes by their full name.
std::string typeText(const nrbf::Boxed& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::int32_t>) {
                return "Int32";
            } else if constexpr (std::is_same_v<T, float>) {
                return "Single";
            } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
                return "System.String[]";
            } else if constexpr (std::is_same_v<T, std::vector<float>>) {
                return "Single[]";
            } else if constexpr (std::is_same_v<T, nrbf::EnumValue>) {
                // An enumeration contributes its own class name, so a boxed rarity under "rarity"
                // gets the signature "Items.RarityTypes rarity".
                return v.className;
            } else {
                return "System.Object";
            }
        },
        value);
}

}  // namespace

nrbf::FieldReference SavedField(std::string_view className, std::string_view fieldName,
                                const nrbf::Boxed& value) {
    nrbf::FieldReference f;
    f.Name = fieldName;
    f.AssemblyName = nrbf::kGameLibrary;
    f.ClassName = className;
    f.Signature = typeText(value) + " " + std::string(fieldName);
    return f;
}

void ItemReflector::Add(std::string_view fieldName, nrbf::Boxed value) {
    const bool baseField =
        std::find(kItemFields.begin(), kItemFields.end(), fieldName) != kItemFields.end();
    const std::string_view owner = baseField ? kItemClass : ItemClassName(actualType);
    // The move is only a cast here: SavedField reads the value before emplace_back constructs the
    // pair from it, so the signature sees it intact.
    fieldsValues.emplace_back(SavedField(owner, fieldName, value), std::move(value));
}

const nrbf::Boxed* ItemReflector::Get(std::string_view fieldName) const {
    for (const FieldValue& pair : fieldsValues) {
        // The pointer refers into the vector, so a later Add that reallocates invalidates it.
        if (pair.value1.Name == fieldName) return &pair.value2;
    }
    return nullptr;
}

}  // namespace Items
