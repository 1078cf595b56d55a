/*
 * Turns the bytes of a binary object graph into linked objects, in one forward pass and a fix-up
 * at the end. The main loop takes top-level records until the message end; an object record may
 * hold further records inline, so class, array and value reading call one another recursively.
 * Tables keyed by the stream's ids keep the objects, libraries and class layouts met so far.
 * References are only noted on the way and filled in after the last record, because their targets
 * may come later. Limits on nesting, member counts and array sizes are checked before the memory
 * is allocated or the recursion goes deeper.
 */
#include "persistence/nrbf/reader.h"

#include <unordered_map>

#include "persistence/nrbf/byte_reader.h"

namespace nrbf {
namespace {

// What a slot may hold once its record (or the object it refers to) is known.
enum class Expect { Any, String, Array };

// Supplies the wording for mismatch errors. Any never causes a mismatch, so its text is only there
// to give the function a result on every path.
std::string_view expectName(Expect e) {
    switch (e) {
        case Expect::String:
            return "a string";
        case Expect::Array:
            return "an array";
        case Expect::Any:
            break;
    }
    return "any object";
}

// Applied to inline records as they are read and to references in resolve(), so a slot follows the
// same rule by either route.
bool fits(Expect e, Object::Kind kind) {
    switch (e) {
        case Expect::String:
            return kind == Object::Kind::String;
        case Expect::Array:
            return kind == Object::Kind::Array;
        case Expect::Any:
            break;
    }
    return true;
}

// Only the broad kind is enforced: a slot declared as a string array accepts an array of any
// element type. Primitive also lands in the default, but callers read primitive members and
// elements without asking for an expectation.
Expect expectFor(const MemberType& type) {
    switch (type.kind) {
        case BinaryType::String:
            return Expect::String;
        // A class may be declared by an interface or base type that a string or a boxed
        // primitive satisfies too, so class slots take any record.
        case BinaryType::ObjectArray:
        case BinaryType::StringArray:
        case BinaryType::PrimitiveArray:
            return Expect::Array;
        default:
            return Expect::Any;
    }
}

// Gives a lower bound on the encoded size, which elements() uses to refuse an impossible length
// before allocating. An Int32 array of 1000 elements needs 4000 bytes, so it is refused if only
// 3999 remain.
std::size_t primitiveSize(PrimitiveType p) {
    switch (p) {
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16:
            return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single:
            return 4;
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
            return 8;
        default:
            return 1;  // the smallest it can take (Char and Decimal vary)
    }
}

// Holds the state of one read. run() moves the finished graph out and the id tables are not reset,
// so an instance serves for a single call.
class GraphReader {
  public:
    GraphReader(std::span<const std::uint8_t> bytes, std::string_view source, ReadLimits limits)
        : in_(bytes, source), limits_(limits) {
        objects_.reserve(bytes.size() / 16);  // about one object per 16 bytes in our saves
    }

    // The order matters: the header gives the root id, the loop fills objects_, and only then can
    // references and the root be looked up.
    Graph run() {
        const std::int32_t rootId = header();
        for (;;) {
            // Taken before the type byte is consumed, so errors and the object's stored offset
            // point at the start of the record.
            const std::size_t at = in_.offset();
            const std::uint8_t type = in_.byte("record type");
            if (type == static_cast<std::uint8_t>(RecordType::MessageEnd)) break;
            if (type == static_cast<std::uint8_t>(RecordType::BinaryLibrary)) {
                library(at);
                continue;
            }
            // objectRecord() treats every type it does not list as a class, so this test has to
            // come first. It also refuses nulls, references and boxed primitives, which make sense
            // only inside a slot.
            if (!isObjectRecord(type)) {
                in_.fail(at, std::string(recordName(type)) + " record (type " +
                                 std::to_string(type) + ") cannot stand at the top level");
            }
            objectRecord(at, type, 0);
        }
        // References may point forward, so they can be checked only when no more objects can
        // appear.
        resolve();
        const auto root = objects_.find(rootId);
        if (root == objects_.end()) {
            in_.fail(rootOffset_,
                     "the root object id " + std::to_string(rootId) + " never appears");
        }
        graph_.root = root->second;
        // A data member is not moved implicitly on return, so the move is spelled out to avoid
        // asking for a copy.
        return std::move(graph_);
    }

