/*
 * Collects output in one growing vector. Numbers are copied in as they lie in memory, so the byte
 * order is the target's own.
 */
#pragma once
// Appends little-endian values and length-prefixed strings to a byte buffer.

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "persistence/nrbf/types.h"

namespace nrbf {

class ByteWriter {
  public:
    void byte(std::uint8_t b) { out_.push_back(b); }
    void record(RecordType type) { byte(static_cast<std::uint8_t>(type)); }
    template <class T>
    void scalar(T v) {
        const std::size_t at = out_.size();
        out_.resize(at + sizeof(T));
        std::memcpy(out_.data() + at, &v, sizeof(T));
    }
    void int32(std::int32_t v) { scalar(v); }
    void lengthPrefixed(std::string_view text);
    void utf8Char(Char c);

    // The buffer itself, not a copy; a later write may reallocate it and invalidate pointers into
    // it.
    std::vector<std::uint8_t>& bytes() { return out_; }

  private:
    std::vector<std::uint8_t> out_;
};

}  // namespace nrbf
