// Damaged and hostile input: every fault is a FormatError with the file name and the offset of
// the fault, never a crash, a hang or a huge allocation.

#include <gtest/gtest.h>

#include "persistence/nrbf/format_error.h"
#include "persistence/nrbf/reader.h"
#include "persistence/nrbf/writer.h"
#include "record_bytes.h"
#include "vector_files.h"

namespace {

using namespace nrbf;
using testing_support::RecordBytes;
using RT = RecordType;

// One damaged input and the fault it must raise. The message is matched as a substring of the
// detail, while the offset, in bytes from the start of the file, must match exactly.
struct BadCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* message;  // a part of the detail
    std::size_t offset;
};

// Bytes in the header record: one type byte and four 32-bit integers, 1 + 4 * 4 = 17. The first
// record after the header starts here, so later offsets are written as kHeader plus the bytes
// ahead of the fault.
constexpr std::size_t kHeader = 17;

// Offsets follow from field sizes: a record type or u8 takes one byte, an i32 four, a short str
// one length byte plus its text. A bad field is reported at its own offset, a record that is wrong
// as a whole at its type byte. Several inputs stop without end() because the reader must fail
// before it gets that far.
std::vector<BadCase> badCases() {
    std::vector<BadCase> cases;
    cases.push_back({"empty file", {}, "file ends inside record type", 0});
    cases.push_back({"no header", RecordBytes().end().bytes(), "not an object graph", 0});
    // The arguments are root id 1 and major version 2. The major version follows the type byte,
    // the root id and the header id, so it stands at 1 + 4 + 4 = 9.
    cases.push_back({"other version", RecordBytes().header(1, 2).end().bytes(),
                     "unsupported format version 2.0", 9});
    cases.push_back({"null at the top level",
                     RecordBytes().header().rec(RT::ObjectNull).end().bytes(),
                     "cannot stand at the top level", kHeader});
    cases.push_back({"unknown record", RecordBytes().header().u8(0x63).bytes(),
                     "record (type 99) cannot stand", kHeader});
    // The length prefix comes after the type byte and the object id, 1 + 4 = 5 bytes in. It claims
    // 100 bytes where one is present, and the offset is that of the prefix, not of the text.
    cases.push_back(
        {"string longer than the file",
         RecordBytes().header().rec(RT::BinaryObjectString).i32(1).u8(100).u8('a').bytes(),
         "string of 100 bytes runs past the end", kHeader + 5});
    // String lengths carry seven bits per byte, and a set top bit means another byte follows.
    // i32(-1) supplies four bytes 0xFF and a fifth comes after it, still asking for more, which no
    // 32-bit length needs.
    cases.push_back(
        {"string length of six bytes",
         RecordBytes().header().rec(RT::BinaryObjectString).i32(1).i32(-1).u8(0xFF).u8(1).bytes(),
         "too large", kHeader + 5});
    // The count follows the type (1), the id (4) and the name "C" (2), hence 7. It has to be
    // checked against the bytes left before any storage is sized by it.
    cases.push_back({"member count beyond the file",
                     RecordBytes()
                         .header()
                         .rec(RT::SystemClassWithMembers)
                         .i32(1)
                         .str("C")
                         .i32(0x7FFFFFFF)
                         .bytes(),
                     "member count 2147483647 runs past", kHeader + 7});
    {
        RecordBytes many;
        many.header().rec(RT::SystemClassWithMembers).i32(1).str("C").i32(100000);
        // One zero byte per member is enough for 100000 empty names, so comparing the count with
        // the file's length cannot catch this case; the separate limit on members has to.
        for (int i = 0; i < 100000; ++i) many.u8(0);
        cases.push_back({"more members than any class has", many.bytes(),
                         "a class of 100000 members", kHeader + 7});
    }
    cases.push_back({"negative array length",
                     RecordBytes().header().rec(RT::ArraySingleObject).i32(1).i32(-3).bytes(),
                     "negative array length -3", kHeader + 5});
    // The element type (8, Int32) comes after the length, so the size of 4 * 1000000000 bytes is
    // known only once the length has been passed. The offset still points back at the length.
    cases.push_back(
        {"primitive array beyond the file",
         RecordBytes().header().rec(RT::ArraySinglePrimitive).i32(1).i32(1000000000).u8(8).bytes(),
         "array of 1000000000 Int32 runs past", kHeader + 5});
    // Each length is acceptable alone, but 65536 * 65536 is 2 to the 32nd, which wraps to 0 in
    // 32-bit arithmetic, so the product needs a wider type or a check at each step. The first
    // length stands after type, id, shape and rank: 1 + 4 + 1 + 4 = 10.
    cases.push_back({"rectangular array too large",
                     RecordBytes()
                         .header()
                         .rec(RT::BinaryArray)
                         .i32(1)
                         .u8(2)
                         .i32(2)
                         .i32(65536)
                         .i32(65536)
                         .u8(2)
                         .bytes(),
                     "elements in all", kHeader + 10});
    // The array record takes 1 + 4 + 4 = 9 bytes, so the offset is that of the null record. The
    // run is compared with the slots still open; filling all five would go past the end of the
    // array.
    cases.push_back({"null run past the array",
                     RecordBytes()
                         .header()
                         .rec(RT::ArraySingleObject)
                         .i32(1)
                         .i32(2)
                         .rec(RT::ObjectNullMultiple256)
                         .u8(5)
                         .end()
                         .bytes(),
                     "a run of 5 nulls where 2 elements are left", kHeader + 9});
    // A run of no elements fills nothing, so accepting it would let a file supply record after
    // record without bringing the array nearer to its end.
    cases.push_back({"zero null run",
                     RecordBytes()
                         .header()
                         .rec(RT::ArraySingleObject)
                         .i32(1)
                         .i32(2)
                         .rec(RT::ObjectNullMultiple)
                         .i32(0)
                         .end()
                         .bytes(),
                     "a run of 0 nulls", kHeader + 9});
    // A member holds exactly one value, so a run has no place there. In the cases built from
    // library(2) and oneMemberClass, the member's type byte is at 22, the library id at 23 to 26
    // and the member's value at 27.
    cases.push_back({"null run outside an array",
                     RecordBytes()
                         .header()
                         .library(2)
                         .oneMemberClass(1, 2)
                         .i32(2)
                         .rec(RT::ObjectNullMultiple256)
                         .u8(2)
                         .end()
                         .bytes(),
                     "ObjectNullMultiple256 record (type 13) where a value was expected",
                     kHeader + 27});
    // A reference may come before the object it names, so a missing id is certain only after the
    // last record. The place of the reference has to be remembered until then to report 27 instead
    // of the end of the file.
    cases.push_back({"reference to a missing object",
                     RecordBytes()
                         .header()
                         .library(2)
                         .oneMemberClass(1, 2)
                         .i32(2)
                         .rec(RT::MemberReference)
                         .i32(99)
                         .end()
                         .bytes(),
                     "reference to object id 99 that never appears", kHeader + 27});
    // Id 1 is the very instance that holds this member, so the reference does resolve. What fails
    // is the kind of its target against the declared type 1, a string.
    cases.push_back({"reference to a class where a string is declared",
                     RecordBytes()
                         .header()
                         .library(2)
                         .oneMemberClass(1, 1)
                         .i32(2)
                         .rec(RT::MemberReference)
                         .i32(1)
                         .end()
                         .bytes(),
                     "where a string is declared", kHeader + 27});
    // The record for X is complete and has no members; only its place is wrong.
    cases.push_back({"class record where a string is declared",
                     RecordBytes()
                         .header()
                         .library(2)
                         .oneMemberClass(1, 1)
                         .i32(2)
                         .rec(RT::SystemClassWithMembers)
                         .i32(3)
                         .str("X")
                         .i32(0)
                         .end()
                         .bytes(),
                     "SystemClassWithMembers record where a string is declared", kHeader + 27});
    cases.push_back({"boxed primitive where a string is declared",
                     RecordBytes()
                         .header()
                         .library(2)
                         .oneMemberClass(1, 1)
                         .i32(2)
                         .rec(RT::MemberPrimitiveTyped)
                         .u8(8)
                         .i32(1)
                         .end()
                         .bytes(),
                     "a boxed primitive where a string is declared", kHeader + 27});
    // The header names root 5, but the only object has id 1. No single record is at fault, so the
    // offset is 0, the start of the header that names the root.
    cases.push_back(
        {"root never appears",
         RecordBytes().header(5).rec(RT::BinaryObjectString).i32(1).str("x").end().bytes(),
         "the root object id 5 never appears", 0});
    // A ClassWithId record takes its member layout from an earlier class. Without id 42 the reader
    // cannot tell how many values follow or how wide they are, so it has to stop here.
    cases.push_back({"undefined metadata",
                     RecordBytes().header().rec(RT::ClassWithId).i32(1).i32(42).end().bytes(),
                     "metadata id 42 that was never defined", kHeader + 5});
    cases.push_back({"undefined library",
                     RecordBytes()
                         .header()
                         .rec(RT::ClassWithMembersAndTypes)
                         .i32(1)
                         .str("C")
                         .i32(0)
                         .i32(7)
                         .end()
                         .bytes(),
                     "library id 7 was never defined", kHeader + 11});
    // The first string record takes 1 + 4 + 2 = 7 bytes, so the offset is the start of the second
    // record, not of the id inside it. Two objects under one id would make references to it
    // ambiguous.
    cases.push_back({"object id twice",
                     RecordBytes()
                         .header()
                         .rec(RT::BinaryObjectString)
                         .i32(1)
                         .str("a")
                         .rec(RT::BinaryObjectString)
                         .i32(1)
                         .str("b")
                         .end()
                         .bytes(),
                     "object id 1 is defined twice", kHeader + 7});
    cases.push_back({"unknown member type",
                     RecordBytes().header().library(2).oneMemberClass(1, 9).bytes(),
                     "unknown member type 9", kHeader + 22});
    // Member type 0 is a primitive and needs one more byte to say which one. That byte follows the
    // type byte at 22.
    cases.push_back({"unknown primitive type",
                     RecordBytes().header().library(2).oneMemberClass(1, 0).u8(4).bytes(),
                     "unknown primitive type 4", kHeader + 23});
    cases.push_back({"boolean that is neither",
                     RecordBytes()
                         .header()
                         .rec(RT::ArraySinglePrimitive)
                         .i32(1)
                         .i32(1)
                         .u8(1)
                         .u8(2)
                         .end()
                         .bytes(),
                     "Boolean value 2", kHeader + 10});
    cases.push_back({"rank out of range",
                     RecordBytes().header().rec(RT::BinaryArray).i32(1).u8(2).i32(40).bytes(),
                     "array rank 40 is out of range", kHeader + 6});
    // Rank 2 is in range by itself; it is the pairing with shape 1, jagged, that is refused. The
    // rank stands after type, id and shape, 1 + 4 + 1 = 6.
    cases.push_back({"jagged array of rank two",
                     RecordBytes().header().rec(RT::BinaryArray).i32(1).u8(1).i32(2).bytes(),
                     "a single or jagged array of rank 2", kHeader + 6});
    // 0xC0 0x80 is an overlong form of U+0000. It has the bit pattern of a two-byte character, so
    // the decoder must also check that the value needed two bytes.
    cases.push_back({"bad UTF-8 character",
                     RecordBytes()
                         .header()
                         .rec(RT::ArraySinglePrimitive)
                         .i32(1)
                         .i32(1)
                         .u8(3)
                         .u8(0xC0)
                         .u8(0x80)
                         .end()
                         .bytes(),
                     "Char is not valid UTF-8", kHeader + 10});
    {
        // Arrays nested inline far deeper than any save needs.
        RecordBytes deep;
        deep.header();
        // Each array has one slot, filled by the next array, at 1 + 4 + 4 = 9 bytes per level. The
        // outermost array and 64 levels inside it are accepted, so the fault is at the 66th
        // record, 65 * 9 bytes after the header. Such a limit bounds the stack that recursion can
        // use.
        for (std::int32_t i = 1; i <= 200; ++i) deep.rec(RT::ArraySingleObject).i32(i).i32(1);
        cases.push_back({"deep nesting", deep.bytes(), "records nested deeper than 64 levels",
                         kHeader + 65 * 9});
    }
    return cases;
}

