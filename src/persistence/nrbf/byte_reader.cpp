/*
 * Holds the longer decoding steps of the reader: checked counts, length-prefixed strings and
 * single UTF-8 characters. They consume bytes through byte() and int32(), which check the
 * remaining size first. Most errors found here report the offset where the item began, which is
 * why the position is remembered before reading.
 */
#include "persistence/nrbf/byte_reader.h"

namespace nrbf {

void ByteReader::overrun(std::size_t n, std::string_view what) const {
    fail("file ends inside " + std::string(what) + " (" + std::to_string(n) + " bytes needed, " +
         std::to_string(remaining()) + " left)");
}

std::int32_t ByteReader::count(std::string_view what) {
    const std::size_t at = pos_;
    const std::int32_t n = int32(what);
    if (n < 0) fail(at, "negative " + std::string(what) + " " + std::to_string(n));
    return n;
}

// Seven bits per byte, lowest group first, with the top bit meaning that more follow: AC 02 gives
// 0x2C + (2 << 7) = 300.
std::string ByteReader::lengthPrefixed(std::string_view what) {
    const std::size_t at = pos_;
    std::uint32_t length = 0;
    for (int i = 0;; ++i) {
        const std::uint8_t b = byte(what);
        // The fifth byte lands at bit 28, so just its low three bits may be set; this caps the
        // length at 0x7FFFFFFF.
        if (i == 4 && (b & 0xF8) != 0) fail(at, "length of " + std::string(what) + " is too large");
        length |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
        if ((b & 0x80) == 0) break;
        if (i == 4) fail(at, "length of " + std::string(what) + " is too large");
    }
    // Checked before the string is built, so a damaged length cannot cause a huge allocation or a
    // read past the end.
    if (length > remaining()) {
        fail(at, std::string(what) + " of " + std::to_string(length) +
                     " bytes runs past the end of the file");
    }
    std::string text(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
    pos_ += length;
    return text;
}

// Takes one to three bytes, as Char holds a single 16-bit unit: E2 82 AC gives 2, then 0x82, then
// 0x20AC.
Char ByteReader::utf8Char(std::string_view what) {
    const std::size_t at = pos_;
    const std::uint8_t lead = byte(what);
    if (lead < 0x80) return Char{lead};
    int extra = 0;
    std::uint32_t code = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        code = lead & 0x0F;
    } else {
        fail(at, std::string(what) + " is not a UTF-8 character of the basic plane");
    }
    for (int i = 0; i < extra; ++i) {
        const std::uint8_t b = byte(what);
        if ((b & 0xC0) != 0x80) fail(at, std::string(what) + " is not valid UTF-8");
        code = (code << 6) | (b & 0x3F);
    }
    // Refuses codes spelled with more bytes than needed, such as C1 81 for 0x41, and surrogate
    // halves.
    const bool overlong = (extra == 1 && code < 0x80) || (extra == 2 && code < 0x800);
    if (overlong || (code >= 0xD800 && code <= 0xDFFF)) {
        fail(at, std::string(what) + " is not valid UTF-8");
    }
    return Char{static_cast<char16_t>(code)};
}

}  // namespace nrbf
