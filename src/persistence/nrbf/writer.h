#pragma once
// Writes a graph the way the reference runtime lays one out: the root first, class and array
// objects met in members written later at the top level behind a reference, strings and value
// types inline where first met, and each class described once and then reused by id.

#include <cstdint>
#include <vector>

#include "persistence/nrbf/graph.h"

namespace nrbf {

/// The bytes of the graph reachable from graph.root. Throws WriteError for an inconsistent graph.
std::vector<std::uint8_t> write(const Graph& graph);

}  // namespace nrbf
