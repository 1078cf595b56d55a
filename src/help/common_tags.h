#pragma once
// String operations on simple angle-bracket tag markup, shared by the help box, the item
// stats and the grade tree texts.

#include <glm/vec4.hpp>
#include <string>
#include <utility>

namespace Common {

/// "<" + str + ">", or "</" + str + ">" for a closing tag.
std::string MakeTag(const std::string& str, bool isClosingTag);
/// The text between "<tag>" and "</tag>" (first occurrence of each); range gets the index of
/// the opening '<' and of the closing tag's '>'. Empty str or tag: range (0, 0) and str.
/// A missing tag logs an error and gives str unchanged.
std::string GetTagContents(const std::string& str, const std::string& tag,
                           std::pair<int, int>& range);
std::string GetTagContents(const std::string& str, const std::string& tag);
/// text with its first occurrence of search replaced (unchanged when there is none).
std::string ReplaceFirst(const std::string& text, const std::string& search,
                         const std::string& replace);
/// Replaces the first secondSearch found from the first firstSearch on.
std::string ReplaceFirstAfter(const std::string& text, const std::string& firstSearch,
                              const std::string& secondSearch, const std::string& replace);
/// "<color=#RRGGBBAA>" + str + "</color>"; only the opening tag for an empty str.
std::string CreateColorTag(glm::vec4 col, const std::string& str);

}  // namespace Common

namespace help {

/// Every occurrence of search replaced.
std::string ReplaceAll(std::string text, const std::string& search, const std::string& replace);

}  // namespace help
