#pragma once
// The tuned numbers of how the cruiser handles for the player: how many steps undo keeps, the
// longest wire, how far the camera may pan past the cruiser and how long a refusal shows.
// Read from content/cruiser/controls.json.

#include <string>
#include <vector>

namespace catalog {

struct CruiserControls {
    int undoSteps = 20;
    /// In cells between a wire's ends.
    float maxWireLength = 12;
    /// World units the view may go past the cruiser's outer blocks.
    float panMargin = 6;
    /// Real seconds.
    float refusalSeconds = 2.5f;
    float refusalFlashSeconds = 0.8f;
};

/// Parses the file's text; problems are appended as "controls.json:LINE: message" and leave
/// the defaults in place.
CruiserControls parseCruiserControls(const std::string& text, std::vector<std::string>& errors);
/// Reads contentDirectory/cruiser/controls.json (a missing file is a problem too).
CruiserControls loadCruiserControls(const std::string& contentDirectory,
                                    std::vector<std::string>& errors);

}  // namespace catalog
