#pragma once
// Reading whole streams and printing sequences to the log.

#include <cstdint>
#include <istream>
#include <sstream>
#include <vector>

#include "core/common_log.h"

namespace Common {

/// Every remaining byte of the stream, read in 16384-byte chunks.
std::vector<std::uint8_t> ReadFully(std::istream& stream);

/// Logs each element's text, or "Trying to print null" when there is no sequence.
template <class Sequence>
void Print(const Sequence* sequence) {
    if (!sequence) {
        DebugLog("Trying to print null");
        return;
    }
    for (const auto& element : *sequence) {
        std::ostringstream text;
        text << element;
        DebugLog(text.str());
    }
}

}  // namespace Common