  private:
    // A reference waiting for its target. The slot points into an object's values or an array's
    // elements, so neither vector may be resized or reallocated between reading the reference and
    // resolve().
    struct Pending {
        Value* slot;
        std::int32_t id;
        // Where the reference record starts, kept because the reader has moved far past it when a
        // bad id is discovered.
        std::size_t offset;
        Expect expect;
    };

    // Accepts the records that begin an object with its own id. It is the gate in front of
    // objectRecord(), so a new object record type has to be added in both places.
    static bool isObjectRecord(std::uint8_t t) {
        switch (static_cast<RecordType>(t)) {
            case RecordType::ClassWithId:
            case RecordType::SystemClassWithMembers:
            case RecordType::ClassWithMembers:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes:
            case RecordType::BinaryObjectString:
            case RecordType::BinaryArray:
            case RecordType::ArraySinglePrimitive:
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString:
                return true;
            default:
                return false;
        }
    }

    // Reads the fixed opening record: type, root id, header id and version, in that order. The
    // header id is read only to step over it, and any version but 1.0 is refused.
    std::int32_t header() {
        // Remembered because a missing root is noticed only after the whole stream is read, and
        // the error then points back here.
        rootOffset_ = in_.offset();
        const std::uint8_t type = in_.byte("record type");
        if (type != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) {
            in_.fail(0, "not an object graph: the first record is " +
                            std::string(recordName(type)) + ", not the serialization header");
        }
        const std::int32_t rootId = in_.int32("root id");
        in_.int32("header id");
        const std::size_t versionAt = in_.offset();
        const std::int32_t major = in_.int32("major version");
        const std::int32_t minor = in_.int32("minor version");
        if (major != 1 || minor != 0) {
            in_.fail(versionAt, "unsupported format version " + std::to_string(major) + "." +
                                    std::to_string(minor));
        }
        return rootId;
    }

    // Called for library records at the top level and for those placed just before an inline
    // value. The type byte is already consumed, and a repeated id is an error even if the name is
    // the same.
    void library(std::size_t at) {
        const std::int32_t id = in_.int32("library id");
        std::string name = in_.lengthPrefixed("library name");
        if (!libraries_.emplace(id, std::move(name)).second) {
            in_.fail(at, "library id " + std::to_string(id) + " is defined twice");
        }
    }

    // Libraries must be defined before use, unlike objects: a name is looked up at once and there
    // is no later pass for it.
    const std::string& libraryName(std::size_t at, std::int32_t id) {
        const auto it = libraries_.find(id);
        if (it == libraries_.end()) {
            in_.fail(at, "library id " + std::to_string(id) + " was never defined");
        }
        return it->second;
    }

    // Registers an object under its stream id. Callers do this before reading members or elements,
    // so a duplicate id is reported before the contents are parsed.
    void define(Object* object, std::size_t at, std::int32_t id) {
        object->id = id;
        object->offset = at;
        if (!objects_.emplace(id, object).second) {
            in_.fail(at, "object id " + std::to_string(id) + " is defined twice");
        }
    }

    // Top-level records have depth 0 and each inline level adds one. With the default limit of 64,
    // depth 64 is accepted and 65 fails, which bounds the recursion on the call stack.
    void checkDepth(std::size_t at, int depth) const {
        if (depth > limits_.maxDepth) {
            in_.fail(at,
                     "records nested deeper than " + std::to_string(limits_.maxDepth) + " levels");
        }
    }

    // Charges an array against one budget shared by the whole stream, since many moderate arrays
    // can cost as much as a single huge one.
    void claimElements(std::size_t at, std::uint64_t n) {
        // Comparing with what is left avoids a sum that could wrap, and elements_ never passes the
        // limit, so the subtraction cannot go below zero. With 1,000,000 of 1,048,576 claimed, an
        // array of 48,576 still fits and one of 48,577 fails.
        if (n > limits_.maxElements - elements_) {
            in_.fail(at, "arrays hold more than " + std::to_string(limits_.maxElements) +
                             " elements in all");
        }
        elements_ += static_cast<std::size_t>(n);
    }

