/*
 * Compares two object graphs by walking them in step from their roots. Matcher pairs each object
 * of one graph with one of the other, queues the new pair and later compares the contents, which
 * may pair further objects. File ids, record offsets and the valueType flag take no part, so
 * graphs laid out differently in their files can still match.
 */
#include "persistence/nrbf/compare.h"

#include <cstring>
#include <unordered_map>
#include <vector>

namespace nrbf {
namespace {

// Works from a list instead of recursing, so a long chain of objects does not deepen the call
// stack. Any mismatch ends the run.
class Matcher {
  public:
    // The pointer must not be null for run(): values() reads the reason back through it. sameGraph
    // passes a local string when the caller wants none.
    explicit Matcher(std::string* why) : why_(why) {}

    bool run(const Object* a, const Object* b) {
        if (!pair(a, b)) return false;
        while (!work_.empty()) {
            const auto [x, y] = work_.back();
            work_.pop_back();
            if (!objects(*x, *y)) return false;
        }
        return true;
    }

  private:
    bool fail(std::string what) {
        if (why_) *why_ = std::move(what);
        return false;
    }

    // Pairs two objects for good; they are compared later, once.
    bool pair(const Object* a, const Object* b) {
        if (!a || !b) return a == b ? true : fail("null against an object");
        // emplace keeps an existing partner, so a second meeting must name the same one. An array
        // holding one string twice fails against an array of two equal strings: the string is
        // already tied to the first. The reverse map catches the same case with the sides swapped.
        const auto [ita, newA] = aToB_.emplace(a, b);
        const auto [itb, newB] = bToA_.emplace(b, a);
        if (ita->second != b || itb->second != a) return fail("objects are shared differently");
        // Queued at the first meeting alone, which is what lets cyclic graphs finish.
        if (newA && newB) work_.emplace_back(a, b);
        return true;
    }

    bool values(const Value& a, const Value& b, const std::string& where) {
        // Equal indexes mean the same alternative on both sides, so the std::get below cannot
        // throw.
        if (a.data.index() != b.data.index()) return fail(where + ": different kinds of value");
        // pair() has already stored its reason; the place is put in front of it, as in "element 3:
        // null against an object".
        if (a.object() || b.object())
            return pair(a.object(), b.object()) || fail(where + ": " + *why_);
        const bool same = std::visit(
            [&](const auto& x) {
                using T = std::decay_t<decltype(x)>;
                const T& y = std::get<T>(b.data);
                if constexpr (std::is_floating_point_v<T>) {
                    // Compares bits: a NaN equals an identical NaN, while 0.0 and -0.0 differ.
                    return std::memcmp(&x, &y, sizeof(T)) == 0;  // NaNs and signed zeros too
                } else if constexpr (std::is_same_v<T, std::monostate> ||
                                     std::is_same_v<T, Object*>) {
                    return true;
                } else {
                    return x == y;
                }
            },
            a.data);
        return same || fail(where + ": different values");
    }

    bool objects(const Object& a, const Object& b) {
        if (a.kind() != b.kind()) return fail("different kinds of object");
        switch (a.kind()) {
            case Object::Kind::String: {
                const auto& x = static_cast<const StringObject&>(a);
                const auto& y = static_cast<const StringObject&>(b);
                return x.value == y.value ||
                       fail("strings \"" + x.value + "\" and \"" + y.value + "\"");
            }
            case Object::Kind::Class: {
                const auto& x = static_cast<const ClassObject&>(a);
                const auto& y = static_cast<const ClassObject&>(b);
                // Equal descriptions include the same members in the same order, so one index
                // serves both value lists and the names.
                if (!(*x.info == *y.info))
                    return fail("classes " + x.info->name + " and " + y.info->name);
                for (std::size_t i = 0; i < x.values.size(); ++i) {
                    if (!values(x.values[i], y.values[i],
                                x.info->name + "." + x.info->members[i].name)) {
                        return false;
                    }
                }
                return true;
            }
            case Object::Kind::Array: {
                const auto& x = static_cast<const ArrayObject&>(a);
                const auto& y = static_cast<const ArrayObject&>(b);
                // The element counts must agree before the loop indexes both arrays.
                const bool shape = x.shape == y.shape && x.lengths == y.lengths &&
                                   x.lowerBounds == y.lowerBounds &&
                                   x.elementType == y.elementType &&
                                   x.elements.size() == y.elements.size();
                if (!shape) return fail("arrays of different shapes");
                for (std::size_t i = 0; i < x.elements.size(); ++i) {
                    if (!values(x.elements[i], y.elements[i], "element " + std::to_string(i)))
                        return false;
                }
                return true;
            }
        }
        return false;
    }

    std::string* why_;
    std::string scratch_;
    std::unordered_map<const Object*, const Object*> aToB_, bToA_;
    // Pairs already matched by identity whose contents are still to be compared; taken from the
    // back.
    std::vector<std::pair<const Object*, const Object*>> work_;
};

}  // namespace

bool sameGraph(const Graph& a, const Graph& b, std::string* why) {
    std::string scratch;
    return Matcher(why ? why : &scratch).run(a.root, b.root);
}

}  // namespace nrbf
