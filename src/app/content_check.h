#pragma once
// `gridcruiser --check-content`: reads every authored content file the way the game does and
// reports each problem with its file (and line where the file has lines).

#include <ostream>
#include <string>

namespace app {

/// Checks the content folder; prints one line per problem and returns how many there were.
int checkContent(const std::string& contentDirectory, std::ostream& out);

}  // namespace app
