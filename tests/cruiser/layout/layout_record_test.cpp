/*
 * Checks the stored form of a ship layout without a running scene. A sample layout goes to bytes
 * and back and must compare equal, both with its wire list and without it. The type names written
 * into the bytes are checked as well, and so are the sum of optional cells and the rotation range.
 */
#include <gtest/gtest.h>

#include "cruiser/layout/ship_layout.h"

namespace {

using ShipLayout::SaveBlock;
using ShipLayout::SaveWire;
using ShipLayout::SerializableCell;
using ShipLayout::Ship;

// Pairs a complete wire with an empty one, so that present and absent points both make the trip.
Ship sampleShip() {
    Ship ship;
    ship.blocks = std::vector<SaveBlock>{{99, SerializableCell({100, 100}), 0},
                                         {3, SerializableCell({101, 100}), 270}};
    SaveWire wire;
    wire.fromPoint = SerializableCell({100, 100});
    wire.toPoint = SerializableCell({101, 100});
    wire.offset = SerializableCell({0, 1});
    wire.ID = 500;
    ship.wires = std::vector<SaveWire>{wire, SaveWire{}};  // the second lost an end: no points
    return ship;
}

TEST(LayoutRecord, ALayoutReadsBackEqualUnderItsStoredNames) {
    const Ship ship = sampleShip();
    const std::vector<std::uint8_t> bytes = nrbf::toBytes(ship);
    EXPECT_EQ(nrbf::fromBytes<Ship>(bytes, "layout"), ship);
    const std::string text(bytes.begin(), bytes.end());
    for (const char* name : {"ShipSaver+Ship", "ShipSaver+Ship+SaveBlock",
                             "ShipSaver+Ship+SaveWire", "ShipSaver+SerializableCell"}) {
        EXPECT_NE(text.find(name), std::string::npos) << name;
    }
}

// An absent wire list must come back absent, not as an empty list.
TEST(LayoutRecord, ALayoutWithoutWiresStaysWithoutWires) {
    Ship ship = sampleShip();
    ship.wires.reset();
    const Ship back = nrbf::fromBytes<Ship>(nrbf::toBytes(ship), "layout");
    EXPECT_FALSE(back.wires.has_value());
    EXPECT_EQ(back.blocks, ship.blocks);
}

TEST(LayoutRecord, CellSumsTreatAMissingSideAsAbsent) {
    const std::optional<SerializableCell> none;
    const std::optional<SerializableCell> a = SerializableCell({2, 3});
    const std::optional<SerializableCell> b = SerializableCell({-1, 4});
    EXPECT_EQ(none + b, b);
    EXPECT_EQ(a + none, a);
    EXPECT_EQ(none + none, none);
    EXPECT_EQ(a + b, SerializableCell({1, 7}));
}

TEST(LayoutRecord, RotationsAreStoredWithinOneTurn) {
    // -90 + 360 = 270 and 450 - 360 = 90. For -1e-6 the sum rounds to 360 as a float, which has to
    // become 0.
    const std::pair<float, float> cases[] = {{0, 0},   {270, 270}, {-90, 270},
                                             {360, 0}, {450, 90},  {-1e-6f, 0}};
    for (const auto& [given, stored] : cases) {
        EXPECT_FLOAT_EQ(ShipLayout::StoredRotation(given), stored) << given;
    }
}

}  // namespace
