#pragma once
// Turns a stored object graph into readable JSON: classes as objects with "$class", arrays of
// one zero-based dimension as JSON arrays, and an object met again as {"$ref": id}.

#include <nlohmann/json.hpp>

#include "persistence/nrbf/graph.h"

namespace save_dump {

nlohmann::ordered_json toJson(const nrbf::Graph& graph);

}  // namespace save_dump
