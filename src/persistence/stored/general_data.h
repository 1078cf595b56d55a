#pragma once
// The root of "general.save": what carries over between modes (grade points, the shuttle's
// inventory as item snapshots, the item currency).

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "persistence/nrbf/mapping.h"
#include "persistence/stored/item_parts.h"
#include "persistence/stored/item_reflector.h"

namespace GeneralSaver {

inline constexpr std::string_view kFileName = "general.save";

struct GeneralData {
    std::int64_t gradePoints = 0;
    /// One snapshot per inventory item, in inventory order.
    std::optional<std::vector<Items::ItemReflector>> saveInventory =
        std::vector<Items::ItemReflector>{};
    std::optional<Items::ItemParts> itemParts = Items::ItemParts{};
    bool operator==(const GeneralData&) const = default;
};

}  // namespace GeneralSaver

template <>
struct nrbf::Schema<GeneralSaver::GeneralData> {
    static constexpr std::string_view name = "GeneralSaver+GeneralData";
    template <class Io, class Self>
    static void fields(Io& io, Self& s) {
        io.field("gradePoints", s.gradePoints);
        io.list("saveInventory", s.saveInventory);
        io.field("itemParts", s.itemParts);
    }
};
