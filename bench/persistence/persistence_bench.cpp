// Writing and reading a save the size of a large cruiser: 1,000 blocks, 500 wires and an
// inventory of 200 item snapshots, the stored shapes of the layout and snapshot classes.
// Goal: under 5 ms each way. The file size is reported as the "file_bytes" counter.

#include <benchmark/benchmark.h>

#include "persistence/nrbf/field_reference.h"
#include "persistence/nrbf/mapping.h"

namespace {

struct Cell {
    std::int32_t x = 0, y = 0;
};
struct SaveBlock {
    std::int32_t ID = 0;
    Cell coordinate;
    float rotation = 0;
};
struct SaveWire {
    std::optional<Cell> fromPoint, toPoint, offset;
    std::int32_t ID = 0;
};
struct Ship {
    std::vector<SaveBlock> blocks;
    std::vector<SaveWire> wires;
};
struct FieldValue {
    nrbf::FieldReference value1;
    nrbf::Boxed value2;
};
enum class ItemTypes : std::int32_t { Guns = 0, Gadgets = 1, Hulls = 2 };
struct ItemReflector {
    std::vector<FieldValue> fieldsValues;
    ItemTypes actualType = ItemTypes::Guns;
    std::int32_t baseItemID = 0;
};
struct Layout {
    Ship ship;
    std::vector<ItemReflector> saveInventory;
};

}  // namespace

template <>
struct nrbf::Schema<Cell> {
    static constexpr std::string_view name = "ShipSaver+SerializableCell";
    template <class Io, class Self>
    static void fields(Io& io, Self& s) {
        io.field("x", s.x);
        io.field("y", s.y);
    }
};
template <>
struct nrbf::Schema<SaveBlock> {
    static constexpr std::string_view name = "ShipSaver+Ship+SaveBlock";
    template <class Io, class Self>
    static void fields(Io& io, Self& s) {
        io.field("ID", s.ID);
        io.field("coordinate", s.coordinate);
        io.field("rotation", s.rotation);
    }
};
template <>
struct nrbf::Schema<SaveWire> {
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
struct nrbf::Schema<Ship> {
    static constexpr std::string_view name = "ShipSaver+Ship";
    template <class Io, class Self>
    static void fields(Io& io, Self& s) {
        io.list("blocks", s.blocks);
        io.list("wires", s.wires);
    }
};
template <>
struct nrbf::Schema<FieldValue> {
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
struct nrbf::Schema<ItemReflector> {
    static constexpr std::string_view name = "Items.ItemReflector";
    template <class Io, class Self>
    static void fields(Io& io, Self& s) {
        io.list("fieldsValues", s.fieldsValues);
        io.field("actualType", s.actualType);
        io.field("baseItemID", s.baseItemID);
    }
};
template <>
struct nrbf::Schema<Layout> {
    static constexpr std::string_view name = "Bench+Layout";
    template <class Io, class Self>
    static void fields(Io& io, Self& s) {
        io.field("ship", s.ship);
        io.list("saveInventory", s.saveInventory);
    }
};

namespace {

ItemReflector gunSnapshot(std::int32_t id) {
    auto field = [](const char* name, const char* owner, const char* type) {
        return nrbf::FieldReference{name,         std::string(nrbf::kGameLibrary),
                                    owner,        std::string(type) + " " + name,
                                    std::nullopt, 4};
    };
    using nrbf::Boxed;
    ItemReflector r;
    r.baseItemID = id % 40;
    r.fieldsValues = {
        {field("Socket", "Items.Item", "Int32"), Boxed{id % 3}},
        {field("ID", "Items.Item", "Int32"), Boxed{id % 40}},
        {field("title", "Items.Item", "System.String[]"),
         Boxed{std::vector<std::string>{"Лазерная пушка", "Laser gun"}}},
        {field("price", "Items.Item", "Int32"), Boxed{150 + id}},
        {field("rarity", "Items.Item", "Items.RarityTypes"),
         Boxed{nrbf::EnumValue{"Items.RarityTypes", id % 5}}},
        {field("type", "Items.Item", "Items.ItemTypes"),
         Boxed{nrbf::EnumValue{"Items.ItemTypes", 0}}},
        {field("level", "Items.Item", "Int32"), Boxed{id % 10}},
        {field("damage", "Items.GunDetail", "Single[]"),
         Boxed{std::vector<float>{12.5f, 0, 0, 3, 0}}},
        {field("fireRate", "Items.GunDetail", "Single"), Boxed{2.5f}},
        {field("bulletVelocity", "Items.GunDetail", "Single"), Boxed{40.0f}},
        {field("rotationSpeed", "Items.GunDetail", "Single"), Boxed{180.0f}},
        {field("maxDistanceToTarget", "Items.GunDetail", "Single"), Boxed{25.0f}},
    };
    return r;
}

Layout bigLayout() {
    Layout layout;
    for (std::int32_t i = 0; i < 1000; ++i) {
        layout.ship.blocks.push_back({i == 0 ? 99 : 1 + i % 12,
                                      {i % 40 - 20, i / 40 - 12},
                                      static_cast<float>(90 * (i % 4))});
    }
    for (std::int32_t i = 0; i < 500; ++i) {
        const Cell from{i % 40 - 20, i / 40 - 12};
        layout.ship.wires.push_back({from, Cell{from.x + 1, from.y}, Cell{0, 0}, 1 + i % 3});
    }
    for (std::int32_t i = 0; i < 200; ++i) layout.saveInventory.push_back(gunSnapshot(i));
    return layout;
}

void BM_WriteSave(benchmark::State& state) {
    const Layout layout = bigLayout();
    std::size_t size = 0;
    for (auto _ : state) {
        const auto bytes = nrbf::toBytes(layout);
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["file_bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_WriteSave)->Unit(benchmark::kMillisecond);

void BM_ReadSave(benchmark::State& state) {
    const auto bytes = nrbf::toBytes(bigLayout());
    for (auto _ : state) {
        const Layout layout = nrbf::fromBytes<Layout>(bytes, "bench.save");
        benchmark::DoNotOptimize(layout.ship.blocks.data());
    }
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_ReadSave)->Unit(benchmark::kMillisecond);

// The record layer alone, without the typed mapping on top.
void BM_ReadRecords(benchmark::State& state) {
    const auto bytes = nrbf::toBytes(bigLayout());
    for (auto _ : state) {
        const nrbf::Graph g = nrbf::read(bytes, "bench.save");
        benchmark::DoNotOptimize(g.root);
    }
}
BENCHMARK(BM_ReadRecords)->Unit(benchmark::kMillisecond);

void BM_WriteRecords(benchmark::State& state) {
    const nrbf::Graph g = nrbf::toGraph(bigLayout());
    for (auto _ : state) {
        const auto bytes = nrbf::write(g);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_WriteRecords)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
