// The stats tables of item help texts: one row per stat (label, column separator, value), the
// rarity header above them, and the column of next-level values the upgrade panel shows.

#include <numeric>
#include <sstream>

#include "core/common_log.h"
#include "core/common_state.h"
#include "core/common_text.h"
#include "help/common_tags.h"
#include "help/simple_help_box.h"
#include "shuttle/items/item.h"
#include "shuttle/items/items_text_keys.h"
#include "shuttle/items/stuff.h"

namespace Items {
namespace {

std::string number(double value) {
    return Common::RoundToString(value, 2, false);
}

// The closing line break makes each stat exactly one line, which the next-level methods rely on
// when they address rows by number.
std::string row(const MLString& label, const SimpleHelp::SimpleHelpBox& hbox,
                const std::string& value) {
    return label.Text() + hbox.columnSeparator + value + "\n";
}

// Cuts a table into lines and drops a carriage return at the end of a line. With keepEmpty, two
// rows that each end in a break give three entries, the last one empty, so joinRows restores the
// final break. Without it, blank lines vanish and do not shift the row numbers.
std::vector<std::string> splitRows(const std::string& table, bool keepEmpty) {
    std::vector<std::string> rows;
    std::stringstream in(table);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (keepEmpty || !line.empty()) rows.push_back(line);
    }
    // getline drops a last empty line after a final break; kept rows include it.
    if (keepEmpty && !table.empty() && table.back() == '\n') rows.emplace_back();
    return rows;
}

std::string joinRows(const std::vector<std::string>& rows) {
    std::string out;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i) out += "\n";
        out += rows[i];
    }
    return out;
}

float total(const std::vector<float>& v) {
    return std::accumulate(v.begin(), v.end(), 0.0f);
}

}  // namespace

std::string Item::helpHeader() const {
    std::string header;
    if (!sellable) {
        header += Common::MakeTag("red", false) + texts::Text(text::kUnsellable) +
                  Common::MakeTag("red", true) + "\n";
    }
    // A negative rarity becomes a huge number in this cast, so the size test below also catches it
    // and the name stays empty.
    const auto r = static_cast<std::size_t>(rarity);
    const std::string name = r < Stuff::rarityNames.size() ? Stuff::rarityNames[r].Text() : "";
    return header + Common::CreateColorTag(GetRarityColor(rarity), name + "\n");
}

// With onlyTable the bare rows go back, the form whose row numbers match the stats. Otherwise the
// header and the tagged table are worked into the item's description, which itself stays unchanged
// as the method is const.
std::string Item::placeTable(const std::string& rows, const SimpleHelp::SimpleHelpBox& hbox,
                             bool onlyTable) const {
    if (onlyTable) return rows;
    const std::string built = helpHeader() + Common::MakeTag(hbox.tableTag, false) + rows +
                              Common::MakeTag(hbox.tableTag, true);
    const auto lang = static_cast<std::size_t>(Common::GetLanguage());
    // A language beyond the known tags gives an empty tag instead of reading past the end of the
    // list.
    const std::string languageTag =
        lang < hbox.languageTags.size() ? Common::MakeTag(hbox.languageTags[lang], false) : "";
    return Common::ReplaceFirstAfter(description, languageTag,
                                     Common::MakeTag(hbox.statsTableTag, false), built);
}

// Fallback for classes without a stats table of their own: it logs an error and gives an empty
// text. GunDetail and Hull build real tables.
std::string Item::GetHelpWithStats(const SimpleHelp::SimpleHelpBox& /*hbox*/,
                                   bool /*onlyTable*/) const {
    Common::DebugLogError("Item.GetHelpWithStats method unimplemented!");
    return {};
}

// Pairs values with rows by position: value 0 goes to the first line, value 1 to the second. The
// loop ends at the shorter of the two lists, and without next-grade values the table comes back
// unchanged.
std::string Item::AddNextLevelToStatsTable(const std::string& statsTable,
                                           const SimpleHelp::SimpleHelpBox& hbox) {
    const auto n = GetNextGradeValues();
    if (!n) return statsTable;
    std::vector<std::string> rows = splitRows(statsTable, true);
    for (std::size_t i = 0; i < n->size() && i < rows.size(); ++i) {
        rows[i] += hbox.columnSeparator + number((*n)[i]);
    }
    return joinRows(rows);
}

// The row order is a contract with AddNextLevelToStatsTable, which finds rows by number: 0 damage
// per second, 1 damage, 2 fire rate, 3 bullet velocity, 4 rotation speed. A new row in between
// would shift the added values.
std::string GunDetail::GetHelpWithStats(const SimpleHelp::SimpleHelpBox& hbox,
                                        bool onlyTable) const {
    // Damage entries 2, 0, 1, 0, 0 at a fire rate of 2 give 3 * 2 = 6.
    std::string rows = row(labels->dpsName, hbox, number(total(damage) * fireRate));
    std::string cells;
    for (std::size_t t = 0; t < damage.size(); ++t) {
        if (t) cells += "/";
        std::string cell = Common::RoundToString(damage[t], 2, true);
        // The colour is found in two steps: damage type to tag number, tag number to tag name. If
        // either is out of range, the cell is kept without a colour.
        if (t < hbox.damageColorsIndexes.size()) {
            const int tag = hbox.damageColorsIndexes[t];
            if (tag >= 0 && static_cast<std::size_t>(tag) < hbox.colorTags.size()) {
                const std::string& name = hbox.colorTags[tag].str;
                cell = Common::MakeTag(name, false) + cell + Common::MakeTag(name, true);
            }
        }
        cells += cell;
    }
    rows += row(labels->damageName, hbox, cells);
    rows += row(labels->fireRateName, hbox, number(fireRate));
    rows += row(labels->bulletVelocityName, hbox, number(bulletVelocity));
    rows += row(labels->rotationSpeedName, hbox, number(rotationSpeed));
    return placeTable(rows, hbox, onlyTable);
}

// Expects the bare table, since row 0 must be the first stat and not a header line. Blank lines
// are dropped, so the result has no final line break.
std::string GunDetail::AddNextLevelToStatsTable(const std::string& statsTable,
                                                const SimpleHelp::SimpleHelpBox& hbox) {
    const auto n = GetNextGradeValues();
    if (!n) return statsTable;
    std::vector<std::string> rows = splitRows(statsTable, false);
    const std::string& sep = hbox.columnSeparator;
    if (!rows.empty()) rows[0] += sep + number((*n)[0] * fireRate);
    // The per-type cells give way to the totals.
    if (rows.size() > 1) {
        rows[1] = labels->damageName.Text() + sep + number(total(damage)) + sep + number((*n)[0]);
    }
    // Value 0 is the total damage and was used above, so the rest sit one row further down: value
    // 1 goes to row 2 (fire rate), value 2 to row 3, value 3 to row 4.
    for (std::size_t k = 1; k < n->size() && k + 1 < rows.size(); ++k) {
        rows[k + 1] += sep + number((*n)[k]);
    }
    return joinRows(rows);
}

// Item::AddNextLevelToStatsTable matches values to lines by position, so this row order has to
// agree with the order of the next-grade values.
std::string Hull::GetHelpWithStats(const SimpleHelp::SimpleHelpBox& hbox, bool onlyTable) const {
    std::string rows = row(labels->maxHPName, hbox, number(maxHP));
    rows += row(labels->maxSpeedName, hbox, number(maxSpeed));
    rows += row(labels->accelerationName, hbox, number(acceleration));
    rows += row(labels->angularSpeedName, hbox, number(angularSpeed));
    return placeTable(rows, hbox, onlyTable);
}

}  // namespace Items
