/*
 * Drains a stream into one byte vector, chunk by chunk, until a read delivers nothing.
 */
#include "core/common_io.h"

namespace Common {

std::vector<std::uint8_t> ReadFully(std::istream& stream) {
    std::vector<std::uint8_t> bytes;
    char chunk[16384];
    // A short last read fails but still delivers bytes; gcount() keeps them.
    while (stream.read(chunk, sizeof chunk) || stream.gcount() > 0) {
        bytes.insert(bytes.end(), chunk, chunk + stream.gcount());
    }
    return bytes;
}

}  // namespace Common
