#pragma once
// Structural equality of two graphs: same classes, values and arrays, and the same sharing of
// objects (an object met twice in one graph is met twice at the same places in the other).

#include <string>

#include "persistence/nrbf/graph.h"

namespace nrbf {

/// True when the graphs reachable from both roots match; otherwise false, with the first
/// difference in `why` when given.
bool sameGraph(const Graph& a, const Graph& b, std::string* why = nullptr);

}  // namespace nrbf
