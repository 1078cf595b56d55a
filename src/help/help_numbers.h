#pragma once
// Numbers in help texts come from the data they describe: a help text names a value as
// {name} ("Health {health}") and the owner of the values fills it in, so no number is
// retyped in a text and none can drift from the data.

#include <map>
#include <string>
#include <vector>

namespace SimpleHelp {

/// The values a help text may name, by placeholder name.
using HelpNumbers = std::map<std::string, float, std::less<>>;

struct UnknownPlaceholder {
    std::string name;
    /// Line of the placeholder in the text (1-based).
    int line = 0;
};

/// text with every {name} of values replaced by its value, written as the game writes
/// numbers (Common::RoundToString with up to two decimals). A {name} that values lacks stays
/// as it is and is listed in unknown. A brace not closed on its line is plain text.
std::string FillHelpNumbers(const std::string& text, const HelpNumbers& values,
                            std::vector<UnknownPlaceholder>& unknown);

}  // namespace SimpleHelp
