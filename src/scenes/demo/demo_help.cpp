/*
 * Fills two help boxes from the same page and damage values, one in Russian and one in English,
 * whatever language is current. The shared language setting is switched before each box is filled
 * and put back at the end, so the order of the calls matters.
 */
#include <memory>

#include "core/common_state.h"
#include "help/help_panel.h"
#include "help/simple_help_box.h"
#include "platform/clone.h"
#include "platform/ui/animator.h"
#include "platform/ui/layout.h"
#include "platform/ui/ui_builder.h"
#include "scenes/demo/demo_parts.h"

namespace scenes::demo {
namespace {

using namespace platform;
using platform::ui::createButton;
using platform::ui::createImage;
using platform::ui::createLabel;
using platform::ui::createRect;

SimpleHelp::SimpleHelpBox* helpBox(Node* canvas, const std::string& name, glm::vec2 centre) {
    return SimpleHelp::createHelpPanel(canvas, name, centre, {305, 362});
}

}  // namespace

void buildHelp(Node* canvas) {
    const std::string page = SimpleHelp::LoadHelpText("demo_weapon");
    // Both boxes receive a pointer to this local vector, which is valid only while buildHelp runs.
    const std::vector<float> damage{12, 0, 3.5f, 0, 7.25f};
    // The English box follows the current language; the Russian one gets its section
    // picked out beforehand.
    SimpleHelp::SimpleHelpBox* ru = helpBox(canvas, "HelpRu", {810, 188});
    SimpleHelp::SimpleHelpBox* en = helpBox(canvas, "HelpEn", {1120, 188});
    // Remembered because the two assignments below overwrite the setting for the whole game, not
    // just for these boxes.
    const Language before = Common::GetLanguage();
    Common::_language = Language::Rus;
    ru->startStep();
    ru->CreateHelpBox(ru->applyLanguage(page, Language::Rus), &damage, 2, 0, true, false);
    Common::_language = Language::Eng;
    en->startStep();
    en->CreateHelpBox(page, &damage, 2, 0, true, true);
    // One page deeper, so the back control shows.
    en->GoDeeper(en->keywords[0]);
    en->ReturnToPrevious();
    Common::_language = before;
}

}  // namespace scenes::demo
