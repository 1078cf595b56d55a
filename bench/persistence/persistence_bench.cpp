// Writing and reading a save the size of a large cruiser: 1,000 blocks, 500 wires and an
// inventory of 200 item snapshots, the stored shapes of the layout and snapshot classes.
// Goal: under 5 ms each way. The file size is reported as the "file_bytes" counter.

#include <benchmark/benchmark.h>

#include "cruiser/layout/ship_layout.h"
#include "persistence/nrbf/mapping.h"
#include "persistence/stored/item_reflector.h"

namespace {

// A cruiser and an inventory in one file: the endless and general saves together.
struct Layout {
    ShipLayout::Ship ship;
    std::vector<Items::ItemReflector> saveInventory;
};

}  // namespace

// A specialisation cannot be written inside the unnamed namespace, which is why that is closed
// above and opened again below. Self is a template parameter so that one list of fields serves
// both a const layout being written and a mutable one being read.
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

// The values vary with id but stay in small ranges, so that the items differ: id 47 gives base
// item 7, socket 2, price 197, rarity 2 and level 7.
Items::ItemReflector gunSnapshot(std::int32_t id) {
    Items::ItemReflector r;
    r.actualType = Items::ItemTypes::Guns;
    r.baseItemID = id % 40;
    r.Add("Socket", id % 3);
    r.Add("ID", id % 40);
    // The Russian title brings in text outside ASCII, whose characters take more than one byte
    // each in UTF-8.
    r.Add("title", std::vector<std::string>{"Лазерная пушка", "Laser gun"});
    r.Add("price", 150 + id);
    // Enums go through Box before they are added, while plain numbers, strings and arrays are
    // added directly.
    r.Add("rarity", Items::Box(static_cast<Items::RarityTypes>(id % 5)));
    r.Add("type", Items::Box(Items::ItemTypes::Guns));
    r.Add("level", id % 10);
    r.Add("damage", std::vector<float>{12.5f, 0, 0, 3, 0});
    r.Add("fireRate", 2.5f);
    r.Add("bulletVelocity", 40.0f);
    r.Add("rotationSpeed", 180.0f);
    r.Add("maxDistanceToTarget", 25.0f);
    return r;
}

Layout bigLayout() {
    using ShipLayout::SaveBlock;
    using ShipLayout::SaveWire;
    using ShipLayout::SerializableCell;
    Layout layout;
    // The lists of a ship are optional; they have to be created before anything can be added, and
    // the references stay valid while the layout is filled.
    std::vector<SaveBlock>& blocks = layout.ship.blocks.emplace();
    std::vector<SaveWire>& wires = layout.ship.wires.emplace();
    for (std::int32_t i = 0; i < 1000; ++i) {
        // Block 0 alone has ID 99 and the rest cycle through 1 to 12, so i = 13 has ID 2. The
        // cells fill 25 rows of 40 around the origin: i = 85 lies at (-15, -10), turned by 90
        // degrees.
        blocks.push_back({i == 0 ? 99 : 1 + i % 12,
                          SerializableCell(Vector2Int{i % 40 - 20, i / 40 - 12}),
                          static_cast<float>(90 * (i % 4))});
    }
    for (std::int32_t i = 0; i < 500; ++i) {
        // The same cell formula as for the blocks, so wire i starts at block i and runs one cell
        // to the right. The 500 wires cover y from -12 to 0.
        const Vector2Int from{i % 40 - 20, i / 40 - 12};
        wires.push_back({SerializableCell(from), SerializableCell(Vector2Int{from.x + 1, from.y}),
                         SerializableCell(Vector2Int{0, 0}), 1 + i % 3});
    }
    for (std::int32_t i = 0; i < 200; ++i) layout.saveInventory.push_back(gunSnapshot(i));
    return layout;
}

void BM_WriteSave(benchmark::State& state) {
    const Layout layout = bigLayout();
    std::size_t size = 0;
    for (auto _ : state) {
        // Times the whole way from the typed layout to bytes in memory; no file is written, so the
        // disk plays no part.
        const auto bytes = nrbf::toBytes(layout);
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["file_bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_WriteSave)->Unit(benchmark::kMillisecond);

void BM_ReadSave(benchmark::State& state) {
    // The bytes are made once, outside the loop, so writing them is not counted as reading.
    const auto bytes = nrbf::toBytes(bigLayout());
    for (auto _ : state) {
        const Layout layout = nrbf::fromBytes<Layout>(bytes, "bench.save");
        benchmark::DoNotOptimize(layout.ship.blocks->data());
    }
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_ReadSave)->Unit(benchmark::kMillisecond);

// The record layer alone, without the typed mapping on top.
void BM_ReadRecords(benchmark::State& state) {
    // Reads the same bytes as BM_ReadSave but stops at the record graph, so the difference between
    // the two results is roughly the cost of the typed mapping.
    const auto bytes = nrbf::toBytes(bigLayout());
    for (auto _ : state) {
        const nrbf::Graph g = nrbf::read(bytes, "bench.save");
        benchmark::DoNotOptimize(g.root);
    }
}
BENCHMARK(BM_ReadRecords)->Unit(benchmark::kMillisecond);

void BM_WriteRecords(benchmark::State& state) {
    // The graph is built before the loop, which leaves only the turning of records into bytes to
    // be timed.
    const nrbf::Graph g = nrbf::toGraph(bigLayout());
    for (auto _ : state) {
        const auto bytes = nrbf::write(g);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_WriteRecords)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
