/*
 * Writes an object graph as the record stream that the reader takes back. Starting from the root,
 * it writes objects from a queue; strings and value types are placed inline where they are first
 * met, and other objects are queued and referred to by id. Ids are handed out on first sight, so
 * shared objects and cycles end in references instead of repeated records. Libraries and class
 * layouts are written once and then named by id, and a graph that contradicts its own declarations
 * ends in a WriteError.
 */
#include "persistence/nrbf/writer.h"

#include <deque>
#include <unordered_map>

#include "persistence/nrbf/byte_writer.h"
#include "persistence/nrbf/format_error.h"

namespace nrbf {
namespace {

// Serves one run: the id counter, the tables and the output buffer are not reset, and the buffer
// is moved out at the end.
class GraphWriter {
  public:
    std::vector<std::uint8_t> run(const Graph& graph) {
        if (!graph.root) throw WriteError("the graph has no root");
        graph_ = &graph;
        // One entry per object, with 0 meaning that no id was given; real ids start at 1.
        ids_.assign(graph.size(), 0);
        out_.bytes().reserve(graph.size() * 24);  // about what our saves take per object
        out_.record(RecordType::SerializedStreamHeader);
        out_.int32(1);  // the root gets the first id
        out_.int32(-1);
        out_.int32(1);
        out_.int32(0);
        // Takes id 1, which the header has already promised. It must come before anything else
        // that draws an id, and libraries use the same counter.
        idOf(graph.root);
        queue_.push_back(graph.root);
        // Writing an object may queue more. Each is queued at most once, since only the first
        // sight of it gets that far, so cycles still come to an end.
        while (!queue_.empty()) {
            const Object* next = queue_.front();
            queue_.pop_front();
            object(*next);
        }
        out_.record(RecordType::MessageEnd);
        return std::move(out_.bytes());
    }

  private:
    // Gives the object an id; false when it already had one.
    bool assign(const Object* o) {
        // Checked first because the index means something only within the object's own graph; with
        // another graph's object it could pick the wrong entry of ids_.
        if (!graph_->owns(o)) throw WriteError("an object of another graph");
        std::int32_t& id = ids_[o->index()];
        if (id != 0) return false;
        id = nextId_++;
        return true;
    }
    // Returns the existing id or gives a new one. Queued and inlined objects already have theirs
    // when their record is written.
    std::int32_t idOf(const Object* o) {
        assign(o);
        return ids_[o->index()];
    }

    // Writes a library record the first time a name is seen, so a first call may happen only
    // between records. Library ids come from the same counter as object ids: a root class with id
    // 1 whose library is new gives that library id 2.
    std::int32_t libraryId(const std::string& name) {
        const auto it = libraries_.find(name);
        if (it != libraries_.end()) return it->second;
        const std::int32_t id = nextId_++;
        libraries_.emplace(name, id);
        out_.record(RecordType::BinaryLibrary);
        out_.int32(id);
        out_.lengthPrefixed(name);
        return id;
    }

    // Library records must come before the first record that names them.
    void declareLibraries(const MemberType& type) {
        if (type.kind == BinaryType::Class) libraryId(type.library);
    }

    // Writes the full record of one object, for the queue and for inline values alike. The caller
    // has already given it an id.
    void object(const Object& o) {
        switch (o.kind()) {
            case Object::Kind::String: {
                out_.record(RecordType::BinaryObjectString);
                out_.int32(idOf(&o));
                out_.lengthPrefixed(static_cast<const StringObject&>(o).value);
                break;
            }
            case Object::Kind::Class:
                classObject(static_cast<const ClassObject&>(o));
                break;
            case Object::Kind::Array:
                array(static_cast<const ArrayObject&>(o));
                break;
        }
    }

