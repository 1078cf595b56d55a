/*
 * Carries the non-template half of turning typed values into record-tree objects and back. When
 * writing, the Encoder hands out graph objects through caches, and FieldWriter checks afterwards
 * that the member counts agree. When reading, the Decoder keeps a stack of the objects being read
 * and a chain of member names; the first stops loops and excessive depth, and both locate errors.
 * A value of the wrong kind ends in FormatError.
 */
#include "persistence/nrbf/mapping.h"

namespace nrbf {
namespace {

std::string describe(const Value& v) {
    if (v.isNull()) return "null";
    const Object* o = v.object();
    if (!o) return std::string(primitiveName(v.primitive()));
    switch (o->kind()) {
        case Object::Kind::String:
            return "a string";
        case Object::Kind::Array:
            return "an array";
        case Object::Kind::Class:
            return "class " + static_cast<const ClassObject*>(o)->info->name;
    }
    return "?";
}

}  // namespace

// ---- writing

StringObject* Encoder::string(const std::string& text) {
    // The reference points into the map, where a new text starts as null, so assigning through it
    // also fills the cache.
    StringObject*& s = strings_[text];
    if (!s) s = graph_.makeString(text);
    return s;
}

Value Encoder::boxed(const Boxed& b) {
    return std::visit(
        [this](const auto& x) -> Value {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return Value{};
            } else if constexpr (std::is_same_v<T, EnumValue>) {
                // All boxed values of one enumeration share this description, built on first use
                // with the single Int32 member that Decoder::boxed looks for.
                auto& info = enums_[x.className];
                if (!info) {
                    info = std::make_shared<ClassInfo>();
                    info->name = x.className;
                    info->library = kGameLibrary;
                    info->members = {{"value__", MemberType::of(PrimitiveType::Int32)}};
                }
                ClassObject* o = graph_.makeClass(info);
                o->values[0] = x.value;
                return Value(o);
            } else if constexpr (std::is_arithmetic_v<T>) {
                return Value(x);
            } else {
                return array(x);
            }
        },
        b);
}

void FieldWriter::finish() const {
    // While describing, object_ is null and there is nothing to compare. FieldWriter::add counts
    // even fields it has no slot for, so five fields against four members are reported as five.
    if (object_ && next_ != object_->values.size()) {
        throw WriteError("class " + object_->info->name + " wrote " + std::to_string(next_) +
                         " members, its first instance " + std::to_string(object_->values.size()));
    }
}

// ---- reading

std::string Decoder::path() const {
    // Nodes link from the innermost member outwards, so the names are joined in reverse: c, b, a
    // becomes "a.b.c".
    std::vector<std::string_view> members;
    for (const PathNode* p = path_; p; p = p->parent) members.push_back(p->member);
    std::string out;
    for (auto it = members.rbegin(); it != members.rend(); ++it) {
        if (!out.empty()) out += '.';
        out += *it;
    }
    return out;
}

void Decoder::fail(std::string_view what) const {
    // This is the innermost entered object, so a bad member is reported at the offset of its
    // container.
    const std::size_t at = active_.empty() ? 0 : active_.back()->offset;
    const std::string where = path();
    throw FormatError(source_, at,
                      where.empty() ? std::string(what) : where + ": " + std::string(what));
}

void Decoder::mismatch(const Value& found, std::string_view expected) const {
    fail("expected " + std::string(expected) + ", found " + describe(found));
}

void Decoder::enter(const Object* o) {
    // Only objects still being read are listed, so one shared by two sibling members passes; only
    // reaching an object from inside itself fails.
    if (std::find(active_.begin(), active_.end(), o) != active_.end()) {
        fail("the graph loops back to object id " + std::to_string(o->id));
    }
    if (active_.size() >= kMaxDepth)
        fail("objects nested deeper than " + std::to_string(kMaxDepth));
    active_.push_back(o);
}

std::string Decoder::text(const Value& v) const {
    const Object* o = v.object();
    if (!o || o->kind() != Object::Kind::String) mismatch(v, "a string");
    return static_cast<const StringObject*>(o)->value;
}

const ArrayObject& Decoder::asArray(const Value& v) const {
    const Object* o = v.object();
    if (!o || o->kind() != Object::Kind::Array) mismatch(v, "an array");
    return *static_cast<const ArrayObject*>(o);
}

void Decoder::boxed(const Value& v, Boxed& out) {
    if (v.isNull()) {
        out = std::monostate{};
    } else if (const auto* i = v.get<std::int32_t>()) {
        out = *i;
    } else if (const auto* f = v.get<float>()) {
        out = *f;
    } else if (const Object* o = v.object(); o && o->kind() == Object::Kind::Array) {
        const auto& a = *static_cast<const ArrayObject*>(o);
        // The declared element type decides, not the elements, so an empty array still gets the
        // right alternative.
        if (a.elementType.kind == BinaryType::String) {
            array(v, out.emplace<std::vector<std::string>>());
        } else if (a.elementType == MemberType::of(PrimitiveType::Single)) {
            array(v, out.emplace<std::vector<float>>());
        } else {
            mismatch(v, "an array of strings or floats");
        }
    } else if (o && o->kind() == Object::Kind::Class) {
        const auto& c = *static_cast<const ClassObject*>(o);
        // The size test must come first, as it guards both [0] accesses.
        if (c.values.size() != 1 || c.info->members[0].name != "value__" ||
            !c.values[0].get<std::int32_t>()) {
            mismatch(v, "an enumeration value");
        }
        out = EnumValue{c.info->name, *c.values[0].get<std::int32_t>()};
    } else {
        mismatch(v, "a boxed Int32, Single, array or enumeration");
    }
}

// Takes the next member if its name matches, else searches by name and continues after the hit.
// With members a, b, c and requests a, c, the second request finds index 2 and sets next_ to 3.
const Value& FieldReader::find(std::string_view name) {
    const auto& members = object_.info->members;
    if (next_ < members.size() && members[next_].name == name) return object_.values[next_++];
    const int i = object_.info->indexOf(name);
    if (i < 0) {
        decoder_.fail("class " + object_.info->name + " has no member `" + std::string(name) + "`");
    }
    next_ = static_cast<std::size_t>(i) + 1;
    return object_.values[static_cast<std::size_t>(i)];
}

}  // namespace nrbf
