/*
 * Turns a graph of deserialized objects into JSON that keeps its field order. A Converter walks
 * from the root, with value() handling plain values and object() the referenced ones, each calling
 * the other for members and elements. The set of objects already written is shared by the whole
 * walk, so a repeated or circular reference becomes a short $ref instead of another copy. Keys
 * that begin with $ carry type, identity and shape beside the data.
 */
#include "graph_json.h"

#include <charconv>
#include <cmath>
#include <string>
#include <unordered_set>

#include "persistence/nrbf/byte_writer.h"

namespace save_dump {
namespace {

using json = nlohmann::ordered_json;
using namespace nrbf;

// Deeper than any save; guards the stack against hostile chains of references.
constexpr int kMaxDepth = 200;

// The text is used for an array's $array key. There is no default case, so the compiler can point
// out a kind that was added but not handled; the question mark is for a value outside the enum.
std::string typeText(const MemberType& t) {
    switch (t.kind) {
        case BinaryType::Primitive:
            return std::string(primitiveName(t.primitive));
        case BinaryType::String:
            return "String";
        case BinaryType::Object:
            return "Object";
        case BinaryType::SystemClass:
        case BinaryType::Class:
            return t.className;
        case BinaryType::ObjectArray:
            return "Object[]";
        case BinaryType::StringArray:
            return "String[]";
        case BinaryType::PrimitiveArray:
            return std::string(primitiveName(t.primitive)) + "[]";
    }
    return "?";
}

const char* shapeText(ArrayShape s) {
    switch (s) {
        case ArrayShape::Single:
            return "Single";
        case ArrayShape::Jagged:
            return "Jagged";
        case ArrayShape::Rectangular:
            return "Rectangular";
        case ArrayShape::SingleOffset:
            return "SingleOffset";
        case ArrayShape::JaggedOffset:
            return "JaggedOffset";
        case ArrayShape::RectangularOffset:
            return "RectangularOffset";
    }
    return "?";
}

// The double nearest the float's shortest decimal form, so 745.01f prints as 745.01.
double shortest(float f) {
    // Infinities and NaN have no decimal form to go through and are handed back as they are.
    if (!std::isfinite(f)) return f;
    // Ample for a float, whose shortest form needs about 15 characters at most. Simply widening
    // 745.01f would print 745.010009765625.
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, f).ptr;
    double d = 0;
    // The text has no terminating zero, so its end must be passed on from to_chars.
    std::from_chars(text, end, d);
    return d;
}

// JSON has no NaN or infinities; they print as a tagged text, never as null.
json nonFinite(double d) {
    if (std::isnan(d)) return json{{"$float", "NaN"}};
    return json{{"$float", d > 0 ? "Infinity" : "-Infinity"}};
}

class Converter {
  public:
    json value(const Value& v, int depth) {
        // References that point to an object leave here, so an Object* met in the visit below is
        // null.
        if (const Object* o = v.object()) return object(*o, depth);
        return std::visit(
            [](const auto& x) -> json {
                using T = std::decay_t<decltype(x)>;
                if constexpr (std::is_same_v<T, std::monostate> || std::is_same_v<T, Object*>) {
                    return nullptr;
                } else if constexpr (std::is_same_v<T, std::uint8_t> ||
                                     std::is_same_v<T, std::int8_t>) {
                    // Widened so that a byte is plainly a number and cannot be taken for a
                    // character.
                    return static_cast<int>(x);
                } else if constexpr (std::is_same_v<T, float>) {
                    return std::isfinite(x) ? json(shortest(x)) : nonFinite(x);
                } else if constexpr (std::is_same_v<T, double>) {
                    return std::isfinite(x) ? json(x) : nonFinite(x);
                } else if constexpr (std::is_arithmetic_v<T>) {
                    // Takes the remaining integers and bool, which prints as true or false. The
                    // 8-bit and floating types are arithmetic too, so their branches must stay
                    // above this one.
                    return x;
                } else if constexpr (std::is_same_v<T, Char>) {
                    // JSON strings are UTF-8, so the character is encoded before it becomes a
                    // string.
                    ByteWriter utf8;
                    utf8.utf8Char(x);
                    return std::string(utf8.bytes().begin(), utf8.bytes().end());
                } else if constexpr (std::is_same_v<T, Decimal>) {
                    return json{{"$decimal", x.text}};
                } else if constexpr (std::is_same_v<T, DateTime>) {
                    return json{{"$ticks", x.ticks()}, {"$kind", x.kind()}};
                } else {
                    // Takes whatever type is left. A new alternative without a ticks member fails
                    // to compile here and needs its own branch.
                    return json{{"$timespan", x.ticks}};
                }
            },
            v.data);
    }

  private:
    json object(const Object& o, int depth) {
        // Comes before the shown_ check, so a string shared by several members is written out at
        // each of them.
        if (o.kind() == Object::Kind::String) return static_cast<const StringObject&>(o).value;
        // The object is marked before its members are visited. One that refers to itself therefore
        // finds its own mark and ends in a $ref instead of recursing without end.
        if (!shown_.insert(&o).second) return json{{"$ref", o.id}};
        // The root has depth 0, so objects down to depth 200 are written and one at 201 is cut
        // off.
        if (depth > kMaxDepth) return json{{"$ref", o.id}, {"$truncated", true}};
        if (o.kind() == Object::Kind::Class) {
            const auto& c = static_cast<const ClassObject&>(o);
            json out = json::object();
            out["$class"] = c.info->name;
            if (!c.info->library.empty()) out["$library"] = c.info->library;
            out["$id"] = c.id;
            for (std::size_t i = 0; i < c.values.size(); ++i) {
                // The names come from the class and the values from the object, matched by
                // position, so both lists must run in the same order.
                out[c.info->members[i].name] = value(c.values[i], depth + 1);
            }
            return out;
        }
        // Whatever is neither a string nor a class is taken for an array without a check; a
        // further kind needs its branch above.
        const auto& a = static_cast<const ArrayObject&>(o);
        json items = json::array();
        for (const Value& e : a.elements) items.push_back(value(e, depth + 1));
        json out = json::object();
        out["$array"] = typeText(a.elementType);
        out["$id"] = a.id;
        if (a.shape != ArrayShape::Single) out["$shape"] = shapeText(a.shape);
        // With one dimension the number of items already tells the length. With more, the items
        // are still one flat list and need the lengths to be read.
        if (a.rank() != 1) out["$lengths"] = a.lengths;
        if (!a.lowerBounds.empty()) out["$lowerBounds"] = a.lowerBounds;
        out["items"] = std::move(items);
        return out;
    }

    // Keyed by address, so the graph must stay alive and in place during the walk.
    std::unordered_set<const Object*> shown_;
};

}  // namespace

json toJson(const Graph& graph) {
    // A new Converter for each call, so a $ref always points within the same output.
    return Converter().value(Value(graph.root), 0);
}

}  // namespace save_dump
