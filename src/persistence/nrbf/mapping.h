#pragma once
// The typed layer over the record tree. Each save class says how it is stored in its own
// nrbf::Schema<T>: its class name and one `fields` function that lists its members in
// declaration order; the same function serves writing (Self is const) and reading:
//
//   template <> struct nrbf::Schema<Settings> {
//       static constexpr std::string_view name = "Settings";
//       template <class Io, class Self> static void fields(Io& io, Self& s) {
//           io.field("language", s.language);
//           io.list("blocks", s.blocks);   // the runtime's generic list
//           io.array("title", s.title);    // a plain array
//           io.addedField("hintSeen", s.hintSeen);  // added later: old files lack it
//       }
//   };
//
// Optional members: `library` (defaults to kGameLibrary; empty for runtime classes),
// `valueType` (true for the runtime's structs, written inline), `key(const T&)`, a text
// that makes equal values one shared object in the file, as the runtime shares one cached
// instance (reflected fields are the case), and `shareEqual` (true: values equal by their
// operator== are written once and referred to afterwards, as the game shares one object
// between several owners; cruiser layouts are the case).

#include <algorithm>
#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "persistence/nrbf/boxed.h"
#include "persistence/nrbf/format_error.h"
#include "persistence/nrbf/graph.h"
#include "persistence/nrbf/names.h"
#include "persistence/nrbf/reader.h"
#include "persistence/nrbf/writer.h"

