#pragma once
// Reads one object graph from a file's bytes. Nothing in the file is trusted: lengths, counts,
// ids and nesting are checked, and any fault is a FormatError naming the source and offset.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "persistence/nrbf/graph.h"

namespace nrbf {

struct ReadLimits {
    /// Records nested inside one another (structs in structs, arrays inline).
    int maxDepth = 64;
    /// Array elements over the whole file; a null run can claim many in a few bytes.
    std::size_t maxElements = std::size_t{1} << 20;
    int maxRank = 32;
    /// Members of one class; real classes have a few dozen.
    std::int32_t maxMembers = 1 << 12;
};

/// Reads the graph; bytes after the message end are ignored (older writers left them there).
Graph read(std::span<const std::uint8_t> bytes, std::string_view source, ReadLimits limits = {});

}  // namespace nrbf
