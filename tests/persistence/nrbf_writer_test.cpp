// The record writer: layout choices (references, reused class records, null runs, array
// records) and that every kind of value comes back from the reader unchanged.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "persistence/nrbf/compare.h"
#include "persistence/nrbf/format_error.h"
#include "persistence/nrbf/reader.h"
#include "persistence/nrbf/writer.h"

namespace {

using namespace nrbf;

// The result is shared: objects made from one ClassInfo belong to one class, which lets the writer
// describe it once. The default library has to agree with the "Lib" given to MemberType::userClass
// in the tests below.
std::shared_ptr<ClassInfo> classOf(std::string name, std::vector<Member> members,
                                   std::string library = "Lib") {
    auto info = std::make_shared<ClassInfo>();
    info->name = std::move(name);
    info->library = std::move(library);
    info->members = std::move(members);
    return info;
}

// The temporary bytes live until read returns. An error in either step leaves as an exception and
// fails the calling test.
Graph roundTrip(const Graph& g) {
    return read(write(g), "round trip");
}

// Counts the places where the text occurs in the raw bytes. Use ASCII text: where char is signed,
// a character above 127 is negative and equals no byte.
std::size_t count(const std::vector<std::uint8_t>& bytes, std::string_view text) {
    std::size_t n = 0;
    auto it = bytes.begin();
    while ((it = std::search(it, bytes.end(), text.begin(), text.end())) != bytes.end()) {
        ++n;
        // Moving on by one byte, not by the length of the match, also counts overlapping matches
        // and keeps the loop from finding the same place forever.
        ++it;
    }
    return n;
}

// Each value goes three ways: as a member declared with its own type, as a member declared as
// object, and twice in an array of its type. The NaN passes only if sameGraph treats two NaNs as
// equal, which the == operator does not.
TEST(NrbfWriter, EveryPrimitiveComesBackInClassMembersAndBoxed) {
    const std::vector<Value> values = {
        true,
        std::uint8_t{200},
        std::int8_t{-100},
        Char{u'\u044F'},  // a two-byte UTF-8 letter
        Char{u'\u20AC'},  // a three-byte one
        Decimal{"-12.5000"},
        std::numeric_limits<double>::quiet_NaN(),
        std::int16_t{-32768},
        std::int32_t{-7},
        std::int64_t{std::numeric_limits<std::int64_t>::min()},
        -0.0f,
        TimeSpan{-5},
        DateTime{(std::uint64_t{1} << 62) | 123},
        std::uint16_t{65535},
        std::uint32_t{4000000000u},
        std::uint64_t{std::numeric_limits<std::uint64_t>::max()},
    };
    std::vector<Member> typed, boxed;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Taking the declared type from the value itself keeps the two in step when a value is
        // added to the list.
        typed.push_back({"p" + std::to_string(i), MemberType::of(values[i].primitive())});
        boxed.push_back({"o" + std::to_string(i), MemberType::object()});
    }
    Graph g;
    ClassObject* root = g.makeClass(classOf("Holder", typed));
    ClassObject* box = g.makeClass(classOf("Boxes", boxed));
    root->values = values;
    box->values = values;
    // One slot for each typed array and a last one for box, which connects box to the root.
    ArrayObject* arrays = g.makeArray(MemberType::object(), values.size() + 1);
    for (std::size_t i = 0; i < values.size(); ++i) {
        ArrayObject* one = g.makeArray(MemberType::of(values[i].primitive()), 2);
        one->elements = {values[i], values[i]};
        arrays->elements[i] = one;
    }
    arrays->elements.back() = box;
    auto info = classOf("Top", {{"holder", MemberType::userClass("Holder", "Lib")},
                                {"arrays", MemberType::objectArray()}});
    ClassObject* top = g.makeClass(info);
    top->values = {root, arrays};
    g.root = top;
    std::string why;
    EXPECT_TRUE(sameGraph(g, roundTrip(g), &why)) << why;
}

TEST(NrbfWriter, TheSameObjectTwiceIsOneObjectAfterReading) {
    auto info = classOf("Pair", {{"a", MemberType::object()}, {"b", MemberType::object()}});
    Graph g;
    ClassObject* pair = g.makeClass(info);
    ClassObject* shared = g.makeClass(classOf("Leaf", {}));
    StringObject* text = g.makeString("twice");
    ArrayObject* list = g.makeArray(MemberType::object(), 3);
    list->elements = {shared, text, text};
    pair->values = {list, shared};
    g.root = pair;

    const auto bytes = write(g);
    // The text is written once, and its second use in the list is a reference to it.
    EXPECT_EQ(count(bytes, "twice"), 1u);
    const Graph back = read(bytes, "t");
    const auto* p = static_cast<const ClassObject*>(back.root);
    const auto* l = static_cast<const ArrayObject*>(p->values[0].object());
    EXPECT_EQ(l->elements[0].object(), p->values[1].object());
    EXPECT_EQ(l->elements[1].object(), l->elements[2].object());
}

// The writer has to know that a is already written when b points back to it, or it would never
// finish. The reader in turn has to link b to an object whose own members are still being read.
TEST(NrbfWriter, ACycleSurvivesTheRoundTrip) {
    auto info = classOf("Node", {{"next", MemberType::userClass("Node", "Lib")}});
    Graph g;
    ClassObject* a = g.makeClass(info);
    ClassObject* b = g.makeClass(info);
    // makeClass has already made one value slot per member, so the members can be set by index,
    // and only once both objects exist.
    a->values[0] = b;
    b->values[0] = a;
    g.root = a;
    const Graph back = roundTrip(g);
    const auto* ra = static_cast<const ClassObject*>(back.root);
    const auto* rb = static_cast<const ClassObject*>(ra->values[0].object());
    EXPECT_EQ(rb->values[0].object(), ra);
}

