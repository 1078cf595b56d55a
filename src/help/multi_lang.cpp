/*
 * Keeps a process-wide list of the live MultiLangText objects and rewrites their labels when the
 * language changes. Constructors add to the list and the destructor removes, so a refresh does not
 * reach a destroyed object. The first constructor to run also makes the LanguageTexts object,
 * whose RefreshTexts runs the start step of the listed labels.
 */
#include "help/multi_lang.h"

#include <algorithm>

#include "core/common_log.h"
#include "core/common_state.h"
#include "core/services/language_texts.h"
#include "core/services/service.h"
#include "platform/engine.h"

namespace {

std::vector<MultiLangText*>& instances() {
    static std::vector<MultiLangText*> list;
    return list;
}

// The labels answer a change of language from the first one made on, for the whole process.
class TwoLanguageLabels final : public platform::Object, public LanguageTexts {
  public:
    void RefreshTexts() override { MultiLangText::RefreshLanguage(); }
};

// Runs for each label made, but the static object is built on the first call alone.
void install() {
    static TwoLanguageLabels labels;
    services::Service<LanguageTexts>::install(labels, labels);
}

}  // namespace

const std::string& MLString::Text() const {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string empty;
    const auto i = static_cast<std::size_t>(Common::GetLanguage());
    return i < textInLangs.size() ? textInLangs[i] : empty;
}

void MLString::Check() {
    if (textInLangs.size() != static_cast<std::size_t>(kLanguageCount)) {
        // Missing entries become empty strings; entries past kLanguageCount are cut off.
        textInLangs.resize(static_cast<std::size_t>(kLanguageCount));
    }
}

MultiLangText::MultiLangText() {
    instances().push_back(this);
    install();
}

// thisText is left out: a clone must find the label on its own node, not write to the one it was
// copied from.
MultiLangText::MultiLangText(const MultiLangText& other)
    : Cloneable<MultiLangText>(other),
      textInLanguages(other.textInLanguages),
      showRandomTextOnActivation(other.showRandomTextOnActivation) {
    instances().push_back(this);
    install();
}

MultiLangText::~MultiLangText() {
    auto& list = instances();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

std::size_t MultiLangText::instanceCount() {
    return instances().size();
}

void MultiLangText::startStep() {
    if (node()) thisText = node()->getBehaviour<platform::TextLabel>();
    // A random label is written in onEnable instead, so a language change leaves its text until it
    // is next enabled.
    if (showRandomTextOnActivation) return;
    if (textInLanguages.size() == static_cast<std::size_t>(kLanguageCount)) {
        if (platform::TextLabel* label = thisText.get()) {
            label->setText(textInLanguages[static_cast<std::size_t>(Common::GetLanguage())]);
        }
    } else {
        Common::DebugLogWarning("Label " + (node() ? node()->name() : std::string()) +
                                " was not translated completely!");
    }
}

void MultiLangText::onEnable() {
    if (!thisText && node()) thisText = node()->getBehaviour<platform::TextLabel>();
    if (!showRandomTextOnActivation) return;
    const int n = kLanguageCount;
    const int entries = static_cast<int>(textInLanguages.size());
    // One full set offers no choice; more than one is needed here.
    if (entries <= n) {
        Common::DebugLogWarning("Label " + node()->name() + " was not translated completely!");
        return;
    }
    const int v = platform::engine().random().Range(0, entries / n);
    // With two languages, language 1 and variant 2 give entry 1 + 2 x 2 = 5. The test below covers
    // an index past the end.
    const int index = static_cast<int>(Common::GetLanguage()) + n * v;
    if (platform::TextLabel* label = thisText.get(); label && index < entries) {
        label->setText(textInLanguages[static_cast<std::size_t>(index)]);
    }
}

void MultiLangText::RefreshLanguage() {
    // A copy: a label's refresh must not be disturbed by labels made or removed meanwhile.
    const std::vector<MultiLangText*> list = instances();
    for (MultiLangText* m : list) {
        if (m->node()) m->startStep();
    }
}
