/*
 * Turns the panels JSON into price and value functions for each window row, reporting problems by
 * line instead of stopping at the first. gamePanels loads the file once through loadPanels, which
 * hands the text to parsePanels and so to a PanelReader. The reader matches rows by name, not by
 * position, and stores each at its enum index. A row is stored only after all its checks pass, so
 * the result has usable slots for every row even when the text is faulty.
 */
#include "progression/panels/panel_content.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <sstream>

#include "core/common_log.h"
#include "help/json_lines.h"
#include "platform/render/sprite.h"
#include "progression/grade_function_json.h"
#include "progression/panels/panel_grades.h"

namespace panels {
namespace {

using nlohmann::json;

// Prices are checked this far: a content file names no window that sells more levels.
constexpr int kCheckedLevels = 100;

// Reads one text into one PanelsDef. Its helpers report through the shared problems_ and carry on,
// so a single run lists the faults of both windows.
class PanelReader {
  public:
    explicit PanelReader(std::vector<std::string>& errors) : problems_(kPanelsFile, errors) {}

    // Starts from a PanelsDef already holding four cruiser and seven shuttle default rows, so a
    // text that does not parse still gives vectors of full length.
    PanelsDef read(const std::string& text) {
        PanelsDef def;
        content::JsonWithLines parsed;
        if (!content::parseObjectWithLines(text, parsed, problems_,
                                           "the panels file must hold one object")) {
            return def;
        }
        readWindow(parsed, "cruiser", kBigShipRowNames, false, def.bigShip);
        readWindow(parsed, "shuttle", kShuttleRowNames, true, def.shuttle);
        // An unknown member is reported but costs nothing else: the rows read above stay in the
        // result.
        for (const auto& [key, _] : parsed.root.items()) {
            if (key != "cruiser" && key != "shuttle") {
                add(parsed.members.at(key).line, "unknown member \"" + key + "\"");
            }
        }
        return def;
    }

  private:
    void add(int line, const std::string& what) { problems_.add(line, what); }

    // N comes from the name array and must match the length of rows, because the index found in
    // names is used directly on rows.
    template <std::size_t N>
    void readWindow(const content::JsonWithLines& parsed, const std::string& window,
                    const std::array<std::string_view, N>& names, bool scalesShuttle,
                    std::vector<PanelRowDef>& rows) {
        const auto list = parsed.root.find(window);
        const auto lines = parsed.arrays.find(window);
        // The line table is looked up beside the values because the JSON values carry no
        // positions. Without both there is nothing to walk, so the whole window keeps its
        // defaults.
        if (list == parsed.root.end() || !list->is_array() || lines == parsed.arrays.end()) {
            add(1, "missing \"" + window + "\", an array of the window's rows");
            return;
        }
        // Line on which each row was first seen, by enum index; 0 means not yet seen. It serves
        // both the duplicate message and the search for absent rows.
        std::vector<int> seenOn(N, 0);
        for (std::size_t i = 0; i < list->size(); ++i) {
            const json& v = (*list)[i];
            // Values and line entries run in parallel: element i of the list is described by entry
            // i.
            const content::JsonElementLines& at = lines->second[i];
            if (!v.is_object()) {
                add(at.line, window + ": a row must be an object");
                continue;
            }
            const auto name = v.find("row");
            std::optional<std::size_t> index;
            if (name != v.end() && name->is_string()) {
                // The position of the matching name becomes the row's index, so "Speed" in the
                // shuttle's window gives 2 wherever it stands in the file.
                for (std::size_t k = 0; k < N; ++k) {
                    if (names[k] == name->get<std::string>()) index = k;
                }
            }
            if (!index) {
                add(at.lineOf("row"), window + ": \"row\" must name one of " + joined(names));
                continue;
            }
            const std::string row = window + " row \"" + std::string(names[*index]) + "\": ";
            // The first row of a name wins; a later one is reported and not read, even if the
            // first had a problem.
            if (seenOn[*index] != 0) {
                add(at.lineOf("row"),
                    row + "named twice (first on line " + std::to_string(seenOn[*index]) + ")");
                continue;
            }
            // Marked before the row is read, so a row rejected by readRow is not reported as
            // absent as well.
            seenOn[*index] = at.line;
            // The shuttle's armor row changes nothing; its other rows scale the shuttle.
            const bool scales =
                scalesShuttle && *index != static_cast<std::size_t>(ShuttleGrades::Armor);
            readRow(v, at, row, scales, rows[*index]);
        }
        for (std::size_t k = 0; k < N; ++k) {
            if (seenOn[k] == 0) {
                // An absent row has no line of its own: the message points at the window's first
                // element, or at the window's member when the array is empty.
                add(lines->second.empty() ? parsed.members.at(window).line : lines->second[0].line,
                    window + ": no row \"" + std::string(names[k]) + "\"");
            }
        }
    }

