/*
 * Builds the start menu in code and registers the builder with the engine under the name "Menu".
 * The build loads the menu's content, sets up sound and music, then lays out the canvas: backdrop,
 * main buttons, about and settings panels, language choice and intro. MenuParts carries the pieces
 * from step to step, so the order matters: the transition and MenuButtons must exist before the
 * buttons that use them, and the settings behaviour before its pages. After the build the widgets
 * work through listeners that call MenuButtons, SettingsMenu and MenuTabs.
 */
#include "scenes/menu/menu_scene.h"

#include <memory>
#include <string>
#include <vector>

#include "core/common_log.h"
#include "core/common_state.h"
#include "core/multi_scene_object.h"
#include "help/multi_lang.h"
#include "platform/engine.h"
#include "platform/node.h"
#include "platform/render/sprite.h"
#include "platform/ui/ui_builder.h"
#include "presentation/menu/menu_buttons.h"
#include "presentation/menu/menu_content.h"
#include "presentation/menu/menu_intro.h"
#include "presentation/menu/menu_tabs.h"
#include "presentation/menu/menu_text_keys.h"
#include "presentation/menu/music_player.h"
#include "presentation/menu/music_tracks.h"
#include "presentation/menu/settings_menu.h"
#include "scenes/grades/grade_menu.h"
#include "scenes/grades/grades_text_keys.h"
#include "scenes/menu/menu_widgets.h"
#include "scenes/menu/second_press.h"
#include "telemetry/bug_logger.h"

