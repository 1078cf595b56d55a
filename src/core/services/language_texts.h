#pragma once
// What a change of language asks of the two-language texts on screen.

#include <string_view>

class LanguageTexts {
  public:
    static constexpr std::string_view kServiceName = "LanguageTexts";
    virtual ~LanguageTexts() = default;

    /// Re-renders every two-language text, hidden ones included.
    virtual void RefreshTexts() {}
};
