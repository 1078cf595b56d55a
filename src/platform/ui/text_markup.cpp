/*
 * Turns a UTF-8 label string into a flat list of styled characters. The bytes are decoded first,
 * so that tag matching and source indices work on whole characters. One pass then drops the
 * understood tags and stamps the current colour and size on each character that remains. Open tags
 * sit on a stack, and the current style is recomputed from it whenever a tag opens or closes.
 */
#include "platform/ui/text_markup.h"

#include <charconv>

#include "platform/render/sprite.h"

namespace platform::ui {
namespace {

// Names match exactly, case included, and out is left untouched when none fits.
bool namedColor(std::u32string_view name, glm::vec4& out) {
    struct Named {
        const char32_t* name;
        glm::vec4 color;
    };
    static const Named names[] = {
        {U"white", {1, 1, 1, 1}},         {U"black", {0, 0, 0, 1}},
        {U"red", {1, 0, 0, 1}},           {U"green", {0, 0.5f, 0, 1}},
        {U"blue", {0, 0, 1, 1}},          {U"yellow", {1, 0.92f, 0.016f, 1}},
        {U"grey", {0.5f, 0.5f, 0.5f, 1}}, {U"orange", {1, 0.65f, 0, 1}},
        {U"cyan", {0, 1, 1, 1}},          {U"magenta", {1, 0, 1, 1}},
    };
    for (const Named& n : names) {
        if (name == n.name) {
            out = n.color;
            return true;
        }
    }
    return false;
}

// Makes a byte string for the hex and number parsers. One non-ASCII character empties the whole
// result, so callers take empty as a failed value instead of parsing a shortened one.
std::string narrow(std::u32string_view s) {
    std::string out;
    for (char32_t c : s) {
        if (c > 127) return {};
        out.push_back(static_cast<char>(c));
    }
    return out;
}

}  // namespace

void decodeUtf8(std::string_view s, std::u32string& out) {
    out.clear();
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        int extra = 0;
        char32_t code = 0;
        if (c < 0x80) {
            code = c;
        } else if ((c & 0xe0) == 0xc0) {
            code = c & 0x1f;
            extra = 1;
        } else if ((c & 0xf0) == 0xe0) {
            code = c & 0x0f;
            extra = 2;
        } else if ((c & 0xf8) == 0xf0) {
            code = c & 0x07;
            extra = 3;
        } else {
            out.push_back(0xfffd);
            ++i;
            continue;
        }
        // The last continuation byte sits at i + extra, so this test keeps the loop below inside
        // the string.
        if (i + static_cast<std::size_t>(extra) >= s.size()) {
            out.push_back(0xfffd);
            break;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((cc & 0xc0) != 0x80) {
                ok = false;
                break;
            }
            // Each continuation byte adds six low bits: e2 82 ac gives 0x2, then 0x82, then
            // 0x20ac.
            code = (code << 6) | (cc & 0x3f);
        }
        // Only the lead byte is consumed, so good characters behind it survive: e2 41 42 decodes
        // to U+FFFD, A, B.
        if (!ok) {
            out.push_back(0xfffd);
            ++i;
            continue;
        }
        out.push_back(code);
        i += static_cast<std::size_t>(extra) + 1;
    }
}

// Appends without clearing out. The first byte's high bits tell the length and each further byte
// carries six bits: 0xe9 becomes c3 a9.
void appendUtf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xc0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xe0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
    } else {
        out.push_back(static_cast<char>(0xf0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
    }
}

void parseMarkup(std::string_view utf8, float baseSize, bool richText,
                 std::vector<StyledChar>& out) {
    out.clear();
    std::u32string text;
    decodeUtf8(utf8, text);
    struct Style {
        enum Kind { Color, Size, Bold, Italic } kind;
        glm::vec4 color;
        bool hasColor;
        float size;
    };
    // Open tags, outermost first. Bold and italic are kept too, so that their closing tags find a
    // partner, though restore ignores them.
    std::vector<Style> stack;
    glm::vec4 color{1, 1, 1, 1};
    bool hasColor = false;
    float size = baseSize;
    // Replays the stack from the defaults, so the innermost tag of a kind wins. This also lets
    // tags close out of order: with color opened, then size=20, then color closed, the text keeps
    // size 20 and returns to the default colour.
    auto restore = [&] {
        color = {1, 1, 1, 1};
        hasColor = false;
        size = baseSize;
        for (const Style& s : stack) {
            if (s.kind == Style::Color) {
                color = s.color;
                hasColor = true;
            } else if (s.kind == Style::Size) {
                size = s.size;
            }
        }
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (richText && text[i] == U'<') {
            const std::size_t close = text.find(U'>', i + 1);
            if (close != std::u32string::npos) {
                const std::u32string_view tag(text.data() + i + 1, close - i - 1);
                bool understood = false;
                if (tag.rfind(U"color=", 0) == 0) {
                    const std::u32string_view value = tag.substr(6);
                    glm::vec4 c;
                    const std::string hex = narrow(value);
                    if ((!hex.empty() && parseHexColor(hex, c)) || namedColor(value, c)) {
                        stack.push_back({Style::Color, c, true, 0});
                        understood = true;
                    }
                } else if (tag.rfind(U"size=", 0) == 0) {
                    const std::string number = narrow(tag.substr(5));
                    float v = 0;
                    auto [ptr, ec] =
                        std::from_chars(number.data(), number.data() + number.size(), v);
                    // The whole value must be a number above zero: 12px stops at the p and is
                    // refused, as are 0 and negative sizes. The size replaces baseSize and does
                    // not scale it.
                    if (!number.empty() && ec == std::errc() &&
                        ptr == number.data() + number.size() && v > 0) {
                        stack.push_back({Style::Size, {}, false, v});
                        understood = true;
                    }
                } else if (tag == U"b" || tag == U"i") {
                    stack.push_back({tag == U"b" ? Style::Bold : Style::Italic, {}, false, 0});
                    understood = true;
                } else if (tag == U"/color" || tag == U"/size" || tag == U"/b" || tag == U"/i") {
                    const Style::Kind kind = tag == U"/color"  ? Style::Color
                                             : tag == U"/size" ? Style::Size
                                             : tag == U"/b"    ? Style::Bold
                                                               : Style::Italic;
                    // Removes the nearest open tag of the same kind, which need not be the top of
                    // the stack.
                    for (std::size_t k = stack.size(); k-- > 0;) {
                        if (stack[k].kind == kind) {
                            stack.erase(stack.begin() + static_cast<std::ptrdiff_t>(k));
                            understood = true;
                            break;
                        }
                    }
                }
                if (understood) {
                    restore();
                    i = close;
                    continue;
                }
            }
        }
        // Also reached by an opening bracket whose tag was not understood; the rest of that tag
        // then follows character by character. The index counts dropped tags: a letter right after
        // a leading three-character bold tag gets source 3.
        out.push_back({text[i], static_cast<int>(i), color, hasColor, size});
    }
}

}  // namespace platform::ui
