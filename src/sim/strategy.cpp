/*
 * Reads strategy JSON into the Strategy that drives a balance run, gathering problems with their
 * lines rather than stopping at the first bad entry. loadStrategy turns a name into file text and
 * parseStrategy does the rest: build steps, root settings, upgrade rows, then the pilot's
 * settings. An optional key that is absent keeps the default of its struct, and a single recorded
 * problem means no strategy is returned. checkStrategies takes the same path for the whole folder,
 * with the catalog's keys to check names against.
 */
#include "sim/strategy.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "cruiser/catalog/block_catalog.h"
#include "cruiser/catalog/entry_reader.h"
#include "help/content_problems.h"
#include "help/json_lines.h"
#include "progression/panels/panel_grades.h"

namespace sim {
namespace {

using content::Problems;

// The name becomes part of a path, so dots and separators are refused: "../x" cannot lead out of
// the strategies folder. The ranges are spelled out to keep the test independent of the locale.
bool validName(const std::string& name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_';
    });
}

// Appends the valid steps under key to out. A bad step is reported and skipped, so one pass shows
// the problems of several steps. With known null, block names are not checked against the build
// menu.
void readSteps(const content::JsonWithLines& parsed, const char* key, bool required,
               const KnownItems* known, std::vector<BuildStep>& out, Problems& problems) {
    const auto member = parsed.members.find(key);
    const int memberLine = member == parsed.members.end() ? 0 : member->second.line;
    const auto it = parsed.root.find(key);
    if (it == parsed.root.end()) {
        if (required) problems.add(0, std::string("missing \"") + key + "\"");
        return;
    }
    // An empty list is accepted for an optional key; a required one needs at least one step.
    if (!it->is_array() || (required && it->empty())) {
        problems.add(memberLine, std::string("\"") + key + "\" must be a list of build steps" +
                                     (required ? " (at least one)" : ""));
        return;
    }
    const auto lines = parsed.arrays.find(key);
    for (std::size_t k = 0; k < it->size(); ++k) {
        // Falls back to an empty line record when the parser kept none for this element, so the
        // lookup never runs past the end.
        const content::JsonElementLines where =
            lines != parsed.arrays.end() && k < lines->second.size() ? lines->second[k]
                                                                     : content::JsonElementLines{};
        if (!(*it)[k].is_object()) {
            problems.add(where.line, "a build step must be an object");
            continue;
        }
        catalog::EntryReader in((*it)[k], where);
        BuildStep step;
        if (auto block = in.text("block")) step.block = *block;
        if (auto count = in.integer("count", false)) {
            if (*count < 1) in.fail("count", "\"count\" must be 1 or more");
            step.count = *count;
        }
        // The later checks run only while the entry has no problem, so a missing block is not
        // reported again as an unknown one.
        if (in.ok() && step.block.empty()) in.fail("block", "\"block\" must name a block");
        if (in.ok() && known && !known->blocks.contains(step.block))
            in.fail("block", "no block '" + step.block + "' in the build menu");
        if (!in.ok()) {
            problems.add(in.problemLine(), in.problem());
            continue;
        }
        out.push_back(std::move(step));
    }
}

// The position in names is the row number stored in the step, so the order of the panel's name
// table matters. The match is exact, case included; -1 means no such row.
template <std::size_t N>
int rowIndex(const std::array<std::string_view, N>& names, std::string_view row) {
    for (std::size_t i = 0; i < N; ++i) {
        if (names[i] == row) return static_cast<int>(i);
    }
    return -1;
}

