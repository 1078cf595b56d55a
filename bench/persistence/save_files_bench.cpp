// The game's own save files at a large size: a general save with 500 inventory snapshots and a
// campaign of 30 completed levels, each with its own 300-block layout. Goal: write and read
// each under 5 ms. "file_bytes" is the file's size; the *ToDisk lines add the data folder's
// write through a flushed temporary file, which depends on the disk more than on the code.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "persistence/save_file.h"
#include "persistence/stored/campaign_data.h"
#include "persistence/stored/general_data.h"
#include "platform/files.h"

namespace {

Items::ItemReflector snapshot(std::int32_t id) {
    Items::ItemReflector r;
    r.actualType = static_cast<Items::ItemTypes>(id % 3);
    r.baseItemID = id % 40;
    r.Add("Socket", id % 3);
    r.Add("ID", id % 40);
    r.Add("title", std::vector<std::string>{"Лазерная пушка", "Laser gun"});
    r.Add("price", 150 + id);
    r.Add("rarity", Items::Box(static_cast<Items::RarityTypes>(id % 5)));
    r.Add("type", Items::Box(r.actualType));
    r.Add("level", id % 10);
    r.Add("damage", std::vector<float>{12.5f + static_cast<float>(id), 0, 0, 3, 0});
    r.Add("fireRate", 2.5f);
    r.Add("bulletVelocity", 40.0f);
    r.Add("rotationSpeed", 180.0f);
    r.Add("maxDistanceToTarget", 25.0f);
    return r;
}

GeneralSaver::GeneralData generalSave() {
    GeneralSaver::GeneralData d;
    d.gradePoints = 123456;
    d.itemParts = Items::ItemParts{500, 300, 200, false};
    for (std::int32_t i = 0; i < 500; ++i) d.saveInventory->push_back(snapshot(i));
    return d;
}

// Level n's cruiser: 300 blocks and 100 wires, shifted by n so no two levels share one.
ShipLayout::Ship layout(std::int32_t n) {
    using ShipLayout::SerializableCell;
    ShipLayout::Ship ship;
    for (std::int32_t i = 0; i < 300; ++i) {
        ship.blocks->push_back({i == 0 ? 99 : 1 + (i + n) % 12,
                                SerializableCell(Vector2Int{80 + i % 20 + n, 90 + i / 20}),
                                static_cast<float>(90 * ((i + n) % 4))});
    }
    for (std::int32_t i = 0; i < 100; ++i) {
        const Vector2Int from{80 + i % 20 + n, 90 + i / 20};
        ship.wires->push_back({SerializableCell(from),
                               SerializableCell(Vector2Int{from.x + 1, from.y}),
                               SerializableCell(Vector2Int{0, 0}), 201});
    }
    return ship;
}

CampaignProgressSaver::CampaignData campaignSave() {
    CampaignProgressSaver::CampaignData d;
    for (std::int32_t n = 0; n < 30; ++n) d.levels->push_back({layout(n), 1000 + 10 * n, n + 1, 0});
    d.preLevelStoriesWatched = std::vector<std::int32_t>{1, 5, 12};
    return d;
}

template <class T>
void write(benchmark::State& state, const T& save) {
    std::size_t size = 0;
    for (auto _ : state) {
        const auto bytes = nrbf::toBytes(save);
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["file_bytes"] = static_cast<double>(size);
}

template <class T>
void read(benchmark::State& state, const T& save) {
    const auto bytes = nrbf::toBytes(save);
    for (auto _ : state) {
        const T back = nrbf::fromBytes<T>(bytes, "bench.save");
        benchmark::DoNotOptimize(&back);
    }
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
}

// The data folder's own write and read: through the temporary file, flushed to disk.
template <class T>
void toDisk(benchmark::State& state, const T& save) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("gc-save-bench-" + std::to_string(getpid()));
    platform::files::setDataDirectory(folder);
    for (auto _ : state) {
        SaveFile::write("bench.save", save);
        const auto back = SaveFile::read<T>("bench.save");
        benchmark::DoNotOptimize(&back);
    }
    state.counters["file_bytes"] =
        static_cast<double>(std::filesystem::file_size(folder / "bench.save"));
    std::filesystem::remove_all(folder);
}

void BM_WriteGeneral500Items(benchmark::State& s) {
    write(s, generalSave());
}
void BM_ReadGeneral500Items(benchmark::State& s) {
    read(s, generalSave());
}
void BM_WriteCampaign30Levels(benchmark::State& s) {
    write(s, campaignSave());
}
void BM_ReadCampaign30Levels(benchmark::State& s) {
    read(s, campaignSave());
}
void BM_GeneralToDiskAndBack(benchmark::State& s) {
    toDisk(s, generalSave());
}
void BM_CampaignToDiskAndBack(benchmark::State& s) {
    toDisk(s, campaignSave());
}

BENCHMARK(BM_WriteGeneral500Items)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadGeneral500Items)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteCampaign30Levels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadCampaign30Levels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GeneralToDiskAndBack)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CampaignToDiskAndBack)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
