/*
 * Builds a cruiser layout, a gun snapshot and a hull snapshot with fixed contents, so tests can
 * name the expected values and find fields by position. Each snapshot gets its kind and id first
 * and then its fields through Add, in an order the tests rely on. Both begin with the same seven
 * base fields, at 0 to 6, and the fields of the item's own class start at 7.
 */
#pragma once
// Small filled-in save records shared by the stored-form tests.

#include "cruiser/layout/ship_layout.h"
#include "persistence/stored/item_reflector.h"

namespace stored_samples {

inline ShipLayout::SerializableCell cell(int x, int y) {
    return ShipLayout::SerializableCell(Vector2Int{x, y});
}

inline ShipLayout::Ship ship() {
    ShipLayout::Ship s;
    // The last block has no cell, so each use of the sample also covers a null inside a list, and
    // the second has a negative coordinate.
    s.blocks = std::vector<ShipLayout::SaveBlock>{
        {99, cell(0, 0), 0}, {3, cell(1, -2), 270}, {7, std::nullopt, 90}};
    s.wires = std::vector<ShipLayout::SaveWire>{{cell(1, -2), cell(0, 0), cell(0, 1), 2}};
    return s;
}

/// A gun detail with every saved field of the item base class and of the gun class.
inline Items::ItemReflector gun(std::int32_t id) {
    Items::ItemReflector r;
    r.actualType = Items::ItemTypes::Guns;
    r.baseItemID = id;
    r.Add("Socket", 2);
    r.Add("ID", id);
    r.Add("title", std::vector<std::string>{"Лазер", "Laser"});
    r.Add("price", 150);
    r.Add("rarity", Items::Box(Items::RarityTypes::Epic));
    r.Add("type", Items::Box(Items::ItemTypes::Guns));
    r.Add("level", 4);
    r.Add("damage", std::vector<float>{12.5f, 0, 0, 3, -1});
    r.Add("fireRate", 2.5f);
    r.Add("bulletVelocity", 40.0f);
    r.Add("rotationSpeed", 180.0f);
    r.Add("maxDistanceToTarget", 25.0f);
    return r;
}

inline Items::ItemReflector hull(std::int32_t id) {
    Items::ItemReflector r;
    r.actualType = Items::ItemTypes::Hulls;
    r.baseItemID = id;
    r.Add("Socket", 1);
    r.Add("ID", id);
    r.Add("title", std::vector<std::string>{"Корпус", "Hull"});
    r.Add("price", 90);
    r.Add("rarity", Items::Box(Items::RarityTypes::Damaged));
    r.Add("type", Items::Box(Items::ItemTypes::Hulls));
    r.Add("level", 1);
    // The literal's type decides the boxed kind: 10.5f is kept as a Single, while the 1 above is
    // an Int32. Dropping the suffix would change what is stored.
    r.Add("maxHP", 10.5f);
    r.Add("maxSpeed", 12.0f);
    r.Add("acceleration", 10.0f);
    r.Add("angularSpeed", 0.0f);
    return r;
}

}  // namespace stored_samples