    // Reads one object whose type byte is already consumed, and everything nested in it. The
    // caller must have checked the type with isObjectRecord().
    Object* objectRecord(std::size_t at, std::uint8_t type, int depth) {
        checkDepth(at, depth);
        switch (static_cast<RecordType>(type)) {
            case RecordType::BinaryObjectString: {
                const std::int32_t id = in_.int32("object id");
                StringObject* s = graph_.makeString(in_.lengthPrefixed("string"));
                define(s, at, id);
                return s;
            }
            case RecordType::ArraySinglePrimitive:
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString:
                return singleArray(at, type, depth);
            case RecordType::BinaryArray:
                return binaryArray(at, depth);
            default:
                return classRecord(at, type, depth);
        }
    }

    // ---- classes ----

    Object* classRecord(std::size_t at, std::uint8_t type, int depth) {
        const auto rt = static_cast<RecordType>(type);
        const std::int32_t id = in_.int32("object id");
        std::shared_ptr<const ClassInfo> info;
        if (rt == RecordType::ClassWithId) {
            const std::size_t metaAt = in_.offset();
            const std::int32_t metaId = in_.int32("metadata id");
            const auto it = metadata_.find(metaId);
            if (it == metadata_.end()) {
                in_.fail(metaAt, "class record refers to metadata id " + std::to_string(metaId) +
                                     " that was never defined");
            }
            // Instances share one ClassInfo instead of copying it. The writer recognises a
            // repeated class by that pointer, so sharing also keeps the layout from being written
            // again for each instance.
            info = it->second;
        } else {
            auto made = std::make_shared<ClassInfo>();
            made->name = in_.lengthPrefixed("class name");
            const std::size_t countAt = in_.offset();
            const std::int32_t count = in_.count("member count");
            // Each name takes at least its length prefix, so a count above the number of bytes
            // left cannot be genuine. Checking here prevents a large allocation for a short file.
            if (static_cast<std::size_t>(count) > in_.remaining()) {
                in_.fail(countAt, "member count " + std::to_string(count) +
                                      " runs past the end of the file");
            }
            if (count > limits_.maxMembers) {
                in_.fail(countAt, "a class of " + std::to_string(count) + " members");
            }
            made->members.resize(static_cast<std::size_t>(count));
            for (Member& m : made->members) m.name = in_.lengthPrefixed("member name");
            made->typed = rt == RecordType::SystemClassWithMembersAndTypes ||
                          rt == RecordType::ClassWithMembersAndTypes;
            // Types follow all of the names, and the library id follows the types; these reads
            // must stay in stream order.
            if (made->typed) memberTypes(*made);
            if (rt == RecordType::ClassWithMembers || rt == RecordType::ClassWithMembersAndTypes) {
                const std::size_t libAt = in_.offset();
                made->library = libraryName(libAt, in_.int32("library id"));
                // An empty library marks a system class elsewhere, and the writer picks its record
                // type by that, so a class that names a library may not have an empty one.
                if (made->library.empty()) in_.fail(libAt, "empty library name");
            }
            info = std::move(made);
            // Stored before the members are read, because a nested member of the same class may
            // already refer to this layout. Records that borrow a layout are not entered, so only
            // the defining record's id works as a metadata id.
            metadata_[id] = info;
        }
        ClassObject* object = graph_.makeClass(info);
        // A class record found inside another record is taken for a value type. The writer uses
        // this flag to put such objects inline again.
        object->valueType = depth > 0;
        define(object, at, id);
        for (std::size_t i = 0; i < info->members.size(); ++i) {
            const Member& m = info->members[i];
            // Without declared types the stream gives each member as a full record, so primitives
            // arrive boxed and no kind can be enforced.
            if (!info->typed) {
                value(object->values[i], Expect::Any, depth + 1);
            } else if (m.type.kind == BinaryType::Primitive) {
                // A declared primitive has no record type byte; its raw value follows directly.
                object->values[i] = primitive(m.type.primitive);
            } else {
                value(object->values[i], expectFor(m.type), depth + 1);
            }
        }
        return object;
    }

