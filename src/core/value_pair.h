#pragma once
// A small key-value record kept in lists (block templates by ID, saved item fields).

#include <utility>

namespace Common {

template <class A, class B>
struct ValuePair {
    A value1{};
    B value2{};

    ValuePair() = default;
    ValuePair(A first, B second) : value1(std::move(first)), value2(std::move(second)) {}

    friend bool operator==(const ValuePair&, const ValuePair&) = default;
};

}  // namespace Common
