/*
 * Shows help pages written as tagged text and lets the reader walk from page to page. A page
 * passes through fixed steps: keyword marks become buttons, the current language's section is cut
 * out, damage numbers and colour tags are filled in, and tables are moved into cloned labels laid
 * beside the main text. PreviousPages is the history that drives the back button, with the shown
 * page last. generatedStuff holds what one page created and is destroyed before the next is built;
 * TableMaker uses the same table code, but with a list shared by the whole class.
 */
#include "help/simple_help_box.h"

#include <fstream>
#include <sstream>

#include "core/common_log.h"
#include "core/common_math.h"
#include "core/common_state.h"
#include "core/common_text.h"
#include "core/common_time.h"
#include "help/common_tags.h"
#include "platform/engine.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_markup.h"

namespace SimpleHelp {
namespace {

// Empty pieces are dropped, so "a||b" split at "|" gives just a and b; an empty table cell
// therefore lets the ones after it move left. An empty separator yields the whole string, as the
// loop could not advance with it.
std::vector<std::string> splitDroppingEmpty(const std::string& s, const std::string& sep) {
    std::vector<std::string> out;
    if (sep.empty()) {
        if (!s.empty()) out.push_back(s);
        return out;
    }
    std::size_t start = 0;
    while (start <= s.size()) {
        const std::size_t at = std::min(s.find(sep, start), s.size());
        if (at > start) out.push_back(s.substr(start, at - start));
        start = at + sep.size();
    }
    return out;
}

std::string languageName(Language lan) {
    return std::to_string(static_cast<int>(lan));
}

}  // namespace

std::string KeyWord::getWord() const {
    if (wordOnLanguages.size() < static_cast<std::size_t>(kLanguageCount)) {
        Common::DebugLogError("Error: keyword uninitialized");
        return {};
    }
    return wordOnLanguages[static_cast<std::size_t>(Common::GetLanguage())];
}

HelpPage KeyWord::CreatePage() const {
    return HelpPage{connectedPage, std::nullopt, 0, 0};
}

void KeyWord::Repair() {
    wordOnLanguages.resize(static_cast<std::size_t>(kLanguageCount));
}

// Does its work once, whoever calls first: ShowBox, checkBackButton and TableMaker::start all go
// through it.
void SimpleHelpBox::startStep() {
    if (started) return;
    if (platform::Node* back = backButton.get()) {
        backAnimator_ = back->getBehaviourInChildren<platform::Animator>(true);
    }
    started = true;
}

void SimpleHelpBox::ShowBox() {
    startStep();
    // Forgets the old path, so the next page pushed becomes the first one and the back button
    // stays hidden.
    PreviousPages.clear();
    node()->setActive(true);
}

void SimpleHelpBox::HideBox() {
    PreviousPages.clear();
    node()->setActive(false);
}

// Reads the length of PreviousPages, so the history must be updated before the call. With one page
// or none there is nowhere to go back to.
void SimpleHelpBox::checkBackButton() {
    startStep();
    platform::Node* back = backButton.get();
    if (!back) return;
    const bool deeper = PreviousPages.size() > 1;
    platform::Animator* anim = backAnimator_.get();
    if (!anim) {
        back->setActive(deeper);
        return;
    }
    // Drops a hide still waiting from an earlier return; otherwise it would switch the button off
    // after the reader has gone deeper again.
    backHide_.stop();
    if (PreviousPages.size() < 2 && !isActiveAndEnabled()) {
        back->setActive(false);  // not running yet: nothing to animate
    } else if (PreviousPages.size() < 2) {
        // The hide animation plays meanwhile.
        platform::Ref<platform::Node> ref = back;
        backHide_ = Common::doSmthLater(
            [ref] {
                if (platform::Node* n = ref.get()) n->setActive(false);
            },
            0.36666667f, this, false);
    } else {
        back->setActive(true);
    }
    // A button waiting to be hidden is still active here, so it gets Enabled = false and can play
    // its way out; an inactive one is skipped.
    if (back->activeSelf()) anim->SetBool("Enabled", deeper);
}

// The damage pointer leads into page, so page must live until the call ends.
void SimpleHelpBox::CreateHelpBox(const HelpPage& page, bool createBackMove) {
    CreateHelpBox(page.text, page.replaceDamage ? &*page.replaceDamage : nullptr, page.shotsPerSec,
                  page.angularSpeed, createBackMove, true);
}

void SimpleHelpBox::CreateHelpBox(const std::string& text, const std::vector<float>* replaceDamage,
                                  float shotsPerSec, float angularSpeed, bool createBackMove,
                                  bool applyLang) {
    if (createBackMove) {
        // The raw text is kept, with its languages and tags, so going back builds the page again
        // in the language then current.
        PreviousPages.push_back(HelpPage{
            text, replaceDamage ? std::optional<std::vector<float>>(*replaceDamage) : std::nullopt,
            shotsPerSec, angularSpeed});
    }
    checkBackButton();
    platform::TextLabel* main = textPrefab.get();
    platform::Node* layoutNode = main ? main->node()->parent() : nullptr;
    platform::VerticalLayoutGroup* layout =
        layoutNode ? layoutNode->getBehaviour<platform::VerticalLayoutGroup>() : nullptr;
    if (layout) layout->setEnabled(false);
    if (layoutNode) {
        if (auto* rt = layoutNode->getBehaviour<platform::RectTransform>())
            rt->setAnchoredPosition({0, 0});
    }
    for (auto& ref : generatedStuff) {
        if (platform::Node* n = ref.get()) {
            n->setActive(false);
            platform::engine().destroy(n);
        }
    }
    generatedStuff.clear();
    // Needs the raw text, as the marks are stripped below. It searches the sections of all
    // languages, so a mark in one of them is enough for a button.
    GenerateKeyWordButtons(text);
    std::string shown = applyLang ? applyLanguage(text, Common::GetLanguage()) : text;
    // The keyword marks became buttons; they are not part of the text shown.
    for (const KeyWord& k : keywords) shown = help::ReplaceAll(shown, "<" + k.tag + ">", "");
    // The order is fixed: damage lines contain short colour tags that ReplaceColorTags must still
    // expand, and ApplyTables takes away the column separators by which the damage lines are
    // found, so it comes last.
    if (replaceDamage) shown = ReplaceDamageInText(shown, *replaceDamage, shotsPerSec);
    shown = ReplaceColorTags(shown);
    shown = ApplyTables(shown, distanceBetweenColumns);
    if (main) main->setText(shown);
    if (layout) layout->setEnabled(true);
    if (main && layoutNode) {
        platform::Ref<platform::TextLabel> label = main;
        platform::Ref<platform::Node> layoutRef = layoutNode;
        // Half the label's preferred height plus 25: 200 gives 125. Both references are checked
        // because the fit may run after this call, when the nodes can be gone.
        auto fit = [label, layoutRef] {
            platform::TextLabel* l = label.get();
            platform::Node* n = layoutRef.get();
            if (!l || !n) return;
            if (auto* rt = n->getBehaviour<platform::RectTransform>()) {
                rt->setHeight(l->preferredHeight() * 0.5f + 25);
            }
        };
        if (platform::Behaviour* always = Common::alwaysActiveMono.get()) {
            Common::doSmthLater(fit, 0, always);
        } else {
            fit();
        }
        if (auto* le = main->node()->getBehaviour<platform::LayoutElement>())
            le->ignoreLayout = false;
        if (layout) layout->SetLayoutVertical();
    }
}

void SimpleHelpBox::GoDeeper(const KeyWord& keyWord) {
    CreateHelpBox(keyWord.connectedPage, nullptr, 0, 0, true, true);
}

// The first page is never removed. From A, B the call drops B and shows A without pushing it,
// which leaves one page and hides the button.
void SimpleHelpBox::ReturnToPrevious() {
    if (PreviousPages.size() <= 1) return;
    PreviousPages.pop_back();
    const HelpPage page = PreviousPages.back();
    CreateHelpBox(page, false);
}

void SimpleHelpBox::ShowHelpForKeyWord(const std::string& keyWord) {
    ShowBox();
    for (const KeyWord& k : keywords) {
        if (k.tag == keyWord) {
            CreateHelpBox(k.CreatePage(), true);
            return;
        }
    }
    Common::DebugLogError("trying to open unknown key page:" + keyWord);
}

// Takes the text from the first opening tag to the last closing one, or to the end of the text
// when no closing tag follows. In "<1>\r\nHi\r\n</1>" start becomes 5 and end 7, which gives Hi.
std::string SimpleHelpBox::applyLanguage(const std::string& text, Language lan) const {
    const auto index = static_cast<std::size_t>(lan);
    const std::string tag = index < languageTags.size() ? languageTags[index] : languageName(lan);
    const std::string open = "<" + tag + ">", close = "</" + tag + ">";
    const std::size_t a = text.find(open);
    if (a == std::string::npos)
        return "Sorry, text was not yet translated to " + open + " language";
    const std::size_t n = open.size();
    // One character after the tag is skipped whatever it is, then a '\n' if one follows, so the
    // tag has to be followed by a line break.
    std::size_t start = a + n + 1;
    if (start < text.size() && text[start] == '\n') ++start;
    const std::size_t lastClose = text.rfind(close);
    if (lastClose == std::string::npos || lastClose < start) {
        return start < text.size() ? text.substr(start) : std::string();
    }
    // The line break before the closing tag is not part of the section, whether it is one
    // character or two.
    std::size_t end = lastClose;
    if (end > start && text[end - 1] == '\n') --end;
    if (end > start && text[end - 1] == '\r') --end;
    return end > start ? text.substr(start, end - start) : std::string();
}

// Takes the first line of the section as the name. A section of a single line gives "404" too,
// since applyLanguage has cut off its closing line break.
std::string SimpleHelpBox::GetNameByDescription(const std::string& description) const {
    const Language lan = Common::GetLanguage();
    const auto index = static_cast<std::size_t>(lan);
    const std::string open =
        "<" + (index < languageTags.size() ? languageTags[index] : languageName(lan)) + ">";
    if (description.find(open) == std::string::npos) return "404";
    const std::string section = applyLanguage(description, lan);
    const std::size_t lf = section.find('\n');
    if (lf == std::string::npos) return "404";
    std::string line = section.substr(0, lf);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return removeTags(line);
}

// A '<' without a later '>' ends the work and stays in the text.
std::string SimpleHelpBox::removeTags(std::string str) {
    for (;;) {
        const std::size_t lt = str.find('<');
        if (lt == std::string::npos) break;
        const std::size_t gt = str.find('>', lt);
        if (gt == std::string::npos) break;
        str.erase(lt, gt - lt + 1);
    }
    return str;
}

std::string SimpleHelpBox::ReplaceColorTags(std::string txt) const {
    for (const ColorTag& c : colorTags) {
        // An empty string makes CreateColorTag return the opening tag alone; the colours share one
        // closing tag.
        const std::string opening = Common::CreateColorTag(c.color, "");
        txt = help::ReplaceAll(txt, "<" + c.str + ">", opening);
        txt = help::ReplaceAll(txt, "</" + c.str + ">", "</color>");
    }
    const platform::TextLabel* main = textPrefab.get();
    const double big = (main ? main->fontSize : 14) * 1.5;
    txt = help::ReplaceAll(txt, "<" + bigTag + ">", "<size=" + core::GeneralFormat(big) + ">");
    txt = help::ReplaceAll(txt, "</" + bigTag + ">", "</size>");
    return txt;
}

// Closing tags are removed along with an opening one, so a text without "<color=#" keeps its
// closing tags. An opening tag that has no '>' takes the rest of the text with it.
std::string SimpleHelpBox::RemoveColors(std::string str) {
    for (std::size_t at; (at = str.find("<color=#")) != std::string::npos;) {
        const std::size_t gt = str.find('>', at);
        str.erase(at, gt == std::string::npos ? std::string::npos : gt - at + 1);
        str = help::ReplaceAll(str, "</color>", "");
    }
    return str;
}

// The text stays in place but fully transparent, so that in a column it takes up lines as in the
// main label and pushes the cells down to their rows. Inner colour tags must go, as they would
// make parts visible again.
std::string SimpleHelpBox::removeEverythingExceptNewlines(std::string str) const {
    str = RemoveColors(str);
    str = help::ReplaceAll(str, "<" + tableTag + ">", "");
    return "<color=#00000000>" + str + "</color>";
}

std::string SimpleHelpBox::FormDamageLine(const std::vector<float>& dmg) const {
    std::string out;
    for (std::size_t i = 0; i < dmg.size(); ++i) {
        std::string word = "white";
        if (i < damageColorsIndexes.size()) {
            // A negative index becomes a huge unsigned value and fails the range test, so the word
            // stays white.
            const auto k = static_cast<std::size_t>(damageColorsIndexes[i]);
            if (k < colorTags.size()) word = colorTags[k].str;
        }
        if (i > 0) out += "/";
        out += "<" + word + ">" + Common::RoundToString(dmg[i], 2, true) + "</" + word + ">";
    }
    return out;
}

// Finds the line by the damage word plus separator and rewrites it up to its line break; whatever
// the text held there is replaced. The per-second line is rewritten for a positive rate: damage 10
// and 5 at 2 shots per second gives 30.
std::string SimpleHelpBox::ReplaceDamageInText(const std::string& source,
                                               const std::vector<float>& damage,
                                               float shotPerSec) const {
    const auto lang = static_cast<std::size_t>(Common::GetLanguage());
    if (lang >= DamageWordInLanguages.size()) return source;
    const std::string key = DamageWordInLanguages[lang] + columnSeparator;
    std::size_t at = source.find(key);
    if (at == std::string::npos) return source;
    auto replaceLine = [](std::string text, std::size_t from, const std::string& with) {
        const std::size_t lf = text.find('\n', from);
        text.replace(from, (lf == std::string::npos ? text.size() : lf) - from, with);
        return text;
    };
    std::string out = replaceLine(source, at, key + FormDamageLine(damage));
    if (shotPerSec > 0 && lang < DPSWordInLanguages.size()) {
        const std::string dps = DPSWordInLanguages[lang] + columnSeparator;
        at = out.find(dps);
        if (at != std::string::npos) {
            const double perSecond = static_cast<double>(Common::Sum(damage)) * shotPerSec;
            out = replaceLine(out, at, dps + Common::RoundToString(perSecond, 2, true));
        }
    }
    return out;
}

// Each pass replaces one table with bare line breaks, one per row, which keeps its room free in
// the main label while the cells go to columns. The tags go too, so the loop ends; a table with no
// closing tag stops it and stays in the text.
std::string SimpleHelpBox::ApplyTables(std::string str, float distance) {
    const std::string openName = "<" + tableTag;
    const std::string open = openName + ">", close = "</" + tableTag + ">";
    for (;;) {
        const std::size_t a = str.find(openName);
        if (a == std::string::npos) break;
        const std::size_t b = str.find(close, a);
        if (b == std::string::npos || b <= a + openName.size() - 1) break;
        const std::size_t bodyStart = str.find(open);
        const std::size_t bodyEnd = str.find(close);
        if (bodyStart == std::string::npos || bodyEnd == std::string::npos ||
            bodyEnd < bodyStart + open.size())
            break;
        const std::string body =
            str.substr(bodyStart + open.size(), bodyEnd - bodyStart - open.size());
        // Earlier tables are already line breaks here, so the copy of this text in the columns
        // keeps their height.
        const std::string before = str.substr(0, bodyStart + open.size());
        const std::string table = CreateTable(before, body, "\n", distance, false);
        str = Common::ReplaceFirst(str, open + body + close, table);
    }
    return str;
}

std::string SimpleHelpBox::CreateTable(const std::string& textBefore, const std::string& str,
                                       const std::string& lineEndSymbol, float distance,
                                       bool isStaticCall, platform::TextLabel* overrideText,
                                       const std::vector<float>* overrideColumnDistance,
                                       const std::vector<glm::vec4>* changeColors) {
    // Static columns are not tied to a help page and so are kept out of generatedStuff; a new
    // static table removes the one before.
    if (isStaticCall) {
        for (auto& ref : staticGeneratedStuff) {
            if (platform::Node* n = ref.get()) {
                n->setActive(false);
                platform::engine().destroy(n);
            }
        }
        staticGeneratedStuff.clear();
    }
    const float gap = distance * 50;
    std::vector<float> offsets;
    if (overrideColumnDistance) {
        for (float d : *overrideColumnDistance) offsets.push_back(d * 50);
    }
    std::string result;
    std::vector<platform::TextLabel*> columns;
    for (std::string row : splitDroppingEmpty(str, lineEndSymbol)) {
        if (!row.empty() && row.back() == '\r') row.pop_back();
        const std::vector<std::string> cells = splitDroppingEmpty(row, columnSeparator);
        const int missing = static_cast<int>(cells.size()) - static_cast<int>(columns.size());
        if (missing > 0) {
            CreateColumns(columns, missing, gap, textBefore, overrideText,
                          overrideColumnDistance ? &offsets : nullptr, changeColors, isStaticCall);
        }
        // The second test covers the case where CreateColumns had no label to clone and made none.
        for (std::size_t i = 0; i < cells.size() && i < columns.size(); ++i) {
            columns[i]->setText(columns[i]->text() + cells[i] + "\n");
        }
        result += "\n";
    }
    return result;
}

void SimpleHelpBox::CreateColumns(std::vector<platform::TextLabel*>& columns, int count,
                                  float offset, const std::string& textBefore,
                                  platform::TextLabel* overrideText,
                                  const std::vector<float>* overrideOffsets,
                                  const std::vector<glm::vec4>* changeColors, bool isStaticCall) {
    platform::TextLabel* source = isStaticCall && overrideText ? overrideText : textPrefab.get();
    if (!source) return;
    platform::Node* parent = source->node()->parent();
    float x = 0;
    for (int a = 0; a < count; ++a) {
        if (a > 0) {
            // The first column stands where the source does. With override offsets 100 and 60 and
            // offset 110, four columns stand at 0, 100, 160 and 270.
            x += overrideOffsets && static_cast<int>(overrideOffsets->size()) >= a
                     ? (*overrideOffsets)[static_cast<std::size_t>(a - 1)]
                     : offset;
        }
        platform::Node* copy = platform::instantiate(*source->node(), parent);
        copy->setName(source->node()->name() + " column");
        const glm::vec3 p = copy->localPosition();
        copy->setLocalPosition({p.x + x, p.y, p.z});
        platform::TextLabel* label = copy->getBehaviour<platform::TextLabel>();
        label->setText(removeEverythingExceptNewlines(textBefore));
        if (changeColors && a < static_cast<int>(changeColors->size())) {
            label->color = (*changeColors)[static_cast<std::size_t>(a)];
        }
        auto* le = copy->getBehaviour<platform::LayoutElement>();
        if (!le) le = copy->addBehaviour<platform::LayoutElement>();
        // Without this the vertical layout would place the columns one below another.
        le->ignoreLayout = true;
        if (isStaticCall) {
            copy->setAsLastSibling();
            staticGeneratedStuff.emplace_back(copy);
        } else {
            copy->setAsFirstSibling();
            generatedStuff.emplace_back(copy);
        }
        columns.push_back(label);
    }
}

// Makes one button per keyword however often its mark appears. source is a copy, and taking the
// mark out of it stops a second keyword with the same tag from adding another button.
void SimpleHelpBox::GenerateKeyWordButtons(std::string source) {
    platform::TextLabel* main = textPrefab.get();
    platform::Node* layoutNode = main ? main->node()->parent() : nullptr;
    for (std::size_t i = 0; i < keywords.size(); ++i) {
        const std::string tag = "<" + keywords[i].tag + ">";
        if (source.find(tag) == std::string::npos) continue;
        if (keywordButtonPrefab && layoutNode) {
            platform::Node* button =
                keywordButtonPrefab->instantiate(layoutNode, layoutNode->position(), 0);
            button->setAsLastSibling();
            generatedStuff.emplace_back(button);
            if (auto* label = button->getBehaviourInChildren<platform::TextLabel>(true)) {
                label->setText(keywords[i].getWord());
            }
            if (auto* b = button->getBehaviourInChildren<platform::Button>(true)) {
                // Holds the index, not a reference, and tests it on the click, since keywords can
                // change or move in memory while the button exists.
                b->onClick.AddListener([this, i] {
                    if (i < keywords.size()) GoDeeper(keywords[i]);
                });
            }
        }
        source = help::ReplaceAll(source, tag, "");
    }
}

glm::vec2 SimpleHelpBox::GetCharPos(const platform::TextLabel& label, const std::string& text,
                                    int charIndex) {
    std::u32string chars;
    platform::ui::decodeUtf8(text, chars);
    if (charIndex < 0 || charIndex >= static_cast<int>(chars.size())) return {0, 0};
    platform::ui::TextLayout layout;
    label.layoutOf(text, layout);
    for (const platform::ui::GlyphQuad& g : layout.glyphs) {
        // A character with no glyph of its own takes the next glyph. Layout y runs down from the
        // top and the rectangle's runs up from the bottom: in the fallback rectangle a glyph from
        // (0, 0) to (10, 20) has its middle at (-75, 5).
        if (g.source >= charIndex) {
            const platform::RectTransform* rt = label.rectTransform();
            const platform::Rect r = rt ? rt->rect() : platform::Rect{-80, -15, 160, 30};
            return {r.x + (g.min.x + g.max.x) * 0.5f, r.y + r.height - (g.min.y + g.max.y) * 0.5f};
        }
    }
    Common::DebugLogError("Out of text bound");
    return {0, 0};
}

// Colour tags are expanded first, since CreateTable puts cells into labels as they are. The list
// of static columns is shared, so making a table here removes the one another TableMaker made.
void TableMaker::CreateTable() {
    SimpleHelpBox* box = mainHelpBox.get();
    platform::TextLabel* column = mainText.get();
    if (!box || !column || !thisItem) return;
    const std::string stats = box->ReplaceColorTags(thisItem(*box));
    box->CreateTable("", stats, "\n", box->distanceBetweenColumns, true, column,
                     &distanceBetweenColumnsOverride, &colors);
    platform::RectTransform* rect = content.get();
    if (!rect || SimpleHelpBox::staticGeneratedStuff.empty()) return;
    const platform::Node* first = SimpleHelpBox::staticGeneratedStuff.front().get();
    const platform::TextLabel* firstColumn =
        first ? first->getBehaviour<platform::TextLabel>() : nullptr;
    // The height can grow but not shrink: a first column of preferred height 200 asks for 155, and
    // a taller rectangle stays.
    if (firstColumn)
        rect->setHeight(std::max(rect->height(), firstColumn->preferredHeight() * 0.5f + 55));
}

void TableMaker::start() {
    if (SimpleHelpBox* box = mainHelpBox.get()) box->startStep();
}

std::string LoadHelpText(const std::string& name) {
    std::ifstream in(platform::contentDirectory() + "/help/" + name + ".txt", std::ios::binary);
    if (!in) {
        Common::DebugLogError("no help text named " + name);
        return {};
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string text = buffer.str();
    // applyLanguage skips a character and then a '\n' after the tag; with bare '\n' breaks it
    // would also swallow an empty first line. A file holding any '\r' is left as it is.
    if (text.find('\r') == std::string::npos) text = help::ReplaceAll(text, "\n", "\r\n");
    return text;
}

}  // namespace SimpleHelp