// ADD_FAILURE does not leave the loop, so one run reports each case that fails. An exception of
// another type is not caught here and fails the test.
TEST(NrbfBadInput, EachFaultNamesTheFileAndTheOffset) {
    for (const BadCase& c : badCases()) {
        try {
            read(c.bytes, "bad.save");
            ADD_FAILURE() << c.name << ": read without error";
        } catch (const FormatError& e) {
            EXPECT_NE(e.detail().find(c.message), std::string::npos) << c.name << ": " << e.what();
            EXPECT_EQ(e.offset(), c.offset) << c.name << ": " << e.what();
            // Searching backwards from position 0 can match only at the start, so this checks a
            // prefix.
            EXPECT_EQ(std::string(e.what()).rfind("bad.save: offset ", 0), 0u) << c.name;
        }
    }
}

// Every prefix of a real file misses its message end, so each must fail cleanly.
TEST(NrbfBadInput, EveryTruncationFails) {
    GC_REQUIRE_VECTORS();
    for (const char* name : testing_support::kVectorNames) {
        const auto whole = testing_support::vectorBytes(name);
        // A cut inside trailing bytes would leave a complete message that reads without error, so
        // the cut points have to come from the rewritten bytes.
        const auto bytes = write(read(whole, name));  // without the old trailing bytes
        // The cuts go from the empty file to one that lacks just the last byte. The full size is
        // left out because it reads correctly.
        for (std::size_t n = 0; n < bytes.size(); ++n) {
            const std::vector<std::uint8_t> cut(bytes.begin(),
                                                bytes.begin() + static_cast<long>(n));
            EXPECT_THROW(read(cut, name), FormatError) << name << " cut at " << n;
        }
    }
}

TEST(NrbfBadInput, ElementBudgetStopsNullRunsFromClaimingMemory) {
    // Five bytes of nulls may stand for two billion elements; the budget refuses it.
    const auto bytes = RecordBytes()
                           .header()
                           .rec(RT::ArraySingleObject)
                           .i32(1)
                           .i32(0x7FFFFFFF)
                           .rec(RT::ObjectNullMultiple)
                           .i32(0x7FFFFFFF)
                           .end()
                           .bytes();
    // The run is as long as the array, so the check for a run past the array does not apply, and
    // the refusal has to come from the default limit on elements.
    EXPECT_THROW(read(bytes, "nulls.save"), FormatError);
    ReadLimits roomy;
    // The array's length and the run both equal the limit, and the read must succeed: maxElements
    // is the largest count allowed, not the first one refused.
    roomy.maxElements = 100;
    const auto small = RecordBytes()
                           .header()
                           .rec(RT::ArraySingleObject)
                           .i32(1)
                           .i32(100)
                           .rec(RT::ObjectNullMultiple)
                           .i32(100)
                           .end()
                           .bytes();
    EXPECT_NO_THROW(read(small, "nulls.save", roomy));
}

}  // namespace