    // All the kind bytes come first and the additional information follows in a second run, hence
    // two loops. Members of type Int32, String and Class give the bytes 0, 1, 4, then 8 for Int32,
    // nothing for String, and the class name with its library id.
    void memberTypes(ClassInfo& info) {
        for (Member& m : info.members) {
            const std::size_t at = in_.offset();
            const std::uint8_t kind = in_.byte("member type");
            if (kind > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
                in_.fail(at, "unknown member type " + std::to_string(kind));
            }
            m.type.kind = static_cast<BinaryType>(kind);
        }
        for (Member& m : info.members) typeInfo(m.type);
    }

    // The additional information after a member's or array's binary type.
    void typeInfo(MemberType& type) {
        switch (type.kind) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: {
                const std::size_t at = in_.offset();
                type.primitive = static_cast<PrimitiveType>(in_.byte("primitive type"));
                if (!isPrimitive(type.primitive)) {
                    in_.fail(at, "unknown primitive type " +
                                     std::to_string(static_cast<int>(type.primitive)));
                }
                break;
            }
            // No library id follows a system class, so the library stays empty.
            case BinaryType::SystemClass:
                type.className = in_.lengthPrefixed("class name");
                break;
            case BinaryType::Class: {
                type.className = in_.lengthPrefixed("class name");
                const std::size_t at = in_.offset();
                type.library = libraryName(at, in_.int32("library id"));
                break;
            }
            // Strings, objects and arrays of either have nothing further in the stream; reading a
            // byte here would shift everything after it.
            default:
                break;
        }
    }

    // ---- values ----

    Value primitive(PrimitiveType p) {
        switch (p) {
            case PrimitiveType::Boolean: {
                const std::size_t at = in_.offset();
                const std::uint8_t b = in_.byte("Boolean");
                // Folding other bytes into true would lose the original byte when the graph is
                // written again, so they are refused.
                if (b > 1)
                    in_.fail(at, "Boolean value " + std::to_string(b) + " is neither 0 nor 1");
                return b != 0;
            }
            case PrimitiveType::Byte:
                return in_.byte("Byte");
            case PrimitiveType::SByte:
                return in_.scalar<std::int8_t>("SByte");
            case PrimitiveType::Char:
                return in_.utf8Char("Char");
            case PrimitiveType::Decimal:
                return Decimal{in_.lengthPrefixed("Decimal")};
            case PrimitiveType::Double:
                return in_.scalar<double>("Double");
            case PrimitiveType::Int16:
                return in_.scalar<std::int16_t>("Int16");
            case PrimitiveType::Int32:
                return in_.scalar<std::int32_t>("Int32");
            case PrimitiveType::Int64:
                return in_.scalar<std::int64_t>("Int64");
            case PrimitiveType::Single:
                return in_.scalar<float>("Single");
            case PrimitiveType::TimeSpan:
                return TimeSpan{in_.scalar<std::int64_t>("TimeSpan")};
            case PrimitiveType::DateTime:
                // The raw 64 bits are kept whole because the top two hold the kind; taking only
                // the ticks would lose it.
                return DateTime{in_.scalar<std::uint64_t>("DateTime")};
            case PrimitiveType::UInt16:
                return in_.scalar<std::uint16_t>("UInt16");
            case PrimitiveType::UInt32:
                return in_.scalar<std::uint32_t>("UInt32");
            case PrimitiveType::UInt64:
                return in_.scalar<std::uint64_t>("UInt64");
            default:
                break;
        }
        in_.fail("primitive type " + std::to_string(static_cast<int>(p)) + " has no value");
    }

