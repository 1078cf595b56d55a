/*
 * Encodes strings and characters in the form ByteReader decodes. Input the format cannot hold
 * throws WriteError before any of its bytes are appended.
 */
#include "persistence/nrbf/byte_writer.h"

#include "persistence/nrbf/format_error.h"

namespace nrbf {

// Low seven bits go first: 300 is written as AC 02. The loop body runs at least once, so an empty
// string still gets its zero length byte.
void ByteWriter::lengthPrefixed(std::string_view text) {
    if (text.size() > 0x7FFF'FFFFu) throw WriteError("string longer than the format allows");
    auto length = static_cast<std::uint32_t>(text.size());
    do {
        std::uint8_t b = length & 0x7F;
        length >>= 7;
        if (length != 0) b |= 0x80;
        byte(b);
    } while (length != 0);
    out_.insert(out_.end(), text.begin(), text.end());
}

// A 16-bit code needs at most three bytes; 0xE9 becomes C3 A9.
void ByteWriter::utf8Char(Char c) {
    const std::uint32_t code = c.code;
    if (code >= 0xD800 && code <= 0xDFFF) throw WriteError("a lone surrogate cannot be written");
    if (code < 0x80) {
        byte(static_cast<std::uint8_t>(code));
    } else if (code < 0x800) {
        byte(static_cast<std::uint8_t>(0xC0 | (code >> 6)));
        byte(static_cast<std::uint8_t>(0x80 | (code & 0x3F)));
    } else {
        byte(static_cast<std::uint8_t>(0xE0 | (code >> 12)));
        byte(static_cast<std::uint8_t>(0x80 | ((code >> 6) & 0x3F)));
        byte(static_cast<std::uint8_t>(0x80 | (code & 0x3F)));
    }
}

}  // namespace nrbf