    // Builds the row in a local def and copies it to out as the last step. Each early return
    // therefore leaves out with its default functions, never with a new price beside an old value.
    void readRow(const json& v, const content::JsonElementLines& at, const std::string& row,
                 bool scalesShuttle, PanelRowDef& out) {
        PanelRowDef def;
        bool ok = true;
        // Pairs each key with the field it fills, so both functions go through the same checks and
        // a fault in one does not hide a fault in the other.
        const std::pair<const char*, GradeFunction*> functions[] = {{"price", &def.price},
                                                                    {"value", &def.value}};
        for (const auto& [key, function] : functions) {
            const auto it = v.find(key);
            if (it == v.end()) {
                add(at.line, row + "missing \"" + key + "\"");
                ok = false;
                continue;
            }
            std::string problem;
            *function = readGradeFunction(*it, problem);
            // An empty problem text is the sign that the function was read.
            if (!problem.empty()) {
                add(at.lineOf(key), row + "\"" + key + "\": " + problem);
                ok = false;
            }
        }
        for (const auto& [key, _] : v.items()) {
            if (key != "row" && key != "price" && key != "value") {
                add(at.lineOf(key), row + "unknown member \"" + key + "\"");
                ok = false;
            }
        }
        // The level checks below evaluate the functions, so they run only on a row whose members
        // were all accepted.
        if (!ok) return;
        // A negative price would pay the player for buying.
        for (int level = 0; level < kCheckedLevels; ++level) {
            // Levels 0 to 99 are tried, and the first bad one ends the check with a single
            // message. The untruncated price is tested, so -0.5 is refused although it would
            // truncate to 0.
            const float price = def.price.GetValue(level);
            if (!std::isfinite(price) || price < 0) {
                add(at.lineOf("price"),
                    row +
                        "\"price\" must be a finite number of zero or more at every level "
                        "(level " +
                        std::to_string(level) + " gives " + std::to_string(price) + ")");
                return;
            }
        }
        // Only level 0 is tested, and only for rows that scale the shuttle; a cruiser row or the
        // shuttle's armor row may start at 0.
        if (scalesShuttle && def.value.GetValue(0) == 0) {
            add(at.lineOf("value"), row +
                                        "\"value\" must not be 0 at level 0: the shuttle's "
                                        "value would be multiplied by 0 before anything is "
                                        "bought");
            return;
        }
        out = def;
    }

    // Lists the allowed names for a message, with the separator before all but the first: "Attack,
    // Armor, Speed".
    template <std::size_t N>
    static std::string joined(const std::array<std::string_view, N>& names) {
        std::string all;
        for (std::size_t k = 0; k < N; ++k) all += (k ? ", " : "") + std::string(names[k]);
        return all;
    }

    content::Problems problems_;
};

}  // namespace

PanelsDef parsePanels(const std::string& text, std::vector<std::string>& errors) {
    return PanelReader(errors).read(text);
}

// A file that cannot be opened adds one message without a line number and gives default rows, so
// callers get a PanelsDef either way.
PanelsDef loadPanels(const std::string& contentDirectory, std::vector<std::string>& errors) {
    std::ifstream in(std::filesystem::path(contentDirectory) / kPanelsFile, std::ios::binary);
    if (!in) {
        errors.push_back(std::string(kPanelsFile) + ": missing or unreadable");
        return {};
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    return parsePanels(buffer.str(), errors);
}

const PanelsDef& gamePanels() {
    // The static's initializer runs once, on the first call. Later changes to the file are not
    // seen until the program restarts, and the returned reference stays valid between calls.
    static const PanelsDef panels = [] {
        std::vector<std::string> errors;
        PanelsDef p = loadPanels(platform::contentDirectory(), errors);
        for (const std::string& e : errors) Common::DebugLogError(e);
        return p;
    }();
    return panels;
}

}  // namespace panels
