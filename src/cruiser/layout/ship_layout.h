#pragma once
// The stored cruiser layout: which block stands on which cell, turned how, and which wires
// join which blocks. Campaign level records and the endless save embed it.

#include <cstdint>
#include <optional>
#include <vector>

#include "core/common_grid.h"
#include "persistence/nrbf/mapping.h"

namespace ShipLayout {

/// A cell coordinate as the save files store it.
struct SerializableCell {
    std::int32_t x = 0;
    std::int32_t y = 0;

    SerializableCell() = default;
    SerializableCell(Vector2Int cell) : x(cell.x), y(cell.y) {}  // NOLINT: a cell, stored
    operator Vector2Int() const { return {x, y}; }               // NOLINT
    bool operator==(const SerializableCell&) const = default;
};

/// Sum of two stored cells where either may be missing: a missing side yields the other one.
std::optional<SerializableCell> operator+(const std::optional<SerializableCell>& a,
                                          const std::optional<SerializableCell>& b);

struct SaveBlock {
    std::int32_t ID = 0;
    std::optional<SerializableCell> coordinate;
    /// The block node's rotation about the view axis in degrees, 0 <= r < 360.
    float rotation = 0;
    bool operator==(const SaveBlock&) const = default;
};

struct SaveWire {
    std::optional<SerializableCell> fromPoint;
    std::optional<SerializableCell> toPoint;
    /// The cell of the wire line's first point minus fromPoint.
    std::optional<SerializableCell> offset;
    std::int32_t ID = 0;
    bool operator==(const SaveWire&) const = default;
};

struct Ship {
    std::optional<std::vector<SaveBlock>> blocks = std::vector<SaveBlock>{};
    std::optional<std::vector<SaveWire>> wires = std::vector<SaveWire>{};
    bool operator==(const Ship&) const = default;
};

/// A rotation as stored: degrees turned into [0, 360).
float StoredRotation(float degrees);

}  // namespace ShipLayout

// The stored names nest these classes inside the cruiser layout saver.
template <>
struct nrbf::Schema<ShipLayout::SerializableCell> {
    static constexpr std::string_view name = "ShipSaver+SerializableCell";
    template <class Io, class Self>
    static void fields(Io& io, Self& s) {
        io.field("x", s.x);
        io.field("y", s.y);
    }
};

template <>
struct nrbf::Schema<ShipLayout::SaveBlock> {
    static constexpr std::string_view name = "ShipSaver+Ship+SaveBlock";
    template <class Io, class Self>
    static void fields(Io& io, Self& s) {
        io.field("ID", s.ID);
        io.field("coordinate", s.coordinate);
        io.field("rotation", s.rotation);
    }
};

template <>
struct nrbf::Schema<ShipLayout::SaveWire> {
    static constexpr std::string_view name = "ShipSaver+Ship+SaveWire";
    template <class Io, class Self>
    static void fields(Io& io, Self& s) {
        io.field("fromPoint", s.fromPoint);
        io.field("toPoint", s.toPoint);
        io.field("offset", s.offset);
        io.field("ID", s.ID);
    }
};

template <>
struct nrbf::Schema<ShipLayout::Ship> {
    static constexpr std::string_view name = "ShipSaver+Ship";
    // Campaign records that hold the same cruiser share one stored layout.
    static constexpr bool shareEqual = true;
    template <class Io, class Self>
    static void fields(Io& io, Self& s) {
        io.list("blocks", s.blocks);
        io.list("wires", s.wires);
    }
};