TEST(NrbfWriter, AClassIsDescribedOnceAndItsLibraryDeclaredOnce) {
    auto info = classOf("Outer+Inner", {{"x", MemberType::of(PrimitiveType::Int32)}}, "GameLib");
    Graph g;
    ArrayObject* array = g.makeArray(MemberType::userClass("Outer+Inner", "GameLib"), 3);
    for (std::int32_t i = 0; i < 3; ++i) {
        ClassObject* o = g.makeClass(info);
        o->values[0] = i;
        array->elements[static_cast<std::size_t>(i)] = o;
    }
    g.root = array;
    const auto bytes = write(g);
    EXPECT_EQ(count(bytes, "Outer+Inner"), 2u);  // the array's element type and one class record
    EXPECT_EQ(count(bytes, "GameLib"), 1u);
    const Graph back = read(bytes, "t");
    const auto* a = static_cast<const ArrayObject*>(back.root);
    const auto* first = static_cast<const ClassObject*>(a->elements[0].object());
    const auto* last = static_cast<const ClassObject*>(a->elements[2].object());
    // This compares the pointers, so both objects must share one ClassInfo, not two equal ones.
    EXPECT_EQ(first->info, last->info);
    EXPECT_EQ(*last->values[0].get<std::int32_t>(), 2);
}

TEST(NrbfWriter, NullRunsUseTheShortestRecords) {
    // The cases stand on both sides of each change of record. One null is a single byte, 2 to 255
    // take a type byte and a one-byte count, and from 256 the count is a 32-bit integer, lowest
    // byte first: 256 is 00 01 00 00.
    struct Case {
        std::size_t nulls;
        std::vector<std::uint8_t> expected;  // what follows the array header
    };
    const Case cases[] = {
        {1, {0x0A}},
        {2, {0x0D, 2}},
        {255, {0x0D, 255}},
        {256, {0x0E, 0x00, 0x01, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        Graph g;
        ArrayObject* a = g.makeArray(MemberType::object(), c.nulls);
        g.root = a;
        const auto bytes = write(g);
        // header (17), ArraySingleObject record (9), the nulls, message end
        const std::vector<std::uint8_t> body(bytes.begin() + 26, bytes.end() - 1);
        EXPECT_EQ(body, c.expected) << c.nulls;
        std::string why;
        EXPECT_TRUE(sameGraph(g, read(bytes, "t"), &why)) << why;
    }
}

TEST(NrbfWriter, BinaryArraysKeepShapeAndBounds) {
    Graph g;
    // Without arguments makeArray leaves shape, lengths and elements to the caller, and they must
    // agree: lengths 2 and 3 need 2 * 3 = 6 elements and one lower bound per dimension.
    ArrayObject* rect = g.makeArray();
    rect->shape = ArrayShape::RectangularOffset;
    rect->lengths = {2, 3};
    rect->lowerBounds = {-1, 4};
    rect->elementType = MemberType::string();
    // Stored row by row, "b" is element 3, the first of the second row. With lower bounds -1 and 4
    // its own index is [0,4].
    rect->elements = {g.makeString("a"), Value{}, Value{}, g.makeString("b"), Value{}, Value{}};
    ArrayObject* jagged = g.makeArray();
    jagged->shape = ArrayShape::Jagged;
    jagged->lengths = {2};
    jagged->elementType = MemberType::primitiveArray(PrimitiveType::Int16);
    ArrayObject* row = g.makeArray(MemberType::of(PrimitiveType::Int16), 1);
    row->elements[0] = std::int16_t{9};
    jagged->elements = {row, Value{}};
    ArrayObject* top = g.makeArray(MemberType::object(), 2);
    top->elements = {rect, jagged};
    g.root = top;
    std::string why;
    EXPECT_TRUE(sameGraph(g, roundTrip(g), &why)) << why;
}

TEST(NrbfWriter, RefusesValuesThatDoNotMatchTheirDeclaration) {
    Graph g;
    ClassObject* o = g.makeClass(classOf("C", {{"n", MemberType::of(PrimitiveType::Int32)}}));
    // The member is declared Int32 but holds a float, and the writer must refuse it instead of
    // converting.
    o->values[0] = 1.5f;
    g.root = o;
    EXPECT_THROW(write(g), WriteError);
    ArrayObject* a = g.makeArray(MemberType::object(), 2);
    // The array was made with length 2 and now has one element, so its record would promise more
    // than follows.
    a->elements.pop_back();
    g.root = a;
    EXPECT_THROW(write(g), WriteError);
}

}  // namespace

namespace {

// The round-trip tests above lean on sameGraph, so it must see both kinds of difference.
TEST(NrbfCompare, SeesChangedValuesAndChangedSharing) {
    // Builds the same small graph each time, apart from the number and whether a and b point to
    // one string object or to two with equal text.
    auto make = [](bool shareString, std::int32_t n) {
        Graph g;
        auto info = classOf("P", {{"a", MemberType::string()},
                                  {"b", MemberType::string()},
                                  {"n", MemberType::of(PrimitiveType::Int32)}});
        ClassObject* o = g.makeClass(info);
        StringObject* s = g.makeString("x");
        o->values = {s, shareString ? s : g.makeString("x"), n};
        g.root = o;
        return g;
    };
    EXPECT_TRUE(sameGraph(make(true, 1), make(true, 1)));
    EXPECT_FALSE(sameGraph(make(true, 1), make(true, 2)));
    // The texts are equal in both graphs, so only a comparison of object identity can tell them
    // apart.
    EXPECT_FALSE(sameGraph(make(true, 1), make(false, 1)));
}

}  // namespace
