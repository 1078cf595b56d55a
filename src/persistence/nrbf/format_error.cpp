/*
 * Builds a message such as "a.dat: offset 12: negative count -1" and also keeps its three parts
 * for separate access.
 */
#include "persistence/nrbf/format_error.h"

namespace nrbf {

FormatError::FormatError(std::string_view source, std::size_t offset, std::string_view what)
    : std::runtime_error(std::string(source) + ": offset " + std::to_string(offset) + ": " +
                         std::string(what)),
      source_(source),
      offset_(offset),
      detail_(what) {}

}  // namespace nrbf