void readUpgrades(const content::JsonWithLines& parsed, std::vector<UpgradeStep>& out,
                  Problems& problems) {
    const auto it = parsed.root.find("upgrades");
    if (it == parsed.root.end()) return;
    if (!it->is_array()) {
        const auto member = parsed.members.find("upgrades");
        problems.add(member == parsed.members.end() ? 0 : member->second.line,
                     "\"upgrades\" must be a list of upgrade rows");
        return;
    }
    const auto lines = parsed.arrays.find("upgrades");
    for (std::size_t k = 0; k < it->size(); ++k) {
        const content::JsonElementLines where =
            lines != parsed.arrays.end() && k < lines->second.size() ? lines->second[k]
                                                                     : content::JsonElementLines{};
        if (!(*it)[k].is_object()) {
            problems.add(where.line, "an upgrade must be an object");
            continue;
        }
        catalog::EntryReader in((*it)[k], where);
        UpgradeStep step;
        const std::optional<std::string> window = in.text("window");
        const std::optional<std::string> row = in.text("row");
        // Both texts are required, so a reader without problems means both optionals hold a value;
        // dereferencing them before this test could read an empty one.
        if (in.ok()) {
            if (*window == "shuttle") {
                step.window = UpgradeWindow::Shuttle;
                step.row = rowIndex(panels::kShuttleRowNames, *row);
            } else if (*window == "cruiser") {
                step.window = UpgradeWindow::Cruiser;
                step.row = rowIndex(panels::kBigShipRowNames, *row);
            } else {
                in.fail("window", "\"window\" must be \"shuttle\" or \"cruiser\"");
            }
        }
        // An unknown window has already failed above, so this blames the row only when the window
        // itself was right.
        if (in.ok() && step.row < 0)
            in.fail("row", "the " + *window + " upgrade window has no row '" + *row + "'");
        if (!in.ok()) {
            problems.add(in.problemLine(), in.problem());
            continue;
        }
        step.name = *window + "/" + *row;
        out.push_back(std::move(step));
    }
}

}  // namespace

// Returns a strategy only if the text adds no problem. Broken syntax or a root that is not an
// object ends the work at once, as there is nothing further to read; after that the sections are
// read to the end, so one call can report faults in several of them.
std::optional<Strategy> parseStrategy(const std::string& text, const std::string& file,
                                      std::vector<std::string>& errors, const KnownItems* known) {
    Problems problems(file, errors);
    // Success is judged by growth from this count, not by an empty list, because checkStrategies
    // passes the same errors vector for each file.
    const std::size_t before = problems.count();
    content::JsonWithLines parsed;
    std::string syntax;
    int line = 0;
    if (!content::parseJsonWithLines(text, parsed, syntax, line)) {
        problems.add(line, syntax);
        return std::nullopt;
    }
    if (!parsed.root.is_object()) {
        problems.add(0, "the root must be an object");
        return std::nullopt;
    }
    Strategy out;
    // "strategies/rush.json" gives the name "rush", which the plot title uses.
    out.name = std::filesystem::path(file).stem().string();
    readSteps(parsed, "opening", false, known, out.opening, problems);
    readSteps(parsed, "cycle", true, known, out.cycle, problems);

    const content::JsonElementLines root = content::rootLines(parsed);
    catalog::EntryReader in(parsed.root, root);
    if (auto station = in.text("station", false)) out.station = *station;
    if (auto wire = in.text("wire", false)) out.wire = *wire;
    // The check also covers the default names, so a file that leaves out "station" or "wire" still
    // fails when the menu lacks the default.
    if (known && !known->blocks.contains(out.station))
        in.fail("station", "no block '" + out.station + "' in the build menu");
    if (known && !known->wires.contains(out.wire))
        in.fail("wire", "no wire '" + out.wire + "' in the build menu");
    // Here and below an out-of-range value may still be stored; the recorded failure makes the
    // function return nothing, so it never reaches a run.
    if (auto n = in.integer("turretsPerStation", false)) {
        if (*n < 1) in.fail("turretsPerStation", "\"turretsPerStation\" must be 1 or more");
        out.turretsPerStation = *n;
    }
    if (auto every = in.number("thinkEvery", false)) {
        if (!(*every > 0)) in.fail("thinkEvery", "\"thinkEvery\" must be more than zero");
        out.thinkEvery = *every;
    }
    if (auto share = in.number("upgradeShare", false)) {
        // Zero is allowed and 1 is not: 0.25 passes, while 1 would claim the whole of the money
        // for upgrades.
        if (!(*share >= 0 && *share < 1))
            in.fail("upgradeShare", "\"upgradeShare\" must be at least 0 and below 1");
        out.upgradeShare = *share;
    }
    if (auto from = in.integer("upgradeFromLevel", false)) {
        if (*from < 1) in.fail("upgradeFromLevel", "\"upgradeFromLevel\" must be 1 or more");
        out.upgradeFromLevel = *from;
    }
    // One reader serves the settings above, so together they add at most one message here, unlike
    // the lists, which can add one per element.
    if (!in.ok()) problems.add(in.problemLine(), in.problem());
    readUpgrades(parsed, out.upgrades, problems);

    if (const auto pilot = parsed.root.find("pilot"); pilot != parsed.root.end()) {
        const auto lines = parsed.members.find("pilot");
        const content::JsonElementLines where =
            lines == parsed.members.end() ? content::JsonElementLines{} : lines->second;
        if (!pilot->is_object()) {
            problems.add(where.line, "\"pilot\" must be an object");
        } else {
            // The pilot has a reader of its own, so its problem is reported beside one from the
            // root settings.
            catalog::EntryReader p(*pilot, where);
            if (auto r = p.number("orbitRadius", false)) {
                if (!(*r > 0)) p.fail("orbitRadius", "\"orbitRadius\" must be more than zero");
                out.pilot.orbitRadius = *r;
            }
            if (auto r = p.number("collectRadius", false)) {
                if (*r < 0) p.fail("collectRadius", "\"collectRadius\" must be 0 or more");
                out.pilot.collectRadius = *r;
            }
            if (auto r = p.number("engageRadius", false)) {
                if (*r < 0) p.fail("engageRadius", "\"engageRadius\" must be 0 or more");
                out.pilot.engageRadius = *r;
            }
            // Zero turns the chase off: ShuttlePilot::steer drops its quarry when this radius is
            // not above zero.
            if (auto r = p.number("huntRadius", false)) {
                if (*r < 0) p.fail("huntRadius", "\"huntRadius\" must be 0 or more");
                out.pilot.huntRadius = *r;
            }
            // Fetched as raw JSON, so the type must be tested before get<bool>(), which throws on
            // anything but a boolean.
            if (const nlohmann::json* fire = p.field("fire", false)) {
                if (!fire->is_boolean()) {
                    p.fail("fire", "\"fire\" must be true or false");
                } else {
                    out.pilot.fire = fire->get<bool>();
                }
            }
            if (!p.ok()) problems.add(p.problemLine(), p.problem());
        }
    }
    if (problems.count() != before) return std::nullopt;
    return out;
}

