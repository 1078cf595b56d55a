#pragma once
// The help box: shows a help text's section of the current language, turns its short markup
// (colour words, the big word, damage lines) into label markup, lays out tables as aligned
// text columns, offers one button per keyword found in the text and keeps a page history for
// the back control.

#include <functional>
#include <glm/vec4.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/language.h"
#include "help/help_text_keys.h"
#include "platform/behaviour.h"
#include "platform/clone.h"
#include "platform/ui/animator.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"

namespace SimpleHelp {

struct ColorTag {
    glm::vec4 color{1, 1, 1, 1};
    std::string str = "white";
};

struct HelpPage {
    std::string text;
    std::optional<std::vector<float>> replaceDamage;
    float shotsPerSec = 0;
    float angularSpeed = 0;
};

struct KeyWord {
    std::string tag;
    std::vector<std::string> wordOnLanguages = std::vector<std::string>(kLanguageCount);
    /// The text of the page it opens.
    std::string connectedPage;

    /// The word in the current language ("" and a logged error when uninitialised).
    std::string getWord() const;
    HelpPage CreatePage() const;
    void Repair();
};

class SimpleHelpBox : public platform::Cloneable<SimpleHelpBox> {
  public:
    std::string_view typeName() const override { return "SimpleHelpBox"; }

    std::vector<ColorTag> colorTags;
    /// The main text; its parent is a vertical layout that also holds the keyword buttons.
    platform::Ref<platform::TextLabel> textPrefab;
    std::string tableTag = "tb";
    std::string bigTag = "big";
    std::string statsTableTag = "stats";
    std::string columnSeparator = " ";
    std::vector<std::string> languageTags{"ru", "en"};
    std::vector<KeyWord> keywords;
    /// A keyword button: a button whose label (in its children) shows the keyword.
    std::shared_ptr<const platform::Template> keywordButtonPrefab;
    std::vector<HelpPage> PreviousPages;
    platform::Ref<platform::Node> backButton;
    std::vector<platform::Ref<platform::Node>> generatedStuff;
    static inline std::vector<platform::Ref<platform::Node>> staticGeneratedStuff;
    std::vector<int> damageColorsIndexes;
    std::vector<std::string> DamageWordInLanguages = texts::Get(text::kDamageWord).textInLangs;
    std::vector<std::string> DPSWordInLanguages = texts::Get(text::kDpsWord).textInLangs;
    float distanceBetweenColumns = 12;
    bool started = false;

    void startStep();
    void ShowBox();
    void HideBox();
    void CreateHelpBox(const std::string& text, const std::vector<float>* replaceDamage,
                       float shotsPerSec, float angularSpeed, bool createBackMove, bool applyLang);
    void CreateHelpBox(const HelpPage& helpPage, bool createBackMove);
    void GoDeeper(const KeyWord& keyWord);
    void ReturnToPrevious();
    void ShowHelpForKeyWord(const std::string& keyWord);
    void checkBackButton();

    std::string applyLanguage(const std::string& text, Language lan) const;
    std::string GetNameByDescription(const std::string& description) const;
    static std::string removeTags(std::string str);
    std::string ReplaceColorTags(std::string txt) const;
    static std::string RemoveColors(std::string str);
    std::string removeEverythingExceptNewlines(std::string str) const;
    std::string FormDamageLine(const std::vector<float>& dmg) const;
    std::string ReplaceDamageInText(const std::string& source, const std::vector<float>& damage,
                                    float shotPerSec) const;
    std::string ApplyTables(std::string str, float distance);
    /// Page tables (isStaticCall false) and stand-alone tables made from overrideText with
    /// per-column gaps and colours.
    std::string CreateTable(const std::string& textBefore, const std::string& str,
                            const std::string& lineEndSymbol, float distance, bool isStaticCall,
                            platform::TextLabel* overrideText = nullptr,
                            const std::vector<float>* overrideColumnDistance = nullptr,
                            const std::vector<glm::vec4>* changeColors = nullptr);
    void GenerateKeyWordButtons(std::string source);
    /// Centre of a character's glyph quad in the label's local space, for text laid out in
    /// the label; (0, 0) past the end. The index counts the characters of text (not bytes),
    /// tags included; an index inside a tag gives the next visible character's quad.
    static glm::vec2 GetCharPos(const platform::TextLabel& label, const std::string& text,
                                int charIndex);

    void start() override { startStep(); }

  private:
    void CreateColumns(std::vector<platform::TextLabel*>& columns, int count, float offset,
                       const std::string& textBefore, platform::TextLabel* overrideText,
                       const std::vector<float>* overrideOffsets,
                       const std::vector<glm::vec4>* changeColors, bool isStaticCall);
    platform::Ref<platform::Animator> backAnimator_;
    platform::TaskHandle backHide_;
};

/// The item panel's stand-alone stats table: the item's stats with their next-level column,
/// laid out as columns of copies of mainText.
class TableMaker : public platform::Cloneable<TableMaker> {
  public:
    std::string_view typeName() const override { return "TableMaker"; }

    platform::Ref<SimpleHelpBox> mainHelpBox;
    std::vector<float> distanceBetweenColumnsOverride{8, 5};
    std::vector<glm::vec4> colors;
    /// The stats table text of the shown item with its next-level column; the item panel
    /// supplies it (it stands for the item, whose stats text comes from the item itself).
    std::function<std::string(SimpleHelpBox&)> thisItem;
    platform::Ref<platform::TextLabel> mainText;
    platform::Ref<platform::RectTransform> content;

    void CreateTable();
    void awake() override { CreateTable(); }
    void start() override;
};

/// A help text from content/help/NAME.txt with its line breaks as authored help texts have
/// them (carriage return and line feed); empty (and a logged error) when missing.
std::string LoadHelpText(const std::string& name);

}  // namespace SimpleHelp

namespace Common {
/// The level's help box; registered by the level bootstrap.
inline platform::Ref<SimpleHelp::SimpleHelpBox> helpBox;
}  // namespace Common
