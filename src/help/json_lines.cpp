/*
 * Reads a JSON text twice: first into a tree, then again as a stream of events that record line
 * numbers. In the second pass the iterator counts the characters taken, the recorder reads that
 * same counter when it notes a key or an element, and LineCounter turns the offset into a line.
 * The first pass must succeed before the second runs, so the recorder is fed valid JSON.
 */
#include "help/json_lines.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace content {
namespace {

using Json = nlohmann::json;

/// Walks the text and counts what the parser has taken, so the events know where they are.
class CountingIterator {
  public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    // taken is shared by all copies of the iterator and moves on with each step, so the text must
    // be walked once, by one copy.
    CountingIterator(const char* at, std::size_t* taken) : at_(at), taken_(taken) {}
    reference operator*() const { return *at_; }
    CountingIterator& operator++() {
        ++at_;
        ++*taken_;
        return *this;
    }
    CountingIterator operator++(int) {
        CountingIterator before = *this;
        ++*this;
        return before;
    }
    bool operator==(const CountingIterator& other) const { return at_ == other.at_; }

  private:
    const char* at_;
    std::size_t* taken_;
};

class LineCounter {
  public:
    explicit LineCounter(const std::string& text) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n') breaks_.push_back(i);
        }
    }
    /// Line of the character at offset (1-based).
    int lineAt(std::size_t offset) const {
        return 1 + static_cast<int>(std::lower_bound(breaks_.begin(), breaks_.end(), offset) -
                                    breaks_.begin());
    }

  private:
    std::vector<std::size_t> breaks_;
};

/// Records the lines of the root's array elements and of their own keys. Every event comes
/// right after the parser took the token's last character.
class LineRecorder : public nlohmann::json_sax<Json> {
  public:
    LineRecorder(const LineCounter& lines, const std::size_t& taken, JsonWithLines& out)
        : lines_(lines), taken_(taken), out_(out.arrays), members_(out.members) {}

    bool null() override { return value(); }
    bool boolean(bool) override { return value(); }
    bool number_integer(number_integer_t) override { return value(); }
    bool number_unsigned(number_unsigned_t) override { return value(); }
    bool number_float(number_float_t, const string_t&) override { return value(); }
    bool string(string_t&) override { return value(); }
    bool binary(binary_t&) override { return value(); }
    bool start_object(std::size_t) override {
        // Must come before the push: value() tests the depth of the enclosing array, where this
        // object is an element.
        value();
        stack_.push_back({false, lastKey_});
        return true;
    }
    bool key(string_t& name) override {
        lastKey_ = name;
        if (stack_.size() == 1) {
            // The pointer stays valid while further keys are added, since a std::map does not move
            // its entries. A key seen again starts a fresh record.
            member_ = &members_[name];
            *member_ = {here(), {}};
        } else if (stack_.size() == 2 && !stack_[1].isArray && member_) {
            member_->keys.emplace(name, here());
        }
        // Keys of an element: the element's frame sits at depth 3 (root, array, element).
        if (stack_.size() == 3 && stack_[1].isArray && tracked_) {
            // value() has already added this element's record, so back() is the one the key
            // belongs to.
            tracked_->back().keys.emplace(name, here());
        }
        return true;
    }
    bool end_object() override {
        stack_.pop_back();
        return true;
    }
    bool start_array(std::size_t) override {
        value();
        stack_.push_back({true, lastKey_});
        // Deeper arrays leave tracked_ alone, and their own elements fail the depth test in
        // value().
        if (stack_.size() == 2) tracked_ = &out_[lastKey_];
        return true;
    }
    bool end_array() override {
        if (stack_.size() == 2) tracked_ = nullptr;
        stack_.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

  private:
    struct Frame {
        bool isArray;
        std::string key;
    };

    // taken_ is one past the last character read. The parser reads one character past a number to
    // see its end; if that is a line break, it still counts to the number's line.
    int here() const { return lines_.lineAt(taken_ == 0 ? 0 : taken_ - 1); }
    /// A value starts: when it is an element of a root array, remember its line.
    bool value() {
        if (stack_.size() == 2 && stack_[1].isArray && tracked_) {
            tracked_->push_back({here(), {}});
        }
        return true;
    }

    const LineCounter& lines_;
    const std::size_t& taken_;
    std::map<std::string, std::vector<JsonElementLines>, std::less<>>& out_;
    std::vector<Frame> stack_;
    std::string lastKey_;
    std::vector<JsonElementLines>* tracked_ = nullptr;
    std::map<std::string, JsonElementLines, std::less<>>& members_;
    JsonElementLines* member_ = nullptr;
};

}  // namespace

bool parseJsonWithLines(const std::string& text, JsonWithLines& out, std::string& error,
                        int& errorLine) {
    const LineCounter lines(text);
    try {
        out.root = Json::parse(text);
    } catch (const Json::parse_error& e) {
        error = std::string("not valid JSON: ") + e.what();
        // byte counts from 1, so one is taken off to get an offset.
        errorLine = lines.lineAt(e.byte == 0 ? 0 : e.byte - 1);
        return false;
    }
    // Cleared because the recorder adds to what is already there.
    out.arrays.clear();
    out.members.clear();
    std::size_t taken = 0;
    LineRecorder recorder(lines, taken, out);
    const CountingIterator first(text.data(), &taken);
    const CountingIterator last(text.data() + text.size(), &taken);
    Json::sax_parse(first, last, &recorder);
    return true;
}

JsonElementLines rootLines(const JsonWithLines& parsed) {
    JsonElementLines lines{1, {}};
    for (const auto& [key, member] : parsed.members) lines.keys.emplace(key, member.line);
    return lines;
}

bool parseObjectWithLines(const std::string& text, JsonWithLines& out, Problems& problems,
                          const std::string& notAnObject) {
    std::string error;
    int line = 0;
    if (!parseJsonWithLines(text, out, error, line)) {
        problems.add(line, error);
        return false;
    }
    // Valid JSON can still be an array or a bare value.
    if (!out.root.is_object()) {
        problems.add(1, notAnObject);
        return false;
    }
    return true;
}

}  // namespace content
