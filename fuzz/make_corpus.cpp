// Writes seed files for the fuzzer: graphs of our own writer covering every record it makes.

#include <cstdio>
#include <fstream>
#include <string>

#include "persistence/nrbf/field_reference.h"
#include "persistence/nrbf/mapping.h"
#include "persistence/nrbf/writer.h"
#include "persistence/settings.h"

namespace {

// Covers both collection kinds of the writer, arrays and lists, with strings, numbers, boxed
// values and nested classes as elements. The two optionals, none and missing, are never filled by
// main, so the seed also holds a string and a list that are absent, not just empty.
struct Seed {
    std::string name;
    std::optional<std::string> none;
    std::vector<std::string> titles;
    std::vector<float> damage;
    std::vector<std::int32_t> levels;
    std::vector<nrbf::Boxed> boxes;
    std::vector<nrbf::FieldReference> fields;
    std::vector<Settings> settings;
    std::optional<std::vector<Settings>> missing;
};

}  // namespace

// Must stand before main, where toBytes(seed) needs this specialization. Self is deduced, so one
// field list can bind to a const or a mutable Seed.
template <>
struct nrbf::Schema<Seed> {
    static constexpr std::string_view name = "Fuzz+Seed";
    template <class Io, class Self>
    static void fields(Io& io, Self& s) {
        io.field("name", s.name);
        io.field("none", s.none);
        io.array("titles", s.titles);
        io.array("damage", s.damage);
        io.list("levels", s.levels);
        io.list("boxes", s.boxes);
        io.list("fields", s.fields);
        io.array("settings", s.settings);
        io.list("missing", s.missing);
    }
};

namespace {

// The stream is a temporary, so the file is flushed and closed when this statement ends. The
// folder has to exist already, because ofstream creates files but not directories.
void save(const std::string& folder, const std::string& name,
          const std::vector<std::uint8_t>& bytes) {
    std::ofstream(folder + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_corpus FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    Settings settings;
    settings.language = Language::Eng;
    settings.MusicVolume = 0.5f;
    save(folder, "settings.save", nrbf::toBytes(settings));

    Seed seed;
    seed.name = "seed";
    // Cyrillic letters take two bytes each in UTF-8, so the first title has 5 letters but 10
    // bytes. The last title equals the name field, which puts the same text in the graph twice.
    seed.titles = {"Лазер", "Laser", "seed"};
    seed.damage = {1, 2, 3, 4, 5};
    seed.levels = {1, 2, 3};
    // Empty boxes come first, three in a row, then one box for each kind of content used here:
    // int, float, string array, float array and enum value.
    seed.boxes = {nrbf::Boxed{},
                  nrbf::Boxed{},
                  nrbf::Boxed{},
                  nrbf::Boxed{4},
                  nrbf::Boxed{2.5f},
                  nrbf::Boxed{std::vector<std::string>{"a", "b"}},
                  nrbf::Boxed{std::vector<float>{1, 2}},
                  nrbf::Boxed{nrbf::EnumValue{"Items.RarityTypes", 3}}};
    seed.fields = {
        {"Socket", std::string(nrbf::kGameLibrary), "Items.Item", "Int32 Socket", {}, 4}};
    seed.settings = {settings, settings};
    save(folder, "seed.save", nrbf::toBytes(seed));

    // Records the typed layer never makes: a rectangular offset array of structs, a jagged
    // array, every primitive boxed, long null runs and an untyped class.
    nrbf::Graph g;
    // One ClassInfo is shared by the three cells made below, so they are instances of the same
    // class.
    auto cell = std::make_shared<nrbf::ClassInfo>();
    cell->name = "Cell";
    cell->library = "Lib";
    cell->members = {{"x", nrbf::MemberType::of(nrbf::PrimitiveType::Int32)},
                     {"next", nrbf::MemberType::object()}};
    nrbf::ArrayObject* rect = g.makeArray();
    rect->shape = nrbf::ArrayShape::RectangularOffset;
    rect->lengths = {2, 2};
    // With lengths of 2 and 2, the first index runs from 1 to 2 and the second from -1 to 0, so a
    // negative bound is covered too.
    rect->lowerBounds = {1, -1};
    rect->elementType = nrbf::MemberType::userClass("Cell", "Lib");
    // Elements are stored flat, 2 * 2 = 4 of them. The loop fills three, and the fourth keeps its
    // default value.
    rect->elements.resize(4);
    for (int i = 0; i < 3; ++i) {
        nrbf::ClassObject* c = g.makeClass(cell);
        c->valueType = true;
        c->values[0] = std::int32_t{i};
        rect->elements[static_cast<std::size_t>(i)] = c;
    }
    nrbf::ArrayObject* jagged = g.makeArray();
    jagged->shape = nrbf::ArrayShape::Jagged;
    jagged->lengths = {2};
    jagged->elementType = nrbf::MemberType::primitiveArray(nrbf::PrimitiveType::Int64);
    jagged->elements = {g.makeArray(nrbf::MemberType::of(nrbf::PrimitiveType::Int64), 0),
                        nrbf::Value{}};
    auto untyped = std::make_shared<nrbf::ClassInfo>();
    untyped->name = "Loose";
    untyped->typed = false;
    // Members have names only; with typed off, each type has to come from the value itself.
    untyped->members = {{"a", {}}, {"b", {}}, {"c", {}}};
    nrbf::ClassObject* loose = g.makeClass(untyped);
    // Values follow the order of the members: a is the Int64, b the non-ASCII character, c the
    // string.
    loose->values = {nrbf::Value(std::int64_t{-1}), nrbf::Value(nrbf::Char{u'я'}),
                     nrbf::Value(g.makeString("s"))};
    // Slots 0 to 8 and 299 are filled, which leaves a run of 290 empty ones from 9 to 298, more
    // than a single byte can count.
    nrbf::ArrayObject* top = g.makeArray(nrbf::MemberType::object(), 300);
    top->elements[0] = rect;
    top->elements[1] = jagged;
    top->elements[2] = loose;
    top->elements[3] = nrbf::Decimal{"1.5"};
    top->elements[4] = nrbf::DateTime{123};
    top->elements[5] = nrbf::TimeSpan{-4};
    top->elements[6] = true;
    top->elements[7] = std::uint16_t{7};
    top->elements[8] = 2.5;
    // The same pointer as in slot 0, so one object is reached by two paths and the reader has to
    // restore a shared reference.
    top->elements[299] = rect;
    g.root = top;
    save(folder, "records.save", nrbf::write(g));
    return 0;
}
