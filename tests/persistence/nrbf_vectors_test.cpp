// The reader against files written by the reference runtime, one test per file.

#include <gtest/gtest.h>

#include <set>

#include "persistence/nrbf/compare.h"
#include "persistence/nrbf/reader.h"
#include "persistence/nrbf/writer.h"
#include "vector_files.h"

namespace {

using namespace nrbf;

// SetUp runs before the body of each TEST_F, so a new test on these files gets the macro's check
// by using this fixture.
class ReferenceFiles : public ::testing::Test {
  protected:
    void SetUp() override { GC_REQUIRE_VECTORS(); }

    // The name is passed to read as well, so that a FormatError says which file failed. Keep the
    // returned Graph in a local variable: the helpers below hand out references and pointers to
    // its objects.
    Graph load(const std::string& name) {
        const auto bytes = testing_support::vectorBytes(name);
        return read(bytes, name);
    }
};

// A mismatch throws because the ASSERT macros work only in functions that return void; GoogleTest
// reports the exception as a failure of the running test. The test of kind() must come before the
// static_cast, which checks nothing itself. A value without an object throws too.
const ClassObject& asClass(const Value& v) {
    const Object* o = v.object();
    if (!o || o->kind() != Object::Kind::Class) throw std::runtime_error("not a class instance");
    return *static_cast<const ClassObject*>(o);
}

const ArrayObject& asArray(const Value& v) {
    const Object* o = v.object();
    if (!o || o->kind() != Object::Kind::Array) throw std::runtime_error("not an array");
    return *static_cast<const ArrayObject*>(o);
}

// Returns null for another kind of object or for no object, where asClass and asArray throw, so
// that a test can assert on the result before it reads the text.
const StringObject* asString(const Value& v) {
    const Object* o = v.object();
    return o && o->kind() == Object::Kind::String ? static_cast<const StringObject*>(o) : nullptr;
}

// Throwing turns a missing or misspelt member name into a test failure instead of a null
// dereference.
const Value& at(const ClassObject& c, std::string_view name) {
    const Value* v = c.member(name);
    if (!v) throw std::runtime_error("no member " + std::string(name));
    return *v;
}

// T has to be the stored type, since a null from get throws here. Each call therefore checks the
// type as well as the number: a level held as anything but Int32 fails even if its value is 1.
template <class T>
T prim(const Value& v) {
    const T* x = v.get<T>();
    if (!x) throw std::runtime_error("wrong primitive type");
    return *x;
}

// The library name as stored with the test classes. GameData also expects it inside a class name,
// as part of the list's type argument.
const std::string kProgram = "Program, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

TEST_F(ReferenceFiles, EmptyString) {
    const Graph g = load("empty_string.dat");
    const ClassObject& e = asClass(g.root);
    EXPECT_EQ(e.info->name, "TestData.Entity");
    EXPECT_EQ(e.info->library, kProgram);
    // An empty string is an object with empty text, not a null value. The ASSERT ends the test
    // before the next line could dereference null.
    ASSERT_NE(asString(at(e, "entityName")), nullptr);
    EXPECT_EQ(asString(at(e, "entityName"))->value, "");
    EXPECT_EQ(prim<std::int32_t>(at(e, "level")), 1);
    EXPECT_EQ(prim<std::uint64_t>(at(e, "xp")), 2u);
}

TEST_F(ReferenceFiles, StringArray) {
    const Graph g = load("string_array.dat");
    const ArrayObject& a = asArray(g.root);
    EXPECT_EQ(a.elementType.kind, BinaryType::String);
    ASSERT_EQ(a.elements.size(), 9u);
    // A nullptr stands for a null element and "" for a real string without characters; the loop
    // keeps the two apart. Indexes 4 to 6 are three nulls in a row, so an error in counting them
    // would move the last two strings.
    const char* expected[] = {"Hello World", "This is a test string", nullptr, "", nullptr, nullptr,
                              nullptr,       "Hello World",           ""};
    for (std::size_t i = 0; i < 9; ++i) {
        if (!expected[i]) {
            EXPECT_TRUE(a.elements[i].isNull()) << i;
        } else {
            ASSERT_NE(asString(a.elements[i]), nullptr) << i;
            EXPECT_EQ(asString(a.elements[i])->value, expected[i]) << i;
        }
    }
    // The repeats are references to the first string objects, not copies.
    EXPECT_EQ(a.elements[7].object(), a.elements[0].object());
    EXPECT_EQ(a.elements[8].object(), a.elements[3].object());
}

// Some of these values show a wrong signedness at once: 61937 is above 32767, 4082738291 is above
// 2147483647, and the ulong value is above the largest Int64, so each would come out negative if
// read as signed.
TEST_F(ReferenceFiles, Primitives) {
    const Graph g = load("primitives.dat");
    const ClassObject& p = asClass(g.root);
    EXPECT_EQ(p.info->name, "TestData.Primitives");
    EXPECT_EQ(prim<bool>(at(p, "bool_v")), true);
    EXPECT_EQ(prim<std::uint8_t>(at(p, "byte_v")), 75);
    EXPECT_EQ(prim<std::int8_t>(at(p, "sbyte_v")), -39);
    EXPECT_EQ(prim<std::int16_t>(at(p, "short_v")), -30754);
    EXPECT_EQ(prim<std::uint16_t>(at(p, "ushort_v")), 61937);
    EXPECT_EQ(prim<std::int32_t>(at(p, "int_v")), -2019964829);
    EXPECT_EQ(prim<std::uint32_t>(at(p, "uint_v")), 4082738291u);
    EXPECT_EQ(prim<std::int64_t>(at(p, "long_v")), -9122372936854775843ll);
    EXPECT_EQ(prim<std::uint64_t>(at(p, "ulong_v")), 17446744973709521615ull);
    // Exact comparison is right here, since the file holds the bits of the float and the literal
    // rounds to the same float.
    EXPECT_EQ(prim<float>(at(p, "float_v")), 745.01f);
    EXPECT_EQ(prim<double>(at(p, "double_v")), 829.0192);
    // Decimal keeps its value as text, so all 28 digits can be compared; a double holds only about
    // 17.
    EXPECT_EQ(prim<Decimal>(at(p, "decimal_v")).text, "4310865659943.575646355933126");
    const DateTime when = prim<DateTime>(at(p, "datetime_v"));
    // Ticks and kind share one 64-bit number with the kind in the top two bits. ticks() has to
    // leave those bits out, or this value would be larger by 2 to the 63rd.
    EXPECT_EQ(when.ticks(), 1010101010);
    EXPECT_EQ(when.kind(), 2);  // local time
    EXPECT_EQ(prim<TimeSpan>(at(p, "timespan_v")).ticks, 324161010);
}

TEST_F(ReferenceFiles, PrimitiveArrays) {
    const Graph g = load("primitive_arrays.dat");
    const ClassObject& p = asClass(g.root);
    // The written return type matters: without it the lambda would deduce ArrayObject by value
    // instead of a reference into g. The checks use EXPECT because an ASSERT cannot stand in a
    // function that returns something.
    auto array = [&](const char* name, PrimitiveType type) -> const ArrayObject& {
        const ArrayObject& a = asArray(at(p, name));
        EXPECT_EQ(a.elementType, MemberType::of(type)) << name;
        EXPECT_EQ(a.elements.size(), 5u) << name;
        return a;
    };
    const auto& bools = array("bools", PrimitiveType::Boolean);
    const auto& bytes = array("bytes", PrimitiveType::Byte);
    const auto& sbytes = array("sbytes", PrimitiveType::SByte);
    const auto& shorts = array("shorts", PrimitiveType::Int16);
    const auto& ushorts = array("ushorts", PrimitiveType::UInt16);
    const auto& ints = array("ints", PrimitiveType::Int32);
    const auto& uints = array("uints", PrimitiveType::UInt32);
    const auto& longs = array("longs", PrimitiveType::Int64);
    const auto& ulongs = array("ulongs", PrimitiveType::UInt64);
    const auto& floats = array("floats", PrimitiveType::Single);
    const auto& doubles = array("doubles", PrimitiveType::Double);
    const auto& decimals = array("decimals", PrimitiveType::Decimal);
    const auto& dates = array("datetimes", PrimitiveType::DateTime);
    const auto& spans = array("timespans", PrimitiveType::TimeSpan);
    for (int i = 0; i < 5; ++i) {
        const auto u = static_cast<std::size_t>(i);
        // True stands at the even indexes 0, 2 and 4.
        EXPECT_EQ(prim<bool>(bools.elements[u]), i % 2 == 0);
        EXPECT_EQ(prim<std::uint8_t>(bytes.elements[u]), i);
        EXPECT_EQ(prim<std::int8_t>(sbytes.elements[u]), i);
        EXPECT_EQ(prim<std::int16_t>(shorts.elements[u]), i);
        EXPECT_EQ(prim<std::uint16_t>(ushorts.elements[u]), i);
        EXPECT_EQ(prim<std::int32_t>(ints.elements[u]), i);
        EXPECT_EQ(prim<std::uint32_t>(uints.elements[u]), static_cast<unsigned>(i));
        EXPECT_EQ(prim<std::int64_t>(longs.elements[u]), i);
        EXPECT_EQ(prim<std::uint64_t>(ulongs.elements[u]), static_cast<unsigned>(i));
        // The sum is made in float, like the literal, so both sides are rounded to the same
        // precision before they are compared.
        EXPECT_EQ(prim<float>(floats.elements[u]), 10.827f + static_cast<float>(i));
        EXPECT_EQ(prim<double>(doubles.elements[u]), 8.29 - i);
        // For i = 3 the expected text is "103.10101010101".
        EXPECT_EQ(prim<Decimal>(decimals.elements[u]).text,
                  std::to_string(100 + i) + ".10101010101");
        EXPECT_EQ(prim<DateTime>(dates.elements[u]).ticks(), 1000010 + 10 * i);
        EXPECT_EQ(prim<TimeSpan>(spans.elements[u]).ticks, 10 * i);
    }
}

TEST_F(ReferenceFiles, BinaryArrays) {
    const Graph g = load("binary_arrays.dat");
    const ClassObject& b = asClass(g.root);
    // Both arrays hold the same numbers, so one loop serves for both; only shape and lower bounds
    // differ, and they are checked after it.
    for (const char* name : {"rect", "rectOffset"}) {
        const ArrayObject& r = asArray(at(b, name));
        EXPECT_EQ(r.lengths, (std::vector<std::int32_t>{5, 5})) << name;
        ASSERT_EQ(r.elements.size(), 25u);
        for (int i = 0; i < 5; ++i) {
            for (int j = 0; j < 5; ++j) {
                // Elements lie in one flat vector, row by row, with the last index moving fastest.
                // Cell [2,3] is at 5 * 2 + 3 = 13 and holds 10 * 2 + 3 = 23. The position counts
                // from 0 even in rectOffset, whose own indexes start at 1.
                EXPECT_EQ(prim<std::int32_t>(r.elements[static_cast<std::size_t>(5 * i + j)]),
                          10 * i + j);
            }
        }
    }
    EXPECT_EQ(asArray(at(b, "rect")).shape, ArrayShape::Rectangular);
    // Shapes without an offset leave lowerBounds empty instead of filling it with zeros.
    EXPECT_TRUE(asArray(at(b, "rect")).lowerBounds.empty());
    EXPECT_EQ(asArray(at(b, "rectOffset")).shape, ArrayShape::RectangularOffset);
    EXPECT_EQ(asArray(at(b, "rectOffset")).lowerBounds, (std::vector<std::int32_t>{1, 1}));

    const ArrayObject& jagged = asArray(at(b, "jagged"));
    EXPECT_EQ(jagged.shape, ArrayShape::Jagged);
    ASSERT_EQ(jagged.elements.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        const ArrayObject& row = asArray(jagged.elements[i]);
        // Rows differ in length, from 2 elements in row 0 to 6 in row 4, and each counts up from
        // 0.
        ASSERT_EQ(row.elements.size(), i + 2);
        for (std::size_t k = 0; k < row.elements.size(); ++k) {
            EXPECT_EQ(prim<std::int32_t>(row.elements[k]), static_cast<std::int32_t>(k));
        }
    }

    const ArrayObject& offset = asArray(at(b, "singleOffset"));
    EXPECT_EQ(offset.shape, ArrayShape::SingleOffset);
    EXPECT_EQ(offset.lowerBounds, (std::vector<std::int32_t>{1}));
    ASSERT_EQ(offset.elements.size(), 5u);
    // The lower bound of 1 does not shift the storage: k = 0 is the element whose own index is 1.
    for (std::size_t k = 0; k < 5; ++k) {
        EXPECT_EQ(prim<std::int32_t>(offset.elements[k]), static_cast<std::int32_t>(k));
    }
}

TEST_F(ReferenceFiles, GameData) {
    const Graph g = load("game_data.dat");
    const ClassObject& data = asClass(g.root);
    EXPECT_EQ(data.info->name, "TestData.GameData");

    const ClassObject& map = asClass(at(data, "map"));
    EXPECT_EQ(map.info->name, "TestData.Map");
    EXPECT_EQ(prim<std::uint32_t>(at(map, "width")), 10u);
    EXPECT_EQ(prim<std::uint32_t>(at(map, "height")), 10u);
    const ArrayObject& tiles = asArray(at(map, "tiles"));
    ASSERT_EQ(tiles.lengths, (std::vector<std::int32_t>{10, 10}));
    // The first index is the row in the flat vector, so tile(2, 3) is element 23. Swapping x and y
    // would break the checks on single tiles further down.
    auto tile = [&](int x, int y) -> const ClassObject& {
        return asClass(tiles.elements[static_cast<std::size_t>(10 * x + y)]);
    };
    EXPECT_EQ(tile(0, 0).info->name, "TestData.Tile");
    EXPECT_EQ(tile(0, 0).info.get(), tile(5, 5).info.get());  // one class record, reused by id
    // Each counter grows by one, from a bool, when a tile has an id allowed for its place. A 10 by
    // 10 map has 8 * 8 = 64 inner tiles and 100 - 64 = 36 on the edge, so the totals below hold
    // only if no tile has a wrong id.
    int border = 0, inner = 0;
    for (int x = 0; x < 10; ++x) {
        for (int y = 0; y < 10; ++y) {
            const std::int32_t id = prim<std::int32_t>(at(tile(x, y), "tile_id"));
            const bool edge = x == 0 || y == 0 || x == 9 || y == 9;
            if (edge) {
                border += id >= 1 && id <= 8;
            } else {
                inner += id == 0;
            }
        }
    }
    EXPECT_EQ(border, 36);
    EXPECT_EQ(inner, 64);
    const std::int32_t corners[] = {prim<std::int32_t>(at(tile(0, 0), "tile_id")),
                                    prim<std::int32_t>(at(tile(0, 9), "tile_id")),
                                    prim<std::int32_t>(at(tile(9, 0), "tile_id")),
                                    prim<std::int32_t>(at(tile(9, 9), "tile_id"))};
    // Comparing sets leaves open which corner has which id but still requires four different ones.
    EXPECT_EQ(std::set<std::int32_t>(std::begin(corners), std::end(corners)),
              (std::set<std::int32_t>{5, 6, 7, 8}));

    const ClassObject& list = asClass(at(data, "entities"));
    EXPECT_EQ(list.info->name,
              "System.Collections.Generic.List`1[[TestData.Entity, " + kProgram + "]]");
    // A class of the system library is stored without a library name, so the field stays empty.
    EXPECT_TRUE(list.info->library.empty());
    // _size counts the entries in use and is smaller than the length of _items, so code that walks
    // the list must stop at _size or it meets the empty slots.
    EXPECT_EQ(prim<std::int32_t>(at(list, "_size")), 2);
    EXPECT_EQ(prim<std::int32_t>(at(list, "_version")), 2);
    // The file holds the list's grown backing store: four slots, the last two empty.
    const ArrayObject& items = asArray(at(list, "_items"));
    ASSERT_EQ(items.elements.size(), 4u);
    EXPECT_TRUE(items.elements[2].isNull());
    EXPECT_TRUE(items.elements[3].isNull());
    for (std::size_t i = 0; i < 2; ++i) {
        const ClassObject& e = asClass(items.elements[i]);
        EXPECT_EQ(e.info->name, "TestData.Entity");
        EXPECT_EQ(asString(at(e, "entityName"))->value, "");
        EXPECT_EQ(prim<std::int32_t>(at(e, "level")), 0);
        EXPECT_EQ(prim<std::uint64_t>(at(e, "xp")), 0u);
    }
    // Tiles [2,3] and [7,7] hold the very objects of the list; the others hold null.
    EXPECT_EQ(at(tile(2, 3), "entity").object(), items.elements[0].object());
    EXPECT_EQ(at(tile(7, 7), "entity").object(), items.elements[1].object());
    EXPECT_TRUE(at(tile(4, 4), "entity").isNull());
}

// Our writer's output of each file's graph reads back to the same graph.
TEST_F(ReferenceFiles, RewrittenFilesReadBackEqual) {
    for (const char* name : testing_support::kVectorNames) {
        const Graph original = load(name);
        const std::vector<std::uint8_t> bytes = write(original);
        const Graph again = read(bytes, "rewritten");
        std::string why;
        // The graphs are compared, not the bytes, because the writer may lay out the same graph
        // differently from the reference runtime. On a difference, why says what it is.
        EXPECT_TRUE(sameGraph(original, again, &why)) << name << ": " << why;
    }
}

}  // namespace
