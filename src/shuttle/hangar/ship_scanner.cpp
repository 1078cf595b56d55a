/*
 * Adds up the fitted ship and shows the result as a table in a help box. ScanShip picks the box,
 * has Summarize walk the current build, and passes the totals through SummaryText, which writes
 * them in the box's own tags and column separator. The fire rate fit comes from comparing the guns
 * in pairs. The calculation keeps no state, so it can be run on any build.
 */
#include "shuttle/hangar/ship_scanner.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "combat/common_damage.h"
#include "core/common_text.h"
#include "help/common_tags.h"
#include "help/simple_help_box.h"

namespace Items {

// The result lies between 0 and half the smaller rate, and is 0 when the larger is a multiple of
// the smaller. For 7 and 4 the remainder 3 is above 2, so 1 is returned; for 5 and 4 the remainder
// 1 is returned as it is.
float ComplexMod(float a, float b) {
    const float hi = std::max(a, b);
    const float lo = std::min(a, b);
    // Also keeps fmod from dividing by zero, which would give NaN.
    if (lo <= 0) return 0;
    const float c = std::fmod(hi, lo);
    return c > lo * 0.5f ? c - lo * 0.5f : c;
}

// For each pair h gains the largest mismatch ComplexMod can return and m the actual one. Rates 2,
// 4 and 5 give h = 1 + 1 + 2 = 4 and m = 0 + 1 + 1 = 2, a fit of 50 percent.
float FireRateFit(const std::vector<float>& rates) {
    if (rates.size() < 2) return 100;
    float h = 0;
    float m = 0;
    for (std::size_t i = 0; i < rates.size(); ++i) {
        for (std::size_t j = i + 1; j < rates.size(); ++j) {
            h += std::min(rates[i], rates[j]) * 0.5f;
            m += ComplexMod(rates[i], rates[j]);
        }
    }
    // Guns that do not fire at all fit nothing together.
    if (h <= 0) return 0;
    return (h - m) * 100 / h;
}

BuildSummary Summarize(const ShuttleBuild& build) {
    BuildSummary s;
    if (build.hull) {
        s.rank = build.hull->Rank();
        s.price = build.hull->Price();
    }
    // Holds fitted guns only, so an empty socket does not count as a gun with rate 0.
    std::vector<float> rates;
    for (const auto& gun : build.guns) {
        if (!gun) continue;
        rates.push_back(gun->fireRate);
        s.rank += gun->Rank();
        s.price += gun->Price();
        // Stops at the shorter of the two lists; the sum for dps below takes in the whole damage
        // list.
        for (std::size_t t = 0; t < s.salvo.size() && t < gun->damage.size(); ++t)
            s.salvo[t] += gun->damage[t];
        const float sum = std::accumulate(gun->damage.begin(), gun->damage.end(), 0.0f);
        s.dps += sum * gun->fireRate;
        s.weightedDps += Common::GetDPS(gun->damage) * gun->fireRate;
    }
    for (const auto& gadget : build.gadgets) {
        if (!gadget) continue;
        s.rank += gadget->Rank();
        s.price += gadget->Price();
    }
    s.fireRateFit = FireRateFit(rates);
    return s;
}

std::string ShipScanner::SummaryText(const BuildSummary& s,
                                     const SimpleHelp::SimpleHelpBox& box) const {
    const std::string& sep = box.columnSeparator;
    std::string text = Common::MakeTag(box.bigTag, false) + "<green>" + statsName.Text() +
                       "</green>" + Common::MakeTag(box.bigTag, true) + "\n" +
                       Common::MakeTag(box.tableTag, false) + "\n";
    auto row = [&](const MLString& name, const std::string& value) {
        text += name.Text() + sep + value + "\n";
    };
    row(rankName, std::to_string(s.rank));
    row(priceName, std::to_string(s.price));
    row(dpsName, Common::RoundToString(s.dps, 2, false));
    row(weightedDpsName, Common::RoundToString(s.weightedDps, 2, false));
    row(salvoDmgName, box.FormDamageLine(s.salvo));
    row(tronkSyncName, Common::RoundToString(s.fireRateFit, 2, false) + "%");
    return text + Common::MakeTag(box.tableTag, true);
}

void ShipScanner::ScanShip() {
    SimpleHelp::SimpleHelpBox* box = helpBox.get();
    // The scanner's own box comes first, then the shared one. With no box or no build nothing
    // opens.
    if (!box) box = Common::helpBox.get();
    if (!box || !Stuff::currentBuild) return;
    box->ShowBox();
    const BuildSummary summary = Summarize(*Stuff::currentBuild);
    box->CreateHelpBox(SummaryText(summary, *box), nullptr, 0, 0, true, false);
}

}  // namespace Items
