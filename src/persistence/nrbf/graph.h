#pragma once
// The record tree: the objects of one stored graph (strings, class instances, arrays) owned by
// a Graph, and the values their members and elements hold. Objects refer to each other by
// pointer, so an object met twice in a file is one object here, and cycles need no ownership.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "persistence/nrbf/types.h"

namespace nrbf {

class Object;

/// A member or element value: null, a primitive, or an object of the graph.
struct Value {
    using Data = std::variant<std::monostate, Object*, bool, std::uint8_t, std::int8_t, Char,
                              Decimal, double, std::int16_t, std::int32_t, std::int64_t, float,
                              TimeSpan, DateTime, std::uint16_t, std::uint32_t, std::uint64_t>;
    Data data;

    Value() = default;
    template <class T>
    requires std::is_constructible_v<Data, T> Value(T v)
        : data(std::move(v)) {}  // NOLINT: values convert implicitly

    bool isNull() const { return std::holds_alternative<std::monostate>(data); }
    Object* object() const {
        const auto* o = std::get_if<Object*>(&data);
        return o ? *o : nullptr;
    }
    template <class T>
    const T* get() const {
        return std::get_if<T>(&data);
    }
    /// The primitive kind held, or None for null and objects.
    PrimitiveType primitive() const;
};

/// How a member is declared: its kind plus the primitive type or the class it names.
struct MemberType {
    BinaryType kind = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::None;  // Primitive and PrimitiveArray
    std::string className;                          // SystemClass and Class
    std::string library;                            // Class

    static MemberType of(PrimitiveType p) { return {BinaryType::Primitive, p, {}, {}}; }
    static MemberType string() { return {BinaryType::String, PrimitiveType::None, {}, {}}; }
    static MemberType object() { return {BinaryType::Object, PrimitiveType::None, {}, {}}; }
    static MemberType systemClass(std::string name) {
        return {BinaryType::SystemClass, PrimitiveType::None, std::move(name), {}};
    }
    /// A class of a named library; an empty library means the runtime library.
    static MemberType userClass(std::string name, std::string library) {
        if (library.empty()) return systemClass(std::move(name));
        return {BinaryType::Class, PrimitiveType::None, std::move(name), std::move(library)};
    }
    static MemberType objectArray() {
        return {BinaryType::ObjectArray, PrimitiveType::None, {}, {}};
    }
    static MemberType stringArray() {
        return {BinaryType::StringArray, PrimitiveType::None, {}, {}};
    }
    static MemberType primitiveArray(PrimitiveType p) {
        return {BinaryType::PrimitiveArray, p, {}, {}};
    }
    bool operator==(const MemberType&) const = default;
};

struct Member {
    std::string name;
    MemberType type;
    bool operator==(const Member&) const = default;
};

/// A class as its record describes it. An empty library means the runtime library (a system
/// class). Untyped classes come from records without member types: every value is a record.
struct ClassInfo {
    std::string name;
    std::string library;
    bool typed = true;
    std::vector<Member> members;

    /// Index of the member with this name, or -1.
    int indexOf(std::string_view member) const;
    bool operator==(const ClassInfo&) const = default;
};

class Object {
  public:
    enum class Kind { String, Class, Array };
    Kind kind() const { return kind_; }
    /// Its place among the objects of its graph, in order of creation.
    std::size_t index() const { return index_; }

    std::int32_t id = 0;     // the id in the file it was read from
    std::size_t offset = 0;  // where its record starts in that file

  protected:
    explicit Object(Kind kind) : kind_(kind) {}
    ~Object() = default;

  private:
    friend class Graph;
    Kind kind_;
    std::size_t index_ = 0;
};

class StringObject final : public Object {
  public:
    explicit StringObject(std::string text) : Object(Kind::String), value(std::move(text)) {}
    std::string value;
};

class ClassObject final : public Object {
  public:
    explicit ClassObject(std::shared_ptr<const ClassInfo> classInfo)
        : Object(Kind::Class), info(std::move(classInfo)), values(info->members.size()) {}

    /// The value of the named member, or nullptr when the class has none.
    const Value* member(std::string_view name) const;
    Value* member(std::string_view name);

    std::shared_ptr<const ClassInfo> info;
    std::vector<Value> values;  // one per member, in declaration order
    bool valueType = false;     // written inline where first met, like the runtime's structs
};

class ArrayObject final : public Object {
  public:
    ArrayObject() : Object(Kind::Array) {}

    std::size_t rank() const { return lengths.size(); }

    ArrayShape shape = ArrayShape::Single;
    std::vector<std::int32_t> lengths;      // one per dimension
    std::vector<std::int32_t> lowerBounds;  // empty, or one per dimension
    MemberType elementType;
    std::vector<Value> elements;  // row-major
};

/// Owns every object of one graph (in chunks, so objects never move).
class Graph {
  public:
    Graph() = default;
    Graph(Graph&&) = default;
    Graph& operator=(Graph&&) = default;

    StringObject* makeString(std::string text) {
        return add(strings_.emplace_back(std::move(text)));
    }
    ClassObject* makeClass(std::shared_ptr<const ClassInfo> info) {
        return add(classes_.emplace_back(std::move(info)));
    }
    /// A one-dimension array with zero lower bound and `length` null elements.
    ArrayObject* makeArray(MemberType elementType, std::size_t length);
    ArrayObject* makeArray() { return add(arrays_.emplace_back()); }

    std::size_t size() const { return all_.size(); }
    /// True when the object belongs to this graph.
    bool owns(const Object* o) const { return o->index_ < all_.size() && all_[o->index_] == o; }

    Object* root = nullptr;

  private:
    template <class T>
    T* add(T& object) {
        object.index_ = all_.size();
        all_.push_back(&object);
        return &object;
    }
    std::deque<StringObject> strings_;
    std::deque<ClassObject> classes_;
    std::deque<ArrayObject> arrays_;
    std::vector<Object*> all_;
};

}  // namespace nrbf
