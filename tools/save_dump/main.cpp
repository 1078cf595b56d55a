// gridcruiser-save: looks inside save files. `gridcruiser-save dump FILE` prints the file's
// object graph as JSON; a file that is not a readable save gives a message and exit code 1.
// `gridcruiser-save settings DIR rus|eng GLOBAL MUSIC SFX` writes the settings file of a data
// folder, as the settings panel would (volumes 0 to 1).

#include <cstdio>
#include <iostream>
#include <string>

#include "graph_json.h"
#include "persistence/nrbf/format_error.h"
#include "persistence/nrbf/reader.h"
#include "persistence/save_file.h"
#include "persistence/settings.h"
#include "platform/files.h"

namespace {

int usage() {
    std::cerr << "usage: gridcruiser-save dump FILE\n"
                 "       gridcruiser-save settings DIR rus|eng GLOBAL MUSIC SFX\n";
    return 2;
}

int dump(const std::string& path) {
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

// A volume from 0 to 1, or a negative number for anything else.
float volume(const std::string& text) {
    try {
        std::size_t used = 0;
        const float v = std::stof(text, &used);
        return used == text.size() && v >= 0 && v <= 1 ? v : -1;
    } catch (const std::exception&) {
        return -1;
    }
}

int writeSettings(char** argv) {
    const std::string lang = argv[3];
    if (lang != "rus" && lang != "eng") return usage();
    Settings s;
    s.language = lang == "eng" ? Language::Eng : Language::Rus;
    s.GlobalVolume = volume(argv[4]);
    s.MusicVolume = volume(argv[5]);
    s.SFXVolume = volume(argv[6]);
    if (s.GlobalVolume < 0 || s.MusicVolume < 0 || s.SFXVolume < 0) {
        std::cerr << "gridcruiser-save: volumes are numbers from 0 to 1\n";
        return 2;
    }
    platform::files::setDataDirectory(argv[2]);
    try {
        SaveFile::write(Settings::kFileName, s);
    } catch (const SaveError& e) {
        std::cerr << "gridcruiser-save: " << e.what() << "\n";
        return 1;
    }
    std::cout << "wrote " << SaveFile::path(Settings::kFileName) << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "dump" && argc == 3) return dump(argv[2]);
    if (command == "settings" && argc == 7) return writeSettings(argv);
    return usage();
}
