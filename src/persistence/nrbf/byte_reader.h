#pragma once
// A bounds-checked little-endian cursor over a file's bytes; every overrun is a FormatError.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "persistence/nrbf/format_error.h"
#include "persistence/nrbf/types.h"

namespace nrbf {

class ByteReader {
  public:
    ByteReader(std::span<const std::uint8_t> bytes, std::string_view source)
        : bytes_(bytes), source_(source) {}

    std::size_t offset() const { return pos_; }
    std::size_t remaining() const { return bytes_.size() - pos_; }
    void rewind(std::size_t to) { pos_ = to; }
    std::string_view source() const { return source_; }

    [[noreturn]] void fail(std::string_view what) const { fail(pos_, what); }
    [[noreturn]] void fail(std::size_t at, std::string_view what) const {
        throw FormatError(source_, at, what);
    }

    std::uint8_t byte(std::string_view what) {
        need(1, what);
        return bytes_[pos_++];
    }
    template <class T>
    T scalar(std::string_view what) {
        need(sizeof(T), what);
        T v;
        std::memcpy(&v, bytes_.data() + pos_, sizeof(T));  // the targets are little-endian
        pos_ += sizeof(T);
        return v;
    }
    std::int32_t int32(std::string_view what) { return scalar<std::int32_t>(what); }
    /// A count or length that must be zero or more.
    std::int32_t count(std::string_view what);
    /// A string with its 7-bit-encoded byte length in front.
    std::string lengthPrefixed(std::string_view what);
    Char utf8Char(std::string_view what);

  private:
    void need(std::size_t n, std::string_view what) const {
        if (remaining() < n) [[unlikely]]
            overrun(n, what);
    }
    [[noreturn]] void overrun(std::size_t n, std::string_view what) const;

    std::span<const std::uint8_t> bytes_;
    std::string_view source_;
    std::size_t pos_ = 0;
};

}  // namespace nrbf
