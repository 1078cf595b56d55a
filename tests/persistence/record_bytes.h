#pragma once
// Builds object-graph bytes record by record, for inputs our writer would never produce.

#include <cstdint>
#include <string_view>
#include <vector>

#include "persistence/nrbf/byte_writer.h"

namespace testing_support {

class RecordBytes {
  public:
    RecordBytes& header(std::int32_t root = 1, std::int32_t major = 1) {
        rec(nrbf::RecordType::SerializedStreamHeader).i32(root).i32(-1).i32(major).i32(0);
        return *this;
    }
    RecordBytes& rec(nrbf::RecordType type) {
        w_.record(type);
        return *this;
    }
    RecordBytes& u8(std::uint8_t b) {
        w_.byte(b);
        return *this;
    }
    RecordBytes& i32(std::int32_t v) {
        w_.int32(v);
        return *this;
    }
    RecordBytes& str(std::string_view s) {
        w_.lengthPrefixed(s);
        return *this;
    }
    /// A library record.
    RecordBytes& library(std::int32_t id, std::string_view name = "Lib") {
        return rec(nrbf::RecordType::BinaryLibrary).i32(id).str(name);
    }
    /// A typed class record of library 2 with one member of the given binary type (no extra info).
    RecordBytes& oneMemberClass(std::int32_t id, std::uint8_t memberKind) {
        return rec(nrbf::RecordType::ClassWithMembersAndTypes)
            .i32(id)
            .str("C")
            .i32(1)
            .str("m")
            .u8(memberKind);
    }
    RecordBytes& end() { return rec(nrbf::RecordType::MessageEnd); }
    std::size_t size() { return w_.bytes().size(); }
    std::vector<std::uint8_t> bytes() { return w_.bytes(); }

  private:
    nrbf::ByteWriter w_;
};

}  // namespace testing_support
