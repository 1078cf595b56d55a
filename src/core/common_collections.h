#pragma once
// Generic collection helpers shared by every subsystem, and the two-dimensional array type used
// for grids of values (occupancy maps, neighbour patterns).

#include <concepts>
#include <cstddef>
#include <iterator>
#include <ranges>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/common_log.h"
#include "core/value_pair.h"
#include "platform/engine.h"
#include "platform/random.h"

namespace core {

/// A [width, height] array indexed [i, j]: i is the first (x) index, j the second (y).
template <class T>
class Array2D {
  public:
    Array2D() = default;
    Array2D(int width, int height, const T& fill = T{})
        : width_(width), height_(height), cells_(static_cast<std::size_t>(width * height), fill) {}

    int width() const { return width_; }
    int height() const { return height_; }
    bool contains(int i, int j) const { return i >= 0 && j >= 0 && i < width_ && j < height_; }

    decltype(auto) at(int i, int j) { return cells_[index(i, j)]; }
    decltype(auto) at(int i, int j) const { return cells_[index(i, j)]; }

    /// Every cell in storage order (first index fastest); for whole-array operations.
    std::vector<T>& cells() { return cells_; }
    const std::vector<T>& cells() const { return cells_; }

    friend bool operator==(const Array2D&, const Array2D&) = default;

  private:
    std::size_t index(int i, int j) const {
        return static_cast<std::size_t>(j) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(i);
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<T> cells_;
};

}  // namespace core

namespace Common {

/// value2 of the first pair whose value1 equals key; B{} when there is none. Searching an empty
/// list is a setup fault and is logged.
template <class A, class B, class Key>
B getB(const std::vector<ValuePair<A, B>>& pairs, const Key& key) {
    if (pairs.empty()) {
        DebugLogError("CANNOT SEARCH IN EMPTY");
        return B{};
    }
    for (const auto& pair : pairs) {
        if (pair.value1 == key) return pair.value2;
    }
    return B{};
}

/// The elements in random order: the draw order is fixed so a seeded source replays a run.
/// drawIndex(min, maxExclusive) must return an integer in [min, maxExclusive).
template <std::ranges::input_range R, class Draw>
requires std::invocable<Draw&, int, int> std::vector<std::ranges::range_value_t<R>> Shuffle(
    const R& source, Draw&& drawIndex) {
    std::vector<std::ranges::range_value_t<R>> buffer(std::ranges::begin(source),
                                                      std::ranges::end(source));
    std::vector<std::ranges::range_value_t<R>> result;
    result.reserve(buffer.size());
    const int n = static_cast<int>(buffer.size());
    for (int i = 0; i < n; ++i) {
        const int j = drawIndex(i, n);
        result.push_back(buffer[static_cast<std::size_t>(j)]);
        buffer[static_cast<std::size_t>(j)] = buffer[static_cast<std::size_t>(i)];
    }
    return result;
}

template <std::ranges::input_range R>
std::vector<std::ranges::range_value_t<R>> Shuffle(const R& source, platform::Random& random) {
    return Shuffle(source, [&random](int min, int max) { return random.Range(min, max); });
}

/// Shuffled with the running engine's random source.
template <std::ranges::input_range R>
std::vector<std::ranges::range_value_t<R>> Shuffle(const R& source) {
    return Shuffle(source, platform::engine().random());
}

/// The element with the greatest func(element, b); the first one wins ties, and an empty
/// sequence gives a default element (null for pointers).
template <std::ranges::input_range R, class Arg, class Func>
std::ranges::range_value_t<R> SelectBest(const R& source, const Arg& b, Func&& func) {
    auto it = std::ranges::begin(source);
    const auto end = std::ranges::end(source);
    if (it == end) return std::ranges::range_value_t<R>{};
    std::ranges::range_value_t<R> best = *it;
    auto bestScore = func(best, b);
    for (++it; it != end; ++it) {
        auto score = func(*it, b);
        if (score > bestScore) {
            bestScore = score;
            best = *it;
        }
    }
    return best;
}

namespace detail {

template <class T>
std::string ElementText(const T& element) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(element));
    } else if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        return std::to_string(element);
    } else {
        std::ostringstream out;
        out << element;
        return out.str();
    }
}

}  // namespace detail

/// The elements' texts joined by splitter; "null" when there is nothing to show.
template <std::ranges::input_range R>
std::string ContainerToString(const R& source, std::string_view splitter) {
    std::string text;
    bool first = true;
    for (const auto& element : source) {
        if (!first) text += splitter;
        text += detail::ElementText(element);
        first = false;
    }
    return first ? std::string("null") : text;
}

template <std::ranges::input_range R>
std::string ContainerToString(const R* source, std::string_view splitter) {
    return source ? ContainerToString(*source, splitter) : std::string("null");
}

}  // namespace Common
