#pragma once
// The three-part item currency as the general save stores it.

#include <cstdint>

#include "persistence/nrbf/mapping.h"

namespace Items {

struct ItemParts {
    std::int32_t _gunParts = 0;
    std::int32_t _hullParts = 0;
    std::int32_t _gadgetParts = 0;
    /// A count changed since the labels were last written.
    bool IsDirty = true;
    bool operator==(const ItemParts&) const = default;
};

}  // namespace Items

template <>
struct nrbf::Schema<Items::ItemParts> {
    static constexpr std::string_view name = "Items.ItemParts";
    template <class Io, class Self>
    static void fields(Io& io, Self& s) {
        io.field("_gunParts", s._gunParts);
        io.field("_hullParts", s._hullParts);
        io.field("_gadgetParts", s._gadgetParts);
        io.field("IsDirty", s.IsDirty);
    }
};
