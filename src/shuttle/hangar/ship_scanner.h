#pragma once
// The ship scanner: a summary of the whole build in the help box (total rank and price, damage
// per second plain and weighted, one salvo's damage by type, and how well the guns' fire rates
// fit together).

#include <string>
#include <vector>

#include "help/multi_lang.h"
#include "platform/behaviour.h"
#include "shuttle/items/stuff.h"

namespace SimpleHelp {
class SimpleHelpBox;
}

namespace Items {

struct BuildSummary {
    int rank = 0;
    int price = 0;
    std::vector<float> salvo = std::vector<float>(5, 0.0f);
    float dps = 0;
    float weightedDps = 0;
    /// Percent: 100 when the fire rates fit (or there are fewer than two guns).
    float fireRateFit = 100;
};

/// The remainder of the larger rate by the smaller, folded at half the smaller.
float ComplexMod(float a, float b);
/// The fit of the rates in percent.
float FireRateFit(const std::vector<float>& rates);
BuildSummary Summarize(const ShuttleBuild& build);

class ShipScanner : public platform::Cloneable<ShipScanner> {
  public:
    std::string_view typeName() const override { return "ShipScanner"; }

    MLString statsName, rankName, priceName, salvoDmgName, dpsName, weightedDpsName, tronkSyncName;
    platform::Ref<SimpleHelp::SimpleHelpBox> helpBox;

    /// Shows the summary of the current build in the help box. Row names are one word each:
    /// the help box splits table cells at its column separator, a space.
    void ScanShip();
    std::string SummaryText(const BuildSummary& summary,
                            const SimpleHelp::SimpleHelpBox& box) const;
};

}  // namespace Items