namespace nrbf {

template <class T>
struct Schema;

template <class T>
concept StoredClass = requires {
    { Schema<T>::name } -> std::convertible_to<std::string_view>;
};

namespace detail {

template <class T>
struct Optional : std::false_type {};
template <class T>
struct Optional<std::optional<T>> : std::true_type {
    using type = T;
};

template <class T>
constexpr PrimitiveType primitiveOf() {
    if constexpr (std::is_enum_v<T>) {
        return primitiveOf<std::underlying_type_t<T>>();
    } else if constexpr (std::is_same_v<T, bool>) {
        return PrimitiveType::Boolean;
    } else if constexpr (std::is_same_v<T, std::uint8_t>) {
        return PrimitiveType::Byte;
    } else if constexpr (std::is_same_v<T, std::int8_t>) {
        return PrimitiveType::SByte;
    } else if constexpr (std::is_same_v<T, std::int16_t>) {
        return PrimitiveType::Int16;
    } else if constexpr (std::is_same_v<T, std::uint16_t>) {
        return PrimitiveType::UInt16;
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        return PrimitiveType::Int32;
    } else if constexpr (std::is_same_v<T, std::uint32_t>) {
        return PrimitiveType::UInt32;
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        return PrimitiveType::Int64;
    } else if constexpr (std::is_same_v<T, std::uint64_t>) {
        return PrimitiveType::UInt64;
    } else if constexpr (std::is_same_v<T, float>) {
        return PrimitiveType::Single;
    } else if constexpr (std::is_same_v<T, double>) {
        return PrimitiveType::Double;
    } else {
        return PrimitiveType::None;
    }
}

template <class T>
constexpr bool isPrimitive = primitiveOf<T>() != PrimitiveType::None;

// The stored C++ type of a primitive member (an enum's underlying type).
template <class T>
using StoredPrimitive = typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>,
                                                    std::type_identity<T>>::type;

template <class T>
std::string_view libraryOf() {
    if constexpr (requires { Schema<T>::library; }) {
        return Schema<T>::library;
    } else {
        return kGameLibrary;
    }
}

template <class T>
constexpr bool valueTypeOf() {
    if constexpr (requires { Schema<T>::valueType; }) {
        return Schema<T>::valueType;
    } else {
        return false;
    }
}

template <class V>
MemberType memberTypeOf() {
    if constexpr (isPrimitive<V>) {
        return MemberType::of(primitiveOf<V>());
    } else if constexpr (std::is_same_v<V, std::string> ||
                         std::is_same_v<V, std::optional<std::string>>) {
        return MemberType::string();
    } else if constexpr (std::is_same_v<V, Boxed>) {
        return MemberType::object();
    } else if constexpr (Optional<V>::value) {
        return memberTypeOf<typename Optional<V>::type>();
    } else {
        static_assert(StoredClass<V>, "a member must be a primitive, a string or a stored class");
        return MemberType::userClass(std::string(Schema<V>::name), std::string(libraryOf<V>()));
    }
}

// How a member holding an E[] is declared.
template <class E>
MemberType arrayTypeOf() {
    if constexpr (isPrimitive<E>) {
        return MemberType::primitiveArray(primitiveOf<E>());
    } else if constexpr (std::is_same_v<E, std::string>) {
        return MemberType::stringArray();
    } else if constexpr (std::is_same_v<E, Boxed>) {
        return MemberType::objectArray();
    } else {
        return MemberType::userClass(std::string(Schema<E>::name) + "[]",
                                     std::string(libraryOf<E>()));
    }
}

// One address per type, to key caches without hashing names.
template <class T>
const void* typeTag() {
    static const char tag = 0;
    return &tag;
}

template <class T>
constexpr bool sharesEqualOf() {
    if constexpr (requires { Schema<T>::shareEqual; }) {
        return Schema<T>::shareEqual;
    } else {
        return false;
    }
}

inline void mix(std::size_t& seed, std::size_t v) {
    seed ^= v + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

/// The `io` of Schema::fields that hashes a value, so equal values can be found quickly;
/// operator== decides.
class FieldHasher {
  public:
    std::size_t seed = 0;

    template <class V>
    void field(std::string_view, const V& v) {
        add(v);
    }
    template <class V>
    void addedField(std::string_view name, const V& v) {
        field(name, v);
    }
    template <class E>
    void list(std::string_view, const std::vector<E>& v) {
        range(v);
    }
    template <class E>
    void list(std::string_view, const std::optional<std::vector<E>>& v) {
        if (v) {
            range(*v);
        } else {
            mix(seed, 0x6e756c6c);
        }
    }
    template <class E>
    void array(std::string_view name, const std::vector<E>& v) {
        list(name, v);
    }
    template <class E>
    void array(std::string_view name, const std::optional<std::vector<E>>& v) {
        list(name, v);
    }
    void boxed(std::string_view, const Boxed& v) { mix(seed, v.index()); }
    void nullMember(std::string_view, const MemberType&) {}

    template <class V>
    void add(const V& v) {
        if constexpr (isPrimitive<V>) {
            using P = StoredPrimitive<V>;
            mix(seed, std::hash<P>{}(static_cast<P>(v)));
        } else if constexpr (std::is_same_v<V, std::string>) {
            mix(seed, std::hash<std::string>{}(v));
        } else if constexpr (std::is_same_v<V, Boxed>) {
            mix(seed, v.index());
        } else if constexpr (Optional<V>::value) {
            if (v) {
                add(*v);
            } else {
                mix(seed, 0x6e756c6c);
            }
        } else {
            Schema<V>::fields(*this, v);
        }
    }

  private:
    template <class E>
    void range(const std::vector<E>& v) {
        mix(seed, v.size());
        for (std::size_t i = 0; i < v.size(); ++i) add(static_cast<const E&>(v[i]));
    }
};

template <class E>
std::string qualifiedElement() {
    if constexpr (isPrimitive<E>) {
        return qualifiedName(systemName(primitiveOf<E>()), "");
    } else if constexpr (std::is_same_v<E, std::string>) {
        return qualifiedName("System.String", "");
    } else if constexpr (std::is_same_v<E, Boxed>) {
        return qualifiedName("System.Object", "");
    } else {
        return qualifiedName(Schema<E>::name, libraryOf<E>());
    }
}

}  // namespace detail

// ---------------------------------------------------------------- writing

/// Builds record-tree objects from typed values. Equal strings are written once and shared.
class Encoder {
  public:
    explicit Encoder(Graph& graph) : graph_(graph) {}

    template <StoredClass T>
    ClassObject* object(const T& value);

    template <class V>
    Value value(const V& v) {
        if constexpr (detail::isPrimitive<V>) {
            return Value(static_cast<detail::StoredPrimitive<V>>(v));
        } else if constexpr (std::is_same_v<V, std::string>) {
            return Value(string(v));
        } else if constexpr (std::is_same_v<V, Boxed>) {
            return boxed(v);
        } else if constexpr (detail::Optional<V>::value) {
            return v ? value(*v) : Value{};
        } else {
            return Value(object(v));
        }
    }

    template <class E>
    Value array(const std::vector<E>& items) {
        ArrayObject* a = graph_.makeArray(detail::memberTypeOf<E>(), items.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            if constexpr (std::is_same_v<E, bool>) {
                a->elements[i] = Value(static_cast<bool>(items[i]));  // vector<bool> proxies
            } else {
                a->elements[i] = value(items[i]);
            }
        }
        return Value(a);
    }

