#pragma once
// The upgrade windows as authored in content/grades/panels.json: for each row of the cruiser's
// and the shuttle's window its price and its value by level.
//
//   {"cruiser": [{"row": "Attack", "price": FUNCTION, "value": FUNCTION}, ...],
//    "shuttle": [{"row": "Speed", ...}, ...]}
//
// Every row of a window appears once, in any order; FUNCTION is a growth function as the grade
// tree writes it.

#include <string>
#include <vector>

#include "progression/grade_function.h"

namespace panels {

struct PanelRowDef {
    /// Money for the next level, by the current level (truncated to a whole number).
    GradeFunction price;
    /// The row's value by level. The shuttle's values are scaled by it (see UpgradeShuttle).
    GradeFunction value;
};

struct PanelsDef {
    /// In BigShipGrades order.
    std::vector<PanelRowDef> bigShip = std::vector<PanelRowDef>(4);
    /// In ShuttleGrades order.
    std::vector<PanelRowDef> shuttle = std::vector<PanelRowDef>(7);
};

inline constexpr const char* kPanelsFile = "grades/panels.json";

/// Reads grades/panels.json under the content folder. Problems are appended as
/// "grades/panels.json:LINE: message"; a row with a problem keeps the default functions.
PanelsDef loadPanels(const std::string& contentDirectory, std::vector<std::string>& errors);
/// The same from the file's text.
PanelsDef parsePanels(const std::string& text, std::vector<std::string>& errors);

/// The game's panels, read from the content folder on first use (problems go to the log).
const PanelsDef& gamePanels();

}  // namespace panels
