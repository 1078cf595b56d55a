/*
 * Copies a help text piece by piece, swapping known {name} marks for values and counting line
 * breaks as it goes, so that an unknown name is reported with its line. Inserted values are not
 * searched for further marks.
 */
#include "help/help_numbers.h"

#include <algorithm>

#include "core/common_text.h"

namespace SimpleHelp {

std::string FillHelpNumbers(const std::string& text, const HelpNumbers& values,
                            std::vector<UnknownPlaceholder>& unknown) {
    std::string out;
    out.reserve(text.size());
    int line = 1;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find('{', at);
        const std::size_t close = open == std::string::npos ? open : text.find('}', open);
        const std::size_t lineEnd = open == std::string::npos ? open : text.find('\n', open);
        // With no brace left, all three positions are npos and the rest is copied. A brace that
        // meets a line break before its '}' is copied with the text before it, and the search
        // resumes right after it.
        if (close == std::string::npos || close > lineEnd) {
            const std::size_t end = open == std::string::npos ? text.size() : open + 1;
            line +=
                static_cast<int>(std::count(text.begin() + static_cast<std::ptrdiff_t>(at),
                                            text.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
            out.append(text, at, end - at);
            at = end;
            continue;
        }
        // The name cannot hold a line break, so counting up to the brace keeps line right for the
        // next piece.
        line +=
            static_cast<int>(std::count(text.begin() + static_cast<std::ptrdiff_t>(at),
                                        text.begin() + static_cast<std::ptrdiff_t>(open), '\n'));
        out.append(text, at, open - at);
        const std::string name = text.substr(open + 1, close - open - 1);
        if (const auto value = values.find(name); value != values.end()) {
            out += Common::RoundToString(value->second, 2, true);
        } else {
            unknown.push_back({name, line});
            out.append(text, open, close - open + 1);
        }
        at = close + 1;
    }
    return out;
}

}  // namespace SimpleHelp