    template <class E>
    Value list(const std::vector<E>& items) {
        const auto& info = listInfo<E>();
        ClassObject* o = graph_.makeClass(info);
        const auto size = static_cast<std::int32_t>(items.size());
        o->values = {array(items), Value(size), Value(size)};
        return Value(o);
    }

    Value boxed(const Boxed& b);
    StringObject* string(const std::string& text);

  private:
    template <StoredClass T>
    ClassObject* build(const T& value);

    template <class E>
    const std::shared_ptr<ClassInfo>& listInfo() {
        auto& info = classes_[detail::typeTag<std::vector<E>>()];
        if (!info) {
            info = std::make_shared<ClassInfo>();
            info->name = listName(detail::qualifiedElement<E>());
            info->members = {{"_items", detail::arrayTypeOf<E>()},
                             {"_size", MemberType::of(PrimitiveType::Int32)},
                             {"_version", MemberType::of(PrimitiveType::Int32)}};
        }
        return info;
    }

    // The values of a shareEqual class written so far, by hash. They point into the value
    // being written, which outlives the encoding.
    struct EqualTableBase {
        virtual ~EqualTableBase() = default;
    };
    template <class T>
    struct EqualTable final : EqualTableBase {
        std::unordered_multimap<std::size_t, std::pair<const T*, ClassObject*>> written;
    };
    template <class T>
    EqualTable<T>& equalTable() {
        auto& table = equal_[detail::typeTag<T>()];
        if (!table) table = std::make_unique<EqualTable<T>>();
        return static_cast<EqualTable<T>&>(*table);
    }

    Graph& graph_;
    std::unordered_map<const void*, std::unique_ptr<EqualTableBase>> equal_;
    std::unordered_map<const void*, std::shared_ptr<ClassInfo>> classes_;
    std::unordered_map<std::string, std::shared_ptr<ClassInfo>> enums_;
    std::unordered_map<std::string, StringObject*> strings_;
    std::unordered_map<const void*, std::unordered_map<std::string, ClassObject*>> shared_;
};

/// The `io` of Schema::fields while writing. A class's first instance is walked twice: once to
/// describe its members (so instances nested inside it see the whole class), then for values.
class FieldWriter {
  public:
    /// Fills `object`; or, when `describing` is given, only lists the members into it.
    FieldWriter(Encoder& encoder, ClassObject* object, ClassInfo* describing)
        : encoder_(encoder), object_(object), describing_(describing) {}

    template <class V>
    void field(std::string_view name, const V& v) {
        add(
            name, [] { return detail::memberTypeOf<V>(); }, [&] { return encoder_.value(v); });
    }
    template <class V>
    void addedField(std::string_view name, const V& v) {
        field(name, v);
    }
    template <class E>
    void list(std::string_view name, const std::vector<E>& v) {
        add(
            name, [] { return listType<E>(); }, [&] { return encoder_.list(v); });
    }
    template <class E>
    void list(std::string_view name, const std::optional<std::vector<E>>& v) {
        add(
            name, [] { return listType<E>(); }, [&] { return v ? encoder_.list(*v) : Value{}; });
    }
    template <class E>
    void array(std::string_view name, const std::vector<E>& v) {
        add(
            name, [] { return detail::arrayTypeOf<E>(); }, [&] { return encoder_.array(v); });
    }
    template <class E>
    void array(std::string_view name, const std::optional<std::vector<E>>& v) {
        add(
            name, [] { return detail::arrayTypeOf<E>(); },
            [&] { return v ? encoder_.array(*v) : Value{}; });
    }
    void boxed(std::string_view name, const Boxed& v) {
        add(
            name, [] { return MemberType::object(); }, [&] { return encoder_.boxed(v); });
    }
    /// A member that is always null, declared with this type.
    void nullMember(std::string_view name, const MemberType& declared) {
        add(
            name, [&] { return declared; }, [] { return Value{}; });
    }

    /// Throws WriteError when the fields did not match the class's members.
    void finish() const;

  private:
    template <class E>
    static MemberType listType() {
        return MemberType::systemClass(listName(detail::qualifiedElement<E>()));
    }

    template <class MakeType, class MakeValue>
    void add(std::string_view name, MakeType makeType, MakeValue makeValue) {
        if (describing_) {
            describing_->members.push_back({std::string(name), makeType()});
        } else if (next_ < object_->values.size()) {
            object_->values[next_] = makeValue();
        }
        ++next_;
    }

