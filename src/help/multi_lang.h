#pragma once
// Two-language text: MLString values in code and data, and MultiLangText, which writes the
// current language's variant into the label on its node and is rewritten on every language
// change (hidden labels included).

#include <string>
#include <vector>

#include "core/language.h"
#include "platform/behaviour.h"
#include "platform/ui/text_label.h"

class MLString {
  public:
    /// One entry per language, indexed by Language.
    std::vector<std::string> textInLangs;

    MLString() : textInLangs(kLanguageCount) {}
    explicit MLString(std::vector<std::string> texts) : textInLangs(std::move(texts)) {}
    /// The entry of the current language (empty when there is none).
    const std::string& Text() const;
    /// Makes sure there is one entry per language, keeping the existing ones.
    void Check();
};

class MultiLangText : public platform::Cloneable<MultiLangText> {
  public:
    std::string_view typeName() const override { return "MultiLangText"; }

    platform::Ref<platform::TextLabel> thisText;
    /// Entry language + (number of languages) x v is variant v in that language.
    std::vector<std::string> textInLanguages;
    bool showRandomTextOnActivation = false;

    MultiLangText();
    MultiLangText(const MultiLangText& other);
    ~MultiLangText() override;

    /// Writes the current language's text (run at start and on every language change).
    void startStep();
    /// Runs the start step of every MultiLangText, on inactive objects too.
    static void RefreshLanguage();
    static std::size_t instanceCount();

    void start() override { startStep(); }
    void onEnable() override;
};
