// Fuzz target of the save-file reader: any bytes either fail with a FormatError or give a graph
// that our writer writes and the reader reads back the same; the typed layer and the dump tool
// get the graph too.

#include <cstddef>
#include <cstdint>
#include <span>

#include "graph_json.h"
#include "persistence/nrbf/compare.h"
#include "persistence/nrbf/format_error.h"
#include "persistence/nrbf/mapping.h"
#include "persistence/nrbf/reader.h"
#include "persistence/nrbf/writer.h"
#include "persistence/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    nrbf::ReadLimits limits;
    limits.maxElements = std::size_t{1} << 18;  // keeps each run short
    nrbf::Graph graph;
    try {
        graph = nrbf::read(std::span(data, size), "fuzz", limits);
    } catch (const nrbf::FormatError&) {
        return 0;
    }
    const nrbf::Graph again = nrbf::read(nrbf::write(graph), "rewritten", limits);
    if (!nrbf::sameGraph(graph, again)) __builtin_trap();
    try {
        (void)nrbf::fromGraph<Settings>(graph, "fuzz");
    } catch (const nrbf::FormatError&) {
    }
    (void)save_dump::toJson(graph).dump(-1, ' ', false,
                                        nlohmann::ordered_json::error_handler_t::replace);
    return 0;
}