namespace scenes {
namespace menu {
namespace {

using platform::Node;
namespace text = menu_text;

// Scratch data for one run of build, gone when it returns. Listeners therefore capture the
// behaviours it points to, never the struct itself. The pointers are null until the step that
// fills them, so a helper may use only what earlier steps have set.
struct MenuParts {
    menu_content::MenuDef def;
    Node* canvas = nullptr;
    MenuButtons* buttons = nullptr;
    SettingsMenu* settings = nullptr;
    CircleSceneTransition* transition = nullptr;
    // Indexed by language number, 0 for Russian and 1 for English. The settings page, the first
    // language choice and SettingsMenu share this order.
    std::vector<std::shared_ptr<const platform::Sprite>> flags;
};

// Uses the same node name and behaviours as the battle scene's source, so code that looks for
// Common::SFXSourceName finds it in either scene.
void buildSoundSource(platform::Scene& scene) {
    Node* sfx = scene.createNode(Common::SFXSourceName);
    sfx->addBehaviour<platform::AudioSource>();
    sfx->addBehaviour<MultiSceneObject>();
}

// Each visit to the menu makes a new node and player, even if one is already playing; the check on
// MusicPlayer::current decides whether the new one gets its tunes.
void buildMusic(platform::Scene& scene, const menu_content::MusicDef& def) {
    Node* node = scene.createNode("Music");
    auto* source = node->addBehaviour<platform::AudioSource>();
    source->mixerGroup = Common::MusicVolumeName;
    auto* player = node->addBehaviour<MusicPlayer>();
    player->fadeDuration = def.fadeDuration;
    player->startDelay = def.startDelay;
    player->startEndTimes = def.startEndTimes;
    // A player already playing from an earlier visit keeps going; this one then goes at once,
    // so its tracks are only made when it is the first.
    if (MusicPlayer::current.get()) return;
    player->tunes = music::tracks(def.tracks);
    // Like the tracks, this is skipped when an earlier player goes on, so the content's volume
    // does not override the one in use.
    player->SetGlobalVolume(def.volume);
}

// Lays the six main buttons in a column 80 apart, from y = 110 down to -290. The endless row also
// has the run's info to its right and the delete button to its left.
void buildMainButtons(MenuParts& p, Node* menuRoot) {
    // The listeners below capture b by reference, which refers to the MenuButtons behaviour itself
    // and not to p, so they stay valid after build returns.
    MenuButtons& b = *p.buttons;
    languageLabel(menuRoot, "Title", text::kTitle, {0, 250}, {900, 90}, 64)->color = {0.75f, 0.88f,
                                                                                      1, 1};
    platform::Button* campaign =
        languageButton(menuRoot, "Campaign", text::kCampaign, {0, 110}, {340, 60});
    // Campaign, Endless and Grades get the closing circle because they lead out to another scene;
    // Settings and About open a panel over this one and do without it. The transition must already
    // be in p.
    closeCircleOnPress(campaign, p.transition);
    campaign->onClick.AddListener([&b] { b.GoToScene("LevelSelect"); });

    platform::Button* endless =
        languageButton(menuRoot, "Endless", text::kEndless, {0, 30}, {340, 60});
    closeCircleOnPress(endless, p.transition);
    endless->onClick.AddListener([&b] { b.LoadShipAndLevel(); });
    // Left empty here, since the text depends on the stored run; MenuButtons holds the label and
    // fills it in. It ignores raycasts so that it cannot take a tap.
    platform::TextLabel* info =
        platform::ui::createLabel(menuRoot, "EndlessInfo", "", {290, 30}, {200, 40}, 22);
    info->color = {1, 0.85f, 0.4f, 1};
    info->raycastTarget = false;
    b.endlessSessionInfo = info;
    platform::Button* forget =
        languageButton(menuRoot, "DeleteEndless", text::kEndlessDelete, {-310, 30}, {220, 44});
    // A stored run is not thrown away by one stray tap.
    confirmOnSecondPress(forget, text::kEndlessDeleteAsk, [&b] { b.DeleteEndless(); });
    // Despite the field's name, this is the whole button's node and not just its caption, so
    // switching it off removes the button too.
    b.deleteEndlessText = forget->node();

    platform::Button* grades =
        languageButton(menuRoot, "Grades", scenes::grades::text::kOpen, {0, -50}, {340, 60});
    closeCircleOnPress(grades, p.transition);
    // returnScene is a static of GradeMenu, so it outlives this scene. It is set before the jump,
    // so that the grades scene finds it in place.
    grades->onClick.AddListener([&b] {
        GradeMenu::returnScene = "Menu";
        b.GoToScene("Grades");
    });

    platform::Button* settings =
        languageButton(menuRoot, "Settings", text::kSettings, {0, -130}, {340, 60});
    // The panel is looked up at the press and not captured, because buildSettings runs after this
    // function and b.settingsMenu is still empty now. If there is no panel, the press does
    // nothing.
    settings->onClick.AddListener([&b] {
        if (SettingsMenu* panel = b.settingsMenu.get()) {
            panel->node()->setActive(true);
            // The stored settings are read again each time the panel opens.
            panel->Init(true);
        }
    });
    languageButton(menuRoot, "About", text::kAbout, {0, -210}, {340, 60})
        ->onClick.AddListener([&b] { b.ToggleAbout(); });
    languageButton(menuRoot, "Quit", text::kExit, {0, -290}, {340, 60})->onClick.AddListener([&b] {
        b.CloseApp();
    });
}

// Opening and closing go through the same ToggleAbout, so the panel has to start inactive for the
// first press to show it. The caller stores the returned node in MenuButtons::About.
Node* buildAbout(MenuParts& p) {
    Node* about = modalPanel(p.canvas, "AboutPanel", {0, 0}, {760, 420});
    languageLabel(about, "Title", text::kAbout, {0, 160}, {600, 50}, 34);
    platform::TextLabel* body =
        languageLabel(about, "Body", text::kAboutText, {0, 20}, {660, 200}, 22);
    // Text hangs from the top of its box, so a longer translation grows downwards. The box spans y
    // = 120 to -80, and the Close button begins at -135.
    body->alignment = platform::TextAnchor::UpperCenter;
    MenuButtons& b = *p.buttons;
    languageButton(about, "Close", text::kClose, {0, -160}, {220, 50})->onClick.AddListener([&b] {
        b.ToggleAbout();
    });
    about->setActive(false);
    return about;
}

void buildSoundPage(MenuParts& p, Node* page) {
    SettingsMenu& s = *p.settings;
    // The row order must match the three assignments after the loop: row 0 is the global volume, 1
    // the music, 2 the effects.
    const std::pair<const texts::TextKey*, const char*> rows[] = {
        {&text::kGlobalVolume, "GlobalVolume"},
        {&text::kMusicVolume, "MusicVolume"},
        {&text::kEffectsVolume, "EffectsVolume"}};
    platform::Slider* sliders[3] = {};
    float y = 70;
    // The rows land at y = 70, 0 and -70.
    for (std::size_t i = 0; i < 3; ++i, y -= 70) {
        languageLabel(page, std::string(rows[i].second) + "Caption", *rows[i].first, {-170, y},
                      {240, 36}, 22)
            ->alignment = platform::TextAnchor::MiddleLeft;
        sliders[i] = volumeSlider(page, rows[i].second, {110, y}, 280);
        // The new value is ignored: one handler serves the three sliders and works from the fields
        // set below. They are still empty during the loop, so no slider should change its value
        // before it ends.
        sliders[i]->onValueChanged.AddListener([&s](float) { s.OnVolumeChanged(); });
    }
    s.globalVolume = sliders[0];
    s.musicVolume = sliders[1];
    s.SFXVolume = sliders[2];
}

void buildLanguagePage(MenuParts& p, Node* page) {
    SettingsMenu& s = *p.settings;
    // The position in both arrays is the language number passed to SetLanguage and the index into
    // p.flags, so the three must keep the same order.
    const texts::TextKey* names[] = {&text::kLanguageRu, &text::kLanguageEn};
    const char* nodes[] = {"Russian", "English"};
    for (int lang = 0; lang < 2; ++lang) {
        const float x = lang == 0 ? -130.0f : 130.0f;
        platform::Button* button =
            languageButton(page, nodes[lang], *names[lang], {x, -90}, {200, 50});
        MenuButtons& b = *p.buttons;
        // The endless run's line is plain text written by MenuButtons, not a language label, so it
        // is written again once the new language is set.
        button->onClick.AddListener([&s, &b, lang] {
            s.SetLanguage(lang);
            b.ShowEndlessRun();
        });
        platform::Image* flag = platform::ui::createImage(page, std::string(nodes[lang]) + "Flag",
                                                          {x, -10}, {96, 64}, {1, 1, 1, 1});
        flag->sprite = p.flags[static_cast<std::size_t>(lang)];
        flag->raycastTarget = false;
    }
    // The language in use, clear of the tabs above, with a caption that says what it is.
    languageLabel(page, "CurrentCaption", text::kCurrentLanguage, {-178, 75}, {260, 40}, 22)
        ->alignment = platform::TextAnchor::MiddleRight;
    // No sprite is given here; the settings menu holds this image together with the list of flags
    // and picks the one to show. The caption's right edge is at -48 and the flag's left edge at
    // -36, so they stand 12 apart.
    platform::Image* current =
        platform::ui::createImage(page, "CurrentFlag", {0, 75}, {72, 48}, {1, 1, 1, 1});
    current->raycastTarget = false;
    s.flagImage = current;
}

void buildStatisticsPage(MenuParts& p, Node* page) {
    SettingsMenu& s = *p.settings;
    platform::TextLabel* about =
        languageLabel(page, "About", text::kStatisticsAbout, {0, 55}, {620, 130}, 20);
    about->alignment = platform::TextAnchor::UpperCenter;
    platform::Button* toggle =
        languageButton(page, "Switch", text::kStatisticsOn, {0, -70}, {320, 54});
    // The button's caption is a child node named "Text". The switch needs its MultiLangText, not
    // the plain label, so that the wording still follows the language after a toggle. Without such
    // a child the field stays empty.
    if (Node* caption = toggle->node()->find("Text")) {
        s.statisticsSwitchText = caption->getBehaviour<MultiLangText>();
    }
    // Both wordings are handed over in all their languages, so a toggle can swap the caption
    // without going back to the text table.
    s.statisticsOnTexts = texts::Get(text::kStatisticsOn).textInLangs;
    s.statisticsOffTexts = texts::Get(text::kStatisticsOff).textInLangs;
    toggle->onClick.AddListener([&s] { s.ToggleStatisticsReports(); });
}

void buildSettings(MenuParts& p) {
    Node* root = modalPanel(p.canvas, "SettingsPanel", {0, -10}, {760, 520});
    auto* s = root->addBehaviour<SettingsMenu>();
    // Has to be set before the page builders run, as each of them dereferences p.settings at once.
    p.settings = s;
    s->defaultSettings = p.def.defaultSettings;
    s->languageFlags = p.flags;
    languageLabel(root, "Title", text::kSettingsTitle, {0, 215}, {500, 50}, 34);

    Node* tabs = platform::ui::createRect(root, "Tabs", {0, 155}, {600, 50})->node();
    Node* pages = platform::ui::createRect(root, "Pages", {0, -10}, {700, 280})->node();
    // The three pages share one rectangle and lie on top of each other; MenuTabs is what keeps a
    // single one in view.
    Node* sound = platform::ui::createRect(pages, "Sound", {0, 0}, {700, 280})->node();
    Node* language = platform::ui::createRect(pages, "Language", {0, 0}, {700, 280})->node();
    Node* statistics = platform::ui::createRect(pages, "Statistics", {0, 0}, {700, 280})->node();
    buildSoundPage(p, sound);
    buildLanguagePage(p, language);
    buildStatisticsPage(p, statistics);
    auto* menuTabs = root->addBehaviour<MenuTabs>();
    menuTabs->ActiveColor = {0.55f, 0.8f, 1, 1};
    menuTabs->UnActiveColor = {0.55f, 0.6f, 0.7f, 1};
    // Contents, tab buttons and the number given to OpenTab go by the same index, so a new tab
    // needs its page here, its entry in tabNames and a higher loop limit.
    menuTabs->tabContents = {sound, language, statistics};
    const std::pair<const texts::TextKey*, const char*> tabNames[] = {
        {&text::kTabSound, "Sound"},
        {&text::kTabLanguage, "Language"},
        {&text::kTabStatistics, "Statistics"}};
    // Tabs stand at x = -190, 0 and 190; each is 180 wide, which leaves 10 between neighbours.
    for (int i = 0; i < 3; ++i) {
        platform::Button* tab = languageButton(tabs, tabNames[i].second, *tabNames[i].first,
                                               {190.0f * static_cast<float>(i - 1), 0}, {180, 46});
        menuTabs->tabButtons.push_back(tab->node()->getBehaviour<platform::Image>());
        // A Ref is captured instead of a raw pointer, and tested at the press, so a tab does
        // nothing if the MenuTabs behaviour is gone.
        platform::Ref<MenuTabs> ref = menuTabs;
        tab->onClick.AddListener([ref, i] {
            if (MenuTabs* t = ref.get()) t->OpenTab(i);
        });
    }
    // Save and Cancel both close the panel, after storing or dropping the changes. Reset leaves it
    // open, so the defaults can still be looked over and then saved or cancelled.
    languageButton(root, "Save", text::kSave, {-240, -215}, {200, 50})
        ->onClick.AddListener([s, root] {
            s->SaveCurrentSettings();
            root->setActive(false);
        });
    languageButton(root, "Cancel", text::kCancel, {0, -215}, {200, 50})
        ->onClick.AddListener([s, root] {
            s->CancelSettings();
            root->setActive(false);
        });
    languageButton(root, "Reset", text::kReset, {240, -215}, {200, 50})->onClick.AddListener([s] {
        s->ReturnToDefaults();
    });
    root->setActive(false);
}

// Has no close button: picking a language is the one way on from here. It calls
// MenuButtons::SelectLanguage, not the settings menu's SetLanguage, and stays hidden until
// MenuButtons brings it up.
Node* buildLanguageChoice(MenuParts& p) {
    Node* root = modalPanel(p.canvas, "LanguageSelect", {0, 0}, {640, 340});
    languageLabel(root, "Title", text::kChooseLanguage, {0, 110}, {560, 50}, 32);
    MenuButtons& b = *p.buttons;
    const texts::TextKey* names[] = {&text::kLanguageRu, &text::kLanguageEn};
    const char* nodes[] = {"Russian", "English"};
    for (int lang = 0; lang < 2; ++lang) {
        const float x = lang == 0 ? -140.0f : 140.0f;
        platform::Image* flag = platform::ui::createImage(root, std::string(nodes[lang]) + "Flag",
                                                          {x, 10}, {120, 80}, {1, 1, 1, 1});
        // Uses the same numbering as the settings page, so the flag, the button under it and the
        // number passed on press agree.
        flag->sprite = p.flags[static_cast<std::size_t>(lang)];
        flag->raycastTarget = false;
        languageButton(root, nodes[lang], *names[lang], {x, -90}, {220, 54})
            ->onClick.AddListener([&b, lang] { b.SelectLanguage(lang); });
    }
    root->setActive(false);
    return root;
}

// Above the menu and its panels; the menu removes it on later visits of the same run.
void buildIntro(MenuParts& p) {
    // Stacking on the canvas follows creation order, so this must stay the last thing build adds
    // there.
    Node* intro = platform::ui::createStretched(p.canvas, "Intro")->node();
    auto* cover = intro->addBehaviour<platform::Image>();
    cover->color = {0.01f, 0.02f, 0.04f, 1};
    // The cover is opaque to the eye but not to taps, which pass through to what lies beneath.
    cover->raycastTarget = false;
    auto* lift = intro->addBehaviour<MenuIntro>();
    lift->cover = cover;
    lift->menu = p.buttons;
    p.buttons->intro = intro;
}

// Run by the engine for the scene registered as "Menu". Content errors are logged and do not stop
// the build, which goes on with whatever load returned.
void build(platform::Scene& scene) {
    scene.createNode("BugLogger")->addBehaviour<BugLogger>();
    MenuParts p;
    std::vector<std::string> errors;
    p.def = menu_content::load(platform::contentDirectory(), errors);
    for (const std::string& e : errors) Common::DebugLogError(e);
    p.flags = {platform::SpriteLibrary::instance().get("flag_ru"),
               platform::SpriteLibrary::instance().get("flag_en")};
    buildSoundSource(scene);
    buildMusic(scene, p.def.music);
    platform::Canvas* canvas = platform::ui::createCanvas(scene, "Canvas");
    // The menu needs the whole reference screen: on wider or taller shapes the canvas grows.
    canvas->expand = true;
    p.canvas = canvas->node();
    // Made before the menu and the panels, so that it lies behind them.
    buildBackdrop(p.canvas);
    p.transition = buildTransition(scene);

    // The menu's behaviour sits first on the canvas: it awakes before the panels it uses.
    Node* menuRoot = platform::ui::createStretched(p.canvas, "Menu")->node();
    p.buttons = menuRoot->addBehaviour<MenuButtons>();
    p.buttons->SceneTransitionTimeOffset = p.def.sceneTransitionSeconds;
    p.buttons->audioMixer = Common::audioMixer;
    p.buttons->levelInLanguages = texts::Get(text::kLevelWord).textInLangs;
    p.buttons->menu = menuRoot;
    buildMainButtons(p, menuRoot);
    p.buttons->About = buildAbout(p);
    // Looked up by node name, so these strings must match the names given in buildMainButtons; a
    // renamed button would no longer be found here.
    p.buttons->guiToHide = {menuRoot->find("Campaign"),   menuRoot->find("Endless"),
                            menuRoot->find("Grades"),     menuRoot->find("Settings"),
                            menuRoot->find("About"),      menuRoot->find("Quit"),
                            menuRoot->find("EndlessInfo")};
    buildSettings(p);
    // From here on the Settings button works, since its listener reads this field at the press.
    p.buttons->settingsMenu = p.settings;
    p.buttons->languageSelectMenu = buildLanguageChoice(p);
    buildIntro(p);
}

}  // namespace
}  // namespace menu

// Only stores the builder; nothing of the menu is created here. The name must stay the same as the
// one the Grades button puts in GradeMenu::returnScene, or the way back would not lead here.
void registerMenuScene(platform::Engine& engine) {
    engine.registerScene("Menu", menu::build);
}

}  // namespace scenes