    // One record in a member or element position. Null runs are handled by the array readers.
    void value(Value& slot, Expect expect, int depth) {
        for (;;) {
            const std::size_t at = in_.offset();
            const std::uint8_t type = in_.byte("record type");
            switch (static_cast<RecordType>(type)) {
                case RecordType::BinaryLibrary:
                    library(at);
                    continue;
                case RecordType::ObjectNull:
                    slot = Value{};
                    return;
                case RecordType::MemberReference:
                    // The slot is left untouched for now; resolve() checks the target's kind
                    // against the expectation saved here.
                    pending_.push_back({&slot, in_.int32("reference id"), at, expect});
                    return;
                case RecordType::MemberPrimitiveTyped: {
                    // A boxed primitive is neither a string nor an array, so only slots open to
                    // anything may take one.
                    if (expect != Expect::Any) {
                        in_.fail(at, "a boxed primitive where " + std::string(expectName(expect)) +
                                         " is declared");
                    }
                    const std::size_t pAt = in_.offset();
                    const auto p = static_cast<PrimitiveType>(in_.byte("primitive type"));
                    if (!isPrimitive(p)) {
                        in_.fail(pAt,
                                 "unknown primitive type " + std::to_string(static_cast<int>(p)));
                    }
                    slot = primitive(p);
                    return;
                }
                default:
                    break;
            }
            if (!isObjectRecord(type)) {
                in_.fail(at, std::string(recordName(type)) + " record (type " +
                                 std::to_string(type) + ") where a value was expected");
            }
            Object* object = objectRecord(at, type, depth);
            // Tested after the object is read, since its kind is taken from the object itself; a
            // mismatch still reports the record's start.
            if (!fits(expect, object->kind())) {
                in_.fail(at, std::string(recordName(type)) + " record where " +
                                 std::string(expectName(expect)) + " is declared");
            }
            slot = object;
            return;
        }
    }

    // ---- arrays ----

    Object* singleArray(std::size_t at, std::uint8_t type, int depth) {
        const auto rt = static_cast<RecordType>(type);
        ArrayObject* array = graph_.makeArray();
        define(array, at, in_.int32("object id"));
        const std::size_t lengthAt = in_.offset();
        const std::int32_t length = in_.count("array length");
        array->lengths = {length};
        if (rt == RecordType::ArraySinglePrimitive) {
            const std::size_t pAt = in_.offset();
            const auto p = static_cast<PrimitiveType>(in_.byte("primitive type"));
            if (!isPrimitive(p)) {
                in_.fail(pAt, "unknown primitive type " + std::to_string(static_cast<int>(p)));
            }
            array->elementType = MemberType::of(p);
        } else {
            array->elementType =
                rt == RecordType::ArraySingleString ? MemberType::string() : MemberType::object();
        }
        elements(*array, lengthAt, static_cast<std::uint64_t>(length), depth);
        return array;
    }

    // Handles the general array record: shape, rank, lengths, optional lower bounds, element type,
    // then the elements. Several dimensions are stored as one flat list in stream order, so
    // lengths 3 and 4 give 12 elements.
    Object* binaryArray(std::size_t at, int depth) {
        ArrayObject* array = graph_.makeArray();
        define(array, at, in_.int32("object id"));
        const std::size_t shapeAt = in_.offset();
        const std::uint8_t shape = in_.byte("array shape");
        if (shape > static_cast<std::uint8_t>(ArrayShape::RectangularOffset)) {
            in_.fail(shapeAt, "unknown array shape " + std::to_string(shape));
        }
        array->shape = static_cast<ArrayShape>(shape);
        const std::size_t rankAt = in_.offset();
        const std::int32_t rank = in_.count("array rank");
        if (rank < 1 || rank > limits_.maxRank) {
            in_.fail(rankAt, "array rank " + std::to_string(rank) + " is out of range");
        }
        // Jagged arrays count as one-dimensional here, as their inner arrays are separate objects
        // in the element slots.
        const bool single =
            array->shape == ArrayShape::Single || array->shape == ArrayShape::SingleOffset ||
            array->shape == ArrayShape::Jagged || array->shape == ArrayShape::JaggedOffset;
        if (single && rank != 1) {
            in_.fail(rankAt, "a single or jagged array of rank " + std::to_string(rank));
        }
        const std::size_t lengthAt = in_.offset();
        std::uint64_t total = 1;
        for (std::int32_t i = 0; i < rank; ++i) {
            const std::int32_t n = in_.count("array length");
            array->lengths.push_back(n);
            total *= static_cast<std::uint64_t>(n);
            // Checking after each factor stops the product before it can overflow. Lengths 2048
            // and 1024 give 2,097,152, above the default limit, so the claim fails at the second
            // one. Within the limit nothing is claimed yet; elements() does that once.
            if (total > limits_.maxElements) claimElements(lengthAt, total);
        }
        // The three shapes with lower bounds are the last in the enum, so this comparison depends
        // on their order.
        if (array->shape >= ArrayShape::SingleOffset) {
            for (std::int32_t i = 0; i < rank; ++i) {
                array->lowerBounds.push_back(in_.int32("lower bound"));
            }
        }
        const std::size_t kindAt = in_.offset();
        const std::uint8_t kind = in_.byte("element type");
        if (kind > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
            in_.fail(kindAt, "unknown element type " + std::to_string(kind));
        }
        array->elementType.kind = static_cast<BinaryType>(kind);
        typeInfo(array->elementType);
        elements(*array, lengthAt, total, depth);
        return array;
    }