std::optional<Strategy> loadStrategy(const std::string& contentDir, const std::string& name,
                                     std::vector<std::string>& errors, const KnownItems* known) {
    const std::string file = "strategies/" + name + ".json";
    std::ifstream in;
    // A refused name leaves the stream closed, so it takes the same branch as a file that cannot
    // be opened and the user gets the list of names to choose from.
    if (validName(name)) in.open(std::filesystem::path(contentDir) / file, std::ios::binary);
    if (!in.is_open()) {
        std::string names;
        for (const std::string& each : strategyNames(contentDir)) names += " " + each;
        errors.push_back(file + ": no such strategy (strategies:" + names + ")");
        return std::nullopt;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    return parseStrategy(buffer.str(), file, errors, known);
}

std::vector<std::string> strategyNames(const std::string& contentDir) {
    std::vector<std::string> names;
    const std::filesystem::path folder = std::filesystem::path(contentDir) / "strategies";
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception. Directory order is unspecified, hence the sort below.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> checkStrategies(const std::string& contentDir) {
    std::vector<std::string> problems;
    std::vector<std::string> catalogErrors;  // the catalog's own check reports them
    const catalog::BlockCatalog catalog = catalog::loadBlockCatalog(contentDir, catalogErrors);
    KnownItems known;
    // The core is left out of the known blocks, so a build step that names it is reported as not
    // in the build menu.
    for (const catalog::CatalogEntry& e : catalog.blocks) {
        if (e.id != catalog::kCoreId) known.blocks.insert(e.key);
    }
    for (const catalog::CatalogEntry& e : catalog.wires) known.wires.insert(e.key);
    for (const std::string& name : strategyNames(contentDir)) {
        // The parsed strategy is dropped; only the messages added to problems count.
        loadStrategy(contentDir, name, problems, &known);
    }
    return problems;
}

}  // namespace sim
