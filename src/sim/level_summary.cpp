/*
 * Folds the rows of a balance run into one entry per level and writes the raw rows as CSV.
 * summarise first adds up sums in the entries, then turns them into means in place, so the fields
 * hold means only after its last loop.
 */
#include "sim/level_summary.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace sim {

std::vector<LevelSummary> summarise(const std::vector<LevelRow>& rows) {
    int highest = 0;
    for (const LevelRow& r : rows) highest = std::max(highest, r.level);
    std::vector<LevelSummary> out(static_cast<std::size_t>(highest));
    // Levels count from 1 and indexes from 0: level 3 sits at index 2. A level without rows still
    // gets its entry, with played at 0.
    for (int l = 0; l < highest; ++l) out[static_cast<std::size_t>(l)].level = l + 1;
    for (const LevelRow& r : rows) {
        // A level below 1 would index before the start.
        if (r.level < 1) continue;
        LevelSummary& s = out[static_cast<std::size_t>(r.level - 1)];
        ++s.played;
        if (r.result == LevelResult::Cleared) ++s.cleared;
        s.budget += r.budget;
        s.blocksLost += static_cast<float>(r.blocksLost);
        s.damageTaken += r.damageTaken;
        s.seconds += r.seconds;
    }
    for (LevelSummary& s : out) {
        if (s.played == 0) continue;
        const auto n = static_cast<float>(s.played);
        s.budget /= n;
        s.blocksLost /= n;
        s.damageTaken /= n;
        s.seconds /= s.played;
    }
    return out;
}

void writeCsv(const std::vector<LevelRow>& rows, std::ostream& out) {
    out << "run,level,budget,enemies,damage_taken,blocks_lost,money_earned,result,seconds\n";
    char line[200];
    for (const LevelRow& r : rows) {
        std::snprintf(line, sizeof line, "%d,%d,%.1f,%d,%.1f,%d,%lld,%s,%.2f\n", r.run + 1, r.level,
                      r.budget, r.enemies, r.damageTaken, r.blocksLost,
                      static_cast<long long>(r.moneyEarned), resultName(r.result), r.seconds);
        out << line;
    }
}

bool writeCsvFile(const std::vector<LevelRow>& rows, const std::string& path, std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) writeCsv(rows, out);
    // Closing flushes the buffer, so a late write failure shows in the test below.
    out.close();
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace sim
