#pragma once
// The root of "endless.save": a running endless game (the level reached, the money, the
// cruiser layout).

#include <cstdint>
#include <optional>
#include <string_view>

#include "cruiser/layout/ship_layout.h"
#include "persistence/nrbf/mapping.h"

namespace EndlessSaver {

inline constexpr std::string_view kFileName = "endless.save";

struct EndlessWorldData {
    /// The endless level to play next.
    std::int32_t level = 0;
    std::int64_t money = 0;
    std::optional<ShipLayout::Ship> ship;
    bool operator==(const EndlessWorldData&) const = default;
};

}  // namespace EndlessSaver

template <>
struct nrbf::Schema<EndlessSaver::EndlessWorldData> {
    static constexpr std::string_view name = "EndlessSaver+EndlessWorldData";
    template <class Io, class Self>
    static void fields(Io& io, Self& s) {
        io.field("level", s.level);
        io.field("money", s.money);
        io.field("ship", s.ship);
    }
};