    // Writes the layout with the first instance of a class and only the layout's id with later
    // ones. Classes are told apart by their ClassInfo pointer, so two equal but separate layouts
    // are each written out.
    void classObject(const ClassObject& o) {
        const ClassInfo& info = *o.info;
        if (o.values.size() != info.members.size()) {
            throw WriteError("class " + info.name + " has " + std::to_string(o.values.size()) +
                             " values for " + std::to_string(info.members.size()) + " members");
        }
        const std::int32_t id = idOf(&o);
        const auto known = classes_.find(&info);
        if (known != classes_.end()) {
            out_.record(RecordType::ClassWithId);
            out_.int32(id);
            out_.int32(known->second);
        } else {
            // Done before the class record is begun, because a new library puts its own record
            // into the output and would otherwise split this one.
            for (const Member& m : info.members) declareLibraries(m.type);
            const bool system = info.library.empty();
            const std::int32_t lib = system ? 0 : libraryId(info.library);
            if (info.typed) {
                out_.record(system ? RecordType::SystemClassWithMembersAndTypes
                                   : RecordType::ClassWithMembersAndTypes);
            } else {
                out_.record(system ? RecordType::SystemClassWithMembers
                                   : RecordType::ClassWithMembers);
            }
            out_.int32(id);
            out_.lengthPrefixed(info.name);
            out_.int32(static_cast<std::int32_t>(info.members.size()));
            for (const Member& m : info.members) out_.lengthPrefixed(m.name);
            if (info.typed) {
                for (const Member& m : info.members)
                    out_.byte(static_cast<std::uint8_t>(m.type.kind));
                // A separate loop, since the reader expects all the kind bytes before any of the
                // additional information.
                for (const Member& m : info.members) typeInfo(m.type);
            }
            if (!system) out_.int32(lib);
            // Entered before the values are written, so a nested value of the same class can
            // already use the short form.
            classes_.emplace(&info, id);
        }
        for (std::size_t i = 0; i < info.members.size(); ++i) {
            const Member& m = info.members[i];
            // Only a typed class tells the reader which raw value to expect; in an untyped one a
            // primitive must go out boxed with its type.
            if (info.typed && m.type.kind == BinaryType::Primitive) {
                rawPrimitive(o.values[i], m.type.primitive, info.name, m.name);
            } else {
                value(o.values[i]);
            }
        }
    }

    void typeInfo(const MemberType& type) {
        switch (type.kind) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                out_.byte(static_cast<std::uint8_t>(type.primitive));
                break;
            case BinaryType::SystemClass:
                out_.lengthPrefixed(type.className);
                break;
            case BinaryType::Class:
                out_.lengthPrefixed(type.className);
                // The library has been declared by now, so this only looks up the id and writes no
                // record in the middle of another.
                out_.int32(libraryId(type.library));
                break;
            default:
                break;
        }
    }

    // `where` and `member` name the value in the message of a mismatch; joined only then, as
    // this runs once per primitive written.
    void rawPrimitive(const Value& v, PrimitiveType p, std::string_view where,
                      std::string_view member = {}) {
        // The reader takes the width of the value from the declared type, so a different type here
        // would shift everything that follows.
        if (v.primitive() != p) {
            std::string place(where);
            if (!member.empty()) place += "." + std::string(member);
            throw WriteError(place + " is declared " + std::string(primitiveName(p)) +
                             " but holds " +
                             (v.isNull()   ? "null"
                              : v.object() ? "an object"
                                           : std::string(primitiveName(v.primitive()))));
        }
        std::visit(
            [this](const auto& x) {
                using T = std::decay_t<decltype(x)>;
                // Must come before the arithmetic test, which is true for bool as well.
                if constexpr (std::is_same_v<T, bool>) {
                    out_.byte(x ? 1 : 0);
                } else if constexpr (std::is_arithmetic_v<T>) {
                    out_.scalar(x);
                } else if constexpr (std::is_same_v<T, Char>) {
                    out_.utf8Char(x);
                } else if constexpr (std::is_same_v<T, Decimal>) {
                    out_.lengthPrefixed(x.text);
                } else if constexpr (std::is_same_v<T, TimeSpan>) {
                    out_.scalar(x.ticks);
                } else if constexpr (std::is_same_v<T, DateTime>) {
                    out_.scalar(x.raw);
                }
            },
            v.data);
    }

    void value(const Value& v) {
        if (v.isNull()) {
            out_.record(RecordType::ObjectNull);
            return;
        }
        const Object* o = v.object();
        if (!o) {
            // A boxed Int32 becomes the record byte 8, the type byte 8 and then the raw four-byte
            // value.
            out_.record(RecordType::MemberPrimitiveTyped);
            out_.byte(static_cast<std::uint8_t>(v.primitive()));
            rawPrimitive(v, v.primitive(), "a boxed value");
            return;
        }
        // Arrays and ordinary classes are left out, so a long chain of them grows the queue and
        // not the call stack.
        const bool inlined =
            o->kind() == Object::Kind::String ||
            (o->kind() == Object::Kind::Class && static_cast<const ClassObject*>(o)->valueType);
        // The id is given before the contents are written, so an object that reaches itself while
        // being written finds its id and becomes a reference.
        if (!assign(o)) {
            reference(o);
        } else if (inlined && inlineDepth_ < kMaxInlineDepth) {
            // The first inline object raises the depth to 1 and the thirty-second to 32; one
            // nested inside that is queued instead. Queued objects start again from 0.
            ++inlineDepth_;
            object(*o);
            --inlineDepth_;
        } else {
            queue_.push_back(o);
            reference(o);
        }
    }

