#pragma once
// Rich-text markup of labels: <color=#RRGGBBAA>…</color> (also #RRGGBB and a few colour
// names) and <size=N>…</size>, nested; <b> and <i> are accepted and drawn plain. A tag that is
// not understood, or a closing tag without its opening one, shows as ordinary text.

#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

struct StyledChar {
    char32_t code = 0;
    /// Index of the character in the source text, counted in characters (not bytes), tags
    /// included.
    int source = 0;
    glm::vec4 color{1, 1, 1, 1};
    bool hasColor = false;
    float size = 14;
};

/// The visible characters of text with their style. Without rich text every character is
/// visible.
void parseMarkup(std::string_view utf8, float baseSize, bool richText,
                 std::vector<StyledChar>& out);

/// Splits UTF-8 into characters (invalid bytes become U+FFFD).
void decodeUtf8(std::string_view utf8, std::u32string& out);
void appendUtf8(char32_t code, std::string& out);

}  // namespace platform::ui
