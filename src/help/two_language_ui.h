#pragma once
// Labels and buttons whose text follows the language, made from a content text key.

#include <glm/vec2.hpp>
#include <string>

#include "help/text_table.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"

namespace texts {

/// A centred label at position from the parent's lower-left corner; its text is the content
/// text of key in the current language, and follows a change of language.
platform::TextLabel* twoLanguageLabel(platform::Node* parent, const std::string& name,
                                      const TextKey& key, glm::vec2 position, glm::vec2 size,
                                      int fontSize = 18);
/// A button anchored at the lower-left corner of its parent with such a caption.
platform::Button* twoLanguageButton(platform::Node* parent, const std::string& name,
                                    const TextKey& key, glm::vec2 position, glm::vec2 size);

}  // namespace texts