    // Does not give an id itself, so assign() must have run for the object.
    void reference(const Object* o) {
        out_.record(RecordType::MemberReference);
        out_.int32(ids_[o->index()]);
    }

    void array(const ArrayObject& a) {
        std::uint64_t total = 1;
        for (const std::int32_t n : a.lengths) {
            if (n < 0) throw WriteError("negative array length");
            total *= static_cast<std::uint64_t>(n);
        }
        // The product of the lengths must equal the number of elements: lengths 3 and 4 need
        // exactly 12. A zero length needs an empty list, and an array without any length is
        // refused.
        if (a.lengths.empty() || total != a.elements.size()) {
            throw WriteError("array lengths do not match its " + std::to_string(a.elements.size()) +
                             " elements");
        }
        if (!a.lowerBounds.empty() && a.lowerBounds.size() != a.lengths.size()) {
            throw WriteError("array lower bounds do not match its rank");
        }
        const std::int32_t id = idOf(&a);
        const BinaryType kind = a.elementType.kind;
        // The short records have no room for lower bounds, several dimensions or a class name, so
        // all other arrays take the general form.
        const bool plain = a.shape == ArrayShape::Single && a.lengths.size() == 1 &&
                           a.lowerBounds.empty() &&
                           (kind == BinaryType::Primitive || kind == BinaryType::String ||
                            kind == BinaryType::Object);
        if (plain) {
            out_.record(kind == BinaryType::Primitive ? RecordType::ArraySinglePrimitive
                        : kind == BinaryType::String  ? RecordType::ArraySingleString
                                                      : RecordType::ArraySingleObject);
            out_.int32(id);
            out_.int32(a.lengths[0]);
            if (kind == BinaryType::Primitive)
                out_.byte(static_cast<std::uint8_t>(a.elementType.primitive));
        } else {
            declareLibraries(a.elementType);
            out_.record(RecordType::BinaryArray);
            out_.int32(id);
            out_.byte(static_cast<std::uint8_t>(a.shape));
            out_.int32(static_cast<std::int32_t>(a.lengths.size()));
            for (const std::int32_t n : a.lengths) out_.int32(n);
            if (a.shape >= ArrayShape::SingleOffset) {
                for (std::size_t i = 0; i < a.lengths.size(); ++i) {
                    // Shapes with offsets must have one bound per dimension in the stream, so
                    // missing bounds are written as 0.
                    out_.int32(a.lowerBounds.empty() ? 0 : a.lowerBounds[i]);
                }
            }
            out_.byte(static_cast<std::uint8_t>(kind));
            typeInfo(a.elementType);
        }
        if (kind == BinaryType::Primitive) {
            for (const Value& e : a.elements)
                rawPrimitive(e, a.elementType.primitive, "an array element");
            return;
        }
        // Neighbouring nulls are joined into one record. A value, three nulls and a value give the
        // first value, one run record with count 3, and the last value.
        for (std::size_t i = 0; i < a.elements.size();) {
            std::size_t nulls = 0;
            while (i + nulls < a.elements.size() && a.elements[i + nulls].isNull()) ++nulls;
            if (nulls == 0) {
                // Moves the index itself, as the step at the end of the loop adds nothing when no
                // null was found.
                value(a.elements[i++]);
            } else if (nulls == 1) {
                out_.record(RecordType::ObjectNull);
            } else if (nulls < 256) {
                // The count has to fit in one byte, so this form ends at 255 nulls and longer runs
                // use a four-byte count.
                out_.record(RecordType::ObjectNullMultiple256);
                out_.byte(static_cast<std::uint8_t>(nulls));
            } else {
                out_.record(RecordType::ObjectNullMultiple);
                out_.int32(static_cast<std::int32_t>(nulls));
            }
            i += nulls;
        }
    }

    // Value types nested deeper than this go to the top level behind a reference, so that what
    // we write never nests deeper than the reader accepts.
    static constexpr int kMaxInlineDepth = 32;

    ByteWriter out_;
    int inlineDepth_ = 0;
    // Next free id, shared by objects and libraries.
    std::int32_t nextId_ = 1;
    const Graph* graph_ = nullptr;
    std::vector<std::int32_t> ids_;  // by object index; 0 until given
    std::unordered_map<std::string, std::int32_t> libraries_;
    // The id of the object whose record carried the layout, by layout address. The graph must keep
    // its layouts alive during the run.
    std::unordered_map<const ClassInfo*, std::int32_t> classes_;
    // Objects that have an id, and perhaps references to it, but no record yet.
    std::deque<const Object*> queue_;
};

}  // namespace

std::vector<std::uint8_t> write(const Graph& graph) {
    return GraphWriter().run(graph);
}

}  // namespace nrbf
