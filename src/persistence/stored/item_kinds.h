#pragma once
// The two item enumerations the snapshots store, and their boxed form: a record of the
// enumeration's class with the one member `value__`.

#include <cstdint>
#include <string>
#include <string_view>

#include "persistence/nrbf/boxed.h"

namespace Items {

enum class RarityTypes : std::int32_t {
    Damaged = 0,
    Common = 1,
    Rare = 2,
    Epic = 3,
    Legendary = 4
};

enum class ItemTypes : std::int32_t { Guns = 0, Gadgets = 1, Hulls = 2 };

inline constexpr std::string_view kRarityTypesClass = "Items.RarityTypes";
inline constexpr std::string_view kItemTypesClass = "Items.ItemTypes";

inline nrbf::Boxed Box(RarityTypes r) {
    return nrbf::EnumValue{std::string(kRarityTypesClass), static_cast<std::int32_t>(r)};
}
inline nrbf::Boxed Box(ItemTypes t) {
    return nrbf::EnumValue{std::string(kItemTypesClass), static_cast<std::int32_t>(t)};
}

/// The stored name of the class that holds an item of this kind; empty for unknown kinds.
constexpr std::string_view ItemClassName(ItemTypes type) {
    switch (type) {
        case ItemTypes::Guns:
            return "Items.GunDetail";
        case ItemTypes::Gadgets:
            return "Items.Gadget";
        case ItemTypes::Hulls:
            return "Items.Hull";
    }
    return {};
}

}  // namespace Items
