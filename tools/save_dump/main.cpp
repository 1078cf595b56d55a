// gridcruiser-save: looks inside save files. `gridcruiser-save dump FILE` prints the file's
// object graph as JSON; a file that is not a readable save gives a message and exit code 1.

#include <cstdio>
#include <iostream>
#include <string>

#include "graph_json.h"
#include "persistence/nrbf/format_error.h"
#include "persistence/nrbf/reader.h"
#include "platform/files.h"

int main(int argc, char** argv) {
    if (argc != 3 || std::string(argv[1]) != "dump") {
        std::cerr << "usage: gridcruiser-save dump FILE\n";
        return 2;
    }
    const std::string path = argv[2];
    const auto bytes = platform::files::readAll(path);
    if (!bytes || !platform::files::exists(path)) {
        std::cerr << "gridcruiser-save: cannot read " << path << "\n";
        return 1;
    }
    try {
        const nrbf::Graph graph = nrbf::read(*bytes, path);
        std::cout << save_dump::toJson(graph).dump(2, ' ', false,
                                                   nlohmann::ordered_json::error_handler_t::replace)
                  << "\n";
    } catch (const nrbf::FormatError& e) {
        std::cerr << "gridcruiser-save: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