    Encoder& encoder_;
    ClassObject* object_;
    ClassInfo* describing_;
    std::size_t next_ = 0;
};

template <StoredClass T>
ClassObject* Encoder::object(const T& value) {
    if constexpr (requires { Schema<T>::key(value); }) {
        ClassObject*& shared = shared_[detail::typeTag<T>()][Schema<T>::key(value)];
        if (!shared) shared = build(value);
        return shared;
    } else if constexpr (detail::sharesEqualOf<T>()) {
        detail::FieldHasher hasher;
        hasher.add(value);
        auto& written = equalTable<T>().written;
        const auto [first, last] = written.equal_range(hasher.seed);
        for (auto it = first; it != last; ++it) {
            if (*it->second.first == value) return it->second.second;
        }
        ClassObject* o = build(value);
        written.emplace(hasher.seed, std::pair{&value, o});
        return o;
    } else {
        return build(value);
    }
}

template <StoredClass T>
ClassObject* Encoder::build(const T& value) {
    auto& info = classes_[detail::typeTag<T>()];
    const bool fresh = !info;
    if (fresh) {
        info = std::make_shared<ClassInfo>();
        info->name = Schema<T>::name;
        info->library = detail::libraryOf<T>();
    }
    if (fresh) {
        FieldWriter describe(*this, nullptr, info.get());
        Schema<T>::fields(describe, value);
    }
    ClassObject* o = graph_.makeClass(info);
    o->valueType = detail::valueTypeOf<T>();
    FieldWriter writer(*this, o, nullptr);
    Schema<T>::fields(writer, value);
    writer.finish();
    return o;
}

// ---------------------------------------------------------------- reading

/// Fills typed values from a record tree, checking every kind and class name on the way.
class Decoder {
  public:
    static constexpr std::size_t kMaxDepth = 64;

    explicit Decoder(std::string_view source) : source_(source) {}

    template <StoredClass T>
    void object(const Value& v, T& out);

    template <class V>
    void value(const Value& v, V& out) {
        if constexpr (detail::isPrimitive<V>) {
            using P = detail::StoredPrimitive<V>;
            const P* p = v.get<P>();
            // Other writers box an enumeration member as a record of its class holding value__.
            if constexpr (std::is_enum_v<V>) {
                if (!p) p = enumRecordValue<P>(v);
            }
            if (!p) mismatch(v, primitiveName(detail::primitiveOf<V>()));
            out = static_cast<V>(*p);
        } else if constexpr (std::is_same_v<V, std::string>) {
            out = v.isNull() ? std::string() : text(v);
        } else if constexpr (std::is_same_v<V, std::optional<std::string>>) {
            out = v.isNull() ? std::optional<std::string>() : text(v);
        } else if constexpr (std::is_same_v<V, Boxed>) {
            boxed(v, out);
        } else if constexpr (detail::Optional<V>::value) {
            if (v.isNull()) {
                out.reset();
            } else {
                object(v, out.emplace());
            }
        } else {
            object(v, out);
        }
    }

    template <class E>
    void array(const Value& v, std::vector<E>& out) {
        out.clear();
        if (v.isNull()) return;
        const ArrayObject& a = asArray(v);
        if (a.rank() != 1) fail("expected a one-dimension array");
        elements(a, a.elements.size(), out);
    }

    template <class E>
    void list(const Value& v, std::vector<E>& out) {
        out.clear();
        if (v.isNull()) return;
        const Object* o = v.object();
        const auto* c =
            o && o->kind() == Object::Kind::Class ? static_cast<const ClassObject*>(o) : nullptr;
        if (!c || !isListName(c->info->name)) mismatch(v, "a generic list");
        enter(o);
        const Value* items = c->member("_items");
        const Value* size = c->member("_size");
        if (!items || !size || !size->get<std::int32_t>()) fail("a list without _items or _size");
        const std::int32_t n = *size->get<std::int32_t>();
        if (n != 0 || !items->isNull()) {
            const ArrayObject& a = asArray(*items);
            if (a.rank() != 1 || n < 0 || static_cast<std::size_t>(n) > a.elements.size()) {
                fail("list size " + std::to_string(n) + " does not fit its store");
            }
            elements(a, static_cast<std::size_t>(n), out);
        }
        leave();
    }

    void boxed(const Value& v, Boxed& out);

    /// One member on the way down from the root; they live on the stack of the readers.
    struct PathNode {
        const PathNode* parent;
        std::string_view member;
    };
    /// The dotted member path being read, for messages.
    std::string path() const;
    const PathNode* currentPath() const { return path_; }
    void setPath(const PathNode* node) { path_ = node; }