    // Checks the size, allocates once and fills the slots. The vector must keep its size
    // afterwards, as pending references point into it.
    void elements(ArrayObject& array, std::size_t lengthAt, std::uint64_t n, int depth) {
        if (array.elementType.kind == BinaryType::Primitive) {
            const std::uint64_t least = n * primitiveSize(array.elementType.primitive);
            // Primitives have no null runs, so every element needs real bytes. Other arrays cannot
            // be tested this way, because a few bytes may stand for many nulls; the element budget
            // covers them.
            if (least > in_.remaining()) {
                in_.fail(lengthAt, "array of " + std::to_string(n) + " " +
                                       std::string(primitiveName(array.elementType.primitive)) +
                                       " runs past the end of the file");
            }
        }
        claimElements(lengthAt, n);
        // New elements start out null, which is why a null run below only has to move the index.
        array.elements.resize(static_cast<std::size_t>(n));
        if (array.elementType.kind == BinaryType::Primitive) {
            for (Value& e : array.elements) e = primitive(array.elementType.primitive);
            return;
        }
        const Expect expect = expectFor(array.elementType);
        std::size_t i = 0;
        while (i < array.elements.size()) {
            const std::size_t at = in_.offset();
            const std::uint8_t type = in_.byte("record type");
            std::int64_t nulls = 0;
            if (type == static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256)) {
                nulls = in_.byte("null count");
            } else if (type == static_cast<std::uint8_t>(RecordType::ObjectNullMultiple)) {
                nulls = in_.int32("null count");
            } else {
                // value() reads the type byte itself, so the one read here to look for a null run
                // is given back.
                in_.rewind(at);
                value(array.elements[i++], expect, depth + 1);
                continue;
            }
            const std::size_t left = array.elements.size() - i;
            // Refuses empty and negative runs as well as runs past the end. With 10 elements and i
            // at 7, a run of 3 finishes the array and a run of 4 fails.
            if (nulls < 1 || static_cast<std::uint64_t>(nulls) > left) {
                in_.fail(at, "a run of " + std::to_string(nulls) + " nulls where " +
                                 std::to_string(left) + " elements are left");
            }
            i += static_cast<std::size_t>(nulls);
        }
    }

    // ---- references ----

    void resolve() {
        for (const Pending& p : pending_) {
            const auto it = objects_.find(p.id);
            if (it == objects_.end()) {
                in_.fail(p.offset,
                         "reference to object id " + std::to_string(p.id) + " that never appears");
            }
            if (!fits(p.expect, it->second->kind())) {
                in_.fail(p.offset, "reference to object id " + std::to_string(p.id) + " where " +
                                       std::string(expectName(p.expect)) + " is declared");
            }
            *p.slot = it->second;
        }
    }

    ByteReader in_;
    ReadLimits limits_;
    Graph graph_;
    std::size_t rootOffset_ = 0;
    // Elements claimed so far by all arrays, never more than limits_.maxElements.
    std::size_t elements_ = 0;
    // Plain pointers to objects made by graph_; nothing is freed through this map.
    std::unordered_map<std::int32_t, Object*> objects_;
    std::unordered_map<std::int32_t, std::string> libraries_;
    // Class layouts by the object id of the record that defined them.
    std::unordered_map<std::int32_t, std::shared_ptr<const ClassInfo>> metadata_;
    std::vector<Pending> pending_;
};

}  // namespace

// Each call gets its own reader, so ids and the element budget of one stream do not affect
// another.
Graph read(std::span<const std::uint8_t> bytes, std::string_view source, ReadLimits limits) {
    return GraphReader(bytes, source, limits).run();
}

}  // namespace nrbf