    [[noreturn]] void fail(std::string_view what) const;
    [[noreturn]] void mismatch(const Value& found, std::string_view expected) const;

  private:
    // The value__ of an enumeration written as a record of its class, or null for anything else.
    template <class P>
    const P* enumRecordValue(const Value& v) const {
        const Object* o = v.object();
        if (!o || o->kind() != Object::Kind::Class) return nullptr;
        const auto& c = *static_cast<const ClassObject*>(o);
        if (c.values.size() != 1 || c.info->members[0].name != "value__") return nullptr;
        return c.values[0].get<P>();
    }

    template <class E>
    void elements(const ArrayObject& a, std::size_t n, std::vector<E>& out) {
        enter(&a);
        out.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            E item{};  // through a local: vector<bool> hands out proxies
            value(a.elements[i], item);
            out[i] = std::move(item);
        }
        leave();
    }

    std::string text(const Value& v) const;
    const ArrayObject& asArray(const Value& v) const;
    void enter(const Object* o);
    void leave() { active_.pop_back(); }

    std::string_view source_;
    const PathNode* path_ = nullptr;
    std::vector<const Object*> active_;
};

/// The `io` of Schema::fields while reading: finds each member by name (in order when it can).
class FieldReader {
  public:
    FieldReader(Decoder& decoder, const ClassObject& object) : decoder_(decoder), object_(object) {}

    template <class V>
    void field(std::string_view name, V& v) {
        read(name, [&](const Value& x) { decoder_.value(x, v); });
    }
    /// A member a later version added: files written before it lack it, and then the value
    /// keeps its default.
    template <class V>
    void addedField(std::string_view name, V& v) {
        if (object_.info->indexOf(name) >= 0) field(name, v);
    }
    template <class E>
    void list(std::string_view name, std::vector<E>& v) {
        read(name, [&](const Value& x) { decoder_.list(x, v); });
    }
    template <class E>
    void list(std::string_view name, std::optional<std::vector<E>>& v) {
        read(name, [&](const Value& x) {
            if (x.isNull()) {
                v.reset();
            } else {
                decoder_.list(x, v.emplace());
            }
        });
    }
    template <class E>
    void array(std::string_view name, std::vector<E>& v) {
        read(name, [&](const Value& x) { decoder_.array(x, v); });
    }
    template <class E>
    void array(std::string_view name, std::optional<std::vector<E>>& v) {
        read(name, [&](const Value& x) {
            if (x.isNull()) {
                v.reset();
            } else {
                decoder_.array(x, v.emplace());
            }
        });
    }
    void boxed(std::string_view name, Boxed& v) {
        read(name, [&](const Value& x) { decoder_.boxed(x, v); });
    }
    void nullMember(std::string_view name, const MemberType&) { find(name); }

  private:
    template <class F>
    void read(std::string_view name, F&& f) {
        const Value& v = find(name);
        const Decoder::PathNode node{decoder_.currentPath(), name};
        decoder_.setPath(&node);
        f(v);
        decoder_.setPath(node.parent);
    }
    const Value& find(std::string_view name);

    Decoder& decoder_;
    const ClassObject& object_;
    std::size_t next_ = 0;
};

template <StoredClass T>
void Decoder::object(const Value& v, T& out) {
    const Object* o = v.object();
    const auto* c =
        o && o->kind() == Object::Kind::Class ? static_cast<const ClassObject*>(o) : nullptr;
    if (!c || c->info->name != Schema<T>::name)
        mismatch(v, "class " + std::string(Schema<T>::name));
    enter(o);
    FieldReader reader(*this, *c);
    Schema<T>::fields(reader, out);
    leave();
}

// ---------------------------------------------------------------- whole files

template <StoredClass T>
Graph toGraph(const T& root) {
    Graph graph;
    Encoder encoder(graph);
    graph.root = encoder.object(root);
    return graph;
}

/// The root must be an instance of T's class (of any library).
template <StoredClass T>
T fromGraph(const Graph& graph, std::string_view source) {
    Decoder decoder(source);
    T out{};
    decoder.object(Value(graph.root), out);
    return out;
}

template <StoredClass T>
std::vector<std::uint8_t> toBytes(const T& root) {
    return write(toGraph(root));
}

template <StoredClass T>
T fromBytes(std::span<const std::uint8_t> bytes, std::string_view source) {
    return fromGraph<T>(read(bytes, source), source);
}

}  // namespace nrbf
