// The hangar screen as the scene builder makes it, over a general save with five items: the
// columns, fitting and freeing by mouse drags, the double tap, drops outside every zone, the
// hull swap, recycling, the item panel's upgrade and what reaches the save.

#include "scenes/hangar/hangar_scene.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <glm/geometric.hpp>

#include "../../platform/engine_fixture.h"
#include "../../support/dialogues_watched.h"
#include "core/common_state.h"
#include "enemies/level_manager.h"
#include "hangar_seed.h"
#include "persistence/save_file.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/node.h"
#include "platform/screen.h"
#include "shuttle/hangar/edit_menu.h"
#include "shuttle/hangar/shuttle_menu.h"
#include "shuttle/hangar/socket_comparison.h"
#include "shuttle/items/item_parts_rules.h"

namespace {

using namespace Items;
using platform::Node;

// Drives the hangar with simulated pointer input and checks the outcome in the node tree, in
// Stuff's current build and inventory, and in the save read back from disk. SetUp points the data
// directory at a scratch folder before open() writes the seeded save and loads the scene. Gestures
// are built from press, moveTo and release, which run frames themselves, so a test can stop
// halfway and look at a drag in progress. Stuff, Common and LevelManager hold static state that
// outlives a test, so tests that redirect it put it back at their end.
class Hangar : public platform::testing::EngineTest {
  protected:
    // The process id keeps test processes running side by side from sharing a save folder.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("gc-hangar-scene-" + std::to_string(getpid()));
    std::vector<std::string> errors;
    int subscription = 0;

    void SetUp() override {
        std::filesystem::remove_all(dir);
        platform::files::setDataDirectory(dir);
        platform::Screen::width = 1280;
        platform::Screen::height = 720;
        platform::Log::setStderrEnabled(false);
        // The callback captures this fixture, so TearDown has to unsubscribe before the fixture is
        // destroyed.
        subscription = platform::Log::subscribe([this](const platform::LogEntry& e) {
            if (e.level == platform::LogLevel::Error) errors.push_back(e.message);
        });
        open(40);
    }
    void TearDown() override {
        platform::Log::unsubscribe(subscription);
        std::filesystem::remove_all(dir);
    }

    void open(int gunParts) {
        hangar_test::writeSeededSave(gunParts);
        scenes::registerHangarScene(engine);
        // Leaving the hangar loads one of these two names; a single node is enough, since the
        // tests look only at which scene is active.
        engine.registerScene("LevelSelect", [](platform::Scene& s) { s.createNode("Map"); });
        engine.registerScene("Main", [](platform::Scene& s) { s.createNode("Battle"); });
        engine.loadScene("Hangar");
        engine.frame(0);
        frames(2);
    }

    /// Frames as the runners play them: the input's edges last one frame.
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine.frame(kFrame);
            engine.input().beginFrame();
        }
    }

    ShuttleMenu& menu() { return *HangarLists::shuttleMenu.get(); }
    Node* at(const std::string& path) { return engine.activeScene().find(path); }
    // Gives null both for a missing path and for a node without a menu entry, so a test can assert
    // on it before reading the item.
    ShuttleMenuItem* entry(const std::string& path) {
        Node* n = at(path);
        return n ? n->getBehaviour<ShuttleMenuItem>() : nullptr;
    }
    static glm::vec2 centre(const Node* n) {
        const auto c = n->getBehaviour<platform::RectTransform>()->worldCorners();
        return (glm::vec2(c[0]) + glm::vec2(c[2])) * 0.5f;
    }
    Node* column(ItemTypes type) { return menu().Contents[static_cast<std::size_t>(type)]->node(); }

    // The pointer moves before the button goes down, so the press lands at p, and the frame lets
    // the scene see it before any movement follows.
    void press(glm::vec2 p) {
        engine.input().mouseMove(p);
        engine.input().mouseButton(0, true);
        frames(1);
    }
    // The last step has i equal to steps and so ends exactly on the target: from x 0 to 60 in six
    // steps the pointer stops at 10, 20 and so on up to 60. The cast matters, as integer division
    // would give 0 until the last step.
    void moveTo(glm::vec2 from, glm::vec2 to, int steps = 6) {
        for (int i = 1; i <= steps; ++i) {
            engine.input().mouseMove(from + (to - from) * (static_cast<float>(i) / steps));
            frames(1);
        }
    }
    void release() {
        engine.input().mouseButton(0, false);
        frames(1);
    }
    // The start is measured before the press because the entry moves once it is dragged. The 30
    // frames after the release give a dropped or returning entry time to settle.
    void drag(const Node* from, glm::vec2 to) {
        const glm::vec2 start = centre(from);
        press(start);
        moveTo(start, to);
        release();
        frames(30);
    }
    // No settling frames follow, so the caller alone decides how far apart two taps are.
    void tap(const Node* n) {
        press(centre(n));
        release();
    }
    ShuttleBuild& build() { return *Stuff::currentBuild; }
};

TEST_F(Hangar, ColumnsHoldTheInventorySortedWithTheHullInUseHidden) {
    std::vector<ShuttleMenuItem*> guns = menu().entries(ItemTypes::Guns);
    // Three includes the fitted pulse blaster: entries() also covers guns that sit on a socket and
    // not in the column.
    ASSERT_EQ(guns.size(), 3u);
    for (std::size_t i = 1; i < guns.size(); ++i) {
        const Item& a = *guns[i - 1]->thisItem;
        const Item& b = *guns[i]->thisItem;
        // Neighbours may tie on both rank and price; only a rising rank, or a rising price within
        // one rank, breaks the order.
        EXPECT_TRUE(a.Rank() > b.Rank() || (a.Rank() == b.Rank() && a.Price() >= b.Price()))
            << a.key << " before " << b.key;
    }
    EXPECT_FALSE(at("Canvas/Menu/HullsView/Hulls/scout_hull")->activeSelf());
    EXPECT_TRUE(at("Canvas/Menu/HullsView/Hulls/warden_hull")->activeSelf());
    // The saved fitting is on the hull: the pulse blaster sits on the only gun socket.
    EXPECT_NE(at("Canvas/Hull/GunSocket1/pulse_blaster"), nullptr);
    EXPECT_EQ(build().guns[0]->key, "pulse_blaster");
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(Hangar, AGunDroppedOnATakenSocketSendsTheOccupantBack) {
    drag(at("Canvas/Menu/GunsView/Guns/plasma_spitter"), centre(at("Canvas/Hull/GunSocket1")));
    ShuttleMenuItem* pulse = entry("Canvas/Menu/GunsView/Guns/pulse_blaster");
    ASSERT_NE(pulse, nullptr) << "the pulse blaster is back in its column";
    EXPECT_EQ(pulse->thisItem->Socket, 0);
    ASSERT_NE(build().guns[0], nullptr);
    EXPECT_EQ(build().guns[0]->key, "plasma_spitter");
    // Socket numbers start at 1, with 0 meaning not fitted, while the guns array starts at 0: the
    // gun on socket 1 is guns[0].
    EXPECT_EQ(build().guns[0]->Socket, 1);
    EXPECT_NE(at("Canvas/Hull/GunSocket1/plasma_spitter"), nullptr);
}

TEST_F(Hangar, ADoubleTapSendsAFittedGunBackAndASingleTapDoesNot) {
    Node* fitted = at("Canvas/Hull/GunSocket1/pulse_blaster");
    tap(fitted);
    // Ten frames stay within the double-tap time, so the next tap completes the pair; the 45
    // frames used further down do not.
    frames(10);
    EXPECT_EQ(build().guns[0]->key, "pulse_blaster") << "one tap leaves it fitted";
    tap(fitted);
    EXPECT_EQ(build().guns[0], nullptr);
    EXPECT_NE(at("Canvas/Menu/GunsView/Guns/pulse_blaster"), nullptr);
    // Two taps further apart than the double-tap time do nothing.
    frames(40);
    drag(at("Canvas/Menu/GunsView/Guns/pulse_blaster"), centre(at("Canvas/Hull/GunSocket1")));
    fitted = at("Canvas/Hull/GunSocket1/pulse_blaster");
    ASSERT_NE(fitted, nullptr);
    tap(fitted);
    frames(45);
    tap(fitted);
    EXPECT_NE(build().guns[0], nullptr);
}

TEST_F(Hangar, DragsOffASocketFreeItAtOnceAndADropOutOfReachFliesBack) {
    Node* fitted = at("Canvas/Hull/GunSocket1/pulse_blaster");
    const glm::vec2 start = centre(fitted);
    press(start);
    // The button is still held here, so the checks that follow show the socket is freed by the
    // drag itself and not by the drop.
    moveTo(start, start + glm::vec2(40, 40), 3);
    EXPECT_EQ(build().guns[0], nullptr) << "freed when the drag begins";
    EXPECT_EQ(fitted->getBehaviour<DragNDropper>()->thisMenuItem->thisItem->Socket, 0);
    // The path continues from the point where the last one ended, so the pointer makes no jump,
    // and it ends near a corner of the 1280 by 720 screen, clear of the drop zones.
    moveTo(start + glm::vec2(40, 40), {20, 700});
    release();
    frames(30);
    EXPECT_EQ(build().guns[0], nullptr);
    EXPECT_EQ(fitted->parent(), column(ItemTypes::Guns));
}

TEST_F(Hangar, TapsOfASecondFingerOnADraggedEntryAreIgnored) {
    Node* gun = at("Canvas/Menu/GunsView/Guns/twin_laser");
    const glm::vec2 start = centre(gun);
    press(start);
    moveTo(start, centre(at("Canvas/Hull/GunSocket1")));
    DragNDropper* handle = gun->getBehaviour<DragNDropper>();
    ASSERT_TRUE(handle->isDragging());
    // The mouse keeps holding the gun while touch 1 taps it twice, three frames apart. That is
    // quick enough for a double tap, which would send the gun home if the second pointer were
    // accepted.
    for (int i = 0; i < 2; ++i) {
        engine.input().touchBegin(1, centre(gun));
        frames(1);
        engine.input().touchEnd(1, centre(gun));
        frames(2);
    }
    EXPECT_TRUE(handle->isDragging());
    // A dragged entry hangs directly under the menu, outside its column, so its parent tells
    // whether something has taken it from the first pointer.
    EXPECT_EQ(gun->parent(), at("Canvas/Menu")) << "still carried by the first pointer";
    release();
    frames(5);
    EXPECT_EQ(build().guns[0]->key, "twin_laser");
}

TEST_F(Hangar, AHullSwapKeepsTheGunsItHasSocketsForAndReturnsTheRest) {
    drag(at("Canvas/Menu/HullsView/Hulls/warden_hull"), centre(at("Canvas/Hull")));
    EXPECT_EQ(build().hull->key, "warden_hull");
    EXPECT_FALSE(at("Canvas/Menu/HullsView/Hulls/warden_hull")->activeSelf());
    EXPECT_TRUE(at("Canvas/Menu/HullsView/Hulls/scout_hull")->activeSelf());
    // The warden hull has two gun sockets and the scout hull one, so this swap loses nothing and
    // the swap back has to give up guns[1].
    ASSERT_EQ(Stuff::WeaponSockets.size(), 2u);
    EXPECT_EQ(build().guns[0]->key, "pulse_blaster");
    drag(at("Canvas/Menu/GunsView/Guns/twin_laser"), centre(at("Canvas/Hull/GunSocket2")));
    ASSERT_NE(build().guns[1], nullptr);

    drag(at("Canvas/Menu/HullsView/Hulls/scout_hull"), centre(at("Canvas/Hull")));
    EXPECT_EQ(build().hull->key, "scout_hull");
    ASSERT_EQ(Stuff::WeaponSockets.size(), 1u);
    EXPECT_EQ(build().guns[1], nullptr);
    ShuttleMenuItem* twin = entry("Canvas/Menu/GunsView/Guns/twin_laser");
    ASSERT_NE(twin, nullptr) << "the gun of the lost socket is back in its column";
    EXPECT_EQ(twin->thisItem->Socket, 0);
    // The kept gun moved with its marker to the scout hull's socket.
    Node* pulse = at("Canvas/Hull/GunSocket1/pulse_blaster");
    ASSERT_NE(pulse, nullptr);
    EXPECT_NEAR(glm::distance(centre(pulse), centre(at("Canvas/Hull/GunSocket1"))), 0, 1);
}

TEST_F(Hangar, ASecondItemInTheRecycleZoneSellsTheFirst) {
    const glm::vec2 zone = centre(at("Canvas/RecycleZone"));
    drag(at("Canvas/Menu/GunsView/Guns/twin_laser"), zone);
    // The first item only waits in recycledItem; it is sold when a second one arrives or when the
    // button is pressed.
    ASSERT_EQ(ShuttleMenu::recycledItem->thisItem->key, "twin_laser");
    EXPECT_EQ(Stuff::inventory.size(), 5u) << "nothing sold before it is confirmed";
    const int twinPrice = ShuttleMenu::recycledItem->thisItem->price;

    drag(at("Canvas/Menu/HullsView/Hulls/warden_hull"), zone);
    EXPECT_EQ(Stuff::inventory.size(), 4u);
    // The 40 is what open() seeded, so a price of 25 would leave 65. This sale pays the stored
    // price field, whereas the hull below pays the result of Price().
    EXPECT_EQ(Stuff::GetItemParts()._gunParts, 40 + twinPrice) << "its base price in gun parts";
    EXPECT_EQ(ShuttleMenu::recycledItem->thisItem->key, "warden_hull");

    // Read before the tap, while the hull is still the waiting item. The seeded save has no hull
    // parts, so the total after the sale must equal this price alone.
    const int hullPrice = ShuttleMenu::recycledItem->thisItem->Price();
    tap(at("Canvas/RecycleButtons/RecycleButton"));
    frames(2);
    EXPECT_EQ(Stuff::GetItemParts()._hullParts, hullPrice) << "a hull sells for its computed price";
    EXPECT_EQ(at("Canvas/Menu/HullsView/Hulls/warden_hull"), nullptr);
}

TEST_F(Hangar, TheUpgradeSpendsExactlyItsPriceAndRefreshesTheLabels) {
    drag(at("Canvas/Menu/GunsView/Guns/plasma_spitter"), centre(at("Canvas/EditZone")));
    EditMenu& panel = *menu().ItemEditMenu.get();
    ASSERT_TRUE(panel.shown());
    Item& plasma = *panel.currentItem();
    const int price = plasma.GetGradePrice();
    ASSERT_LE(price, 40);
    // The purse is set to exactly one upgrade, so a correct purchase leaves 0 and the next level
    // is out of reach.
    Stuff::SetItemParts(ItemParts{price, 0, 0, true});
    // The parts were changed behind the panel's back, so it has to be refreshed before its button
    // is tapped.
    panel.UpdateMenu();
    const std::string before = panel.currentMenuItem.get()->Price();
    tap(at("Canvas/ItemPanel/UpgradeButton"));
    EXPECT_EQ(plasma.level, 2);
    EXPECT_EQ(Stuff::GetItemParts()._gunParts, 0);
    EXPECT_NE(panel.currentMenuItem.get()->Price(), before);
    EXPECT_EQ(panel.itemLevelText->text(), "2");
    EXPECT_FALSE(panel.gradeButton->interactable()) << "nothing left for the next level";
    // Calling the upgrade directly passes by the disabled button and shows that the method itself
    // refuses when the parts do not suffice.
    panel.UpgradeCurrent();
    EXPECT_EQ(plasma.level, 2);
}

TEST_F(Hangar, AHullDroppedOnItsZoneWhileThePanelIsOpenGoesBack) {
    drag(at("Canvas/Menu/GunsView/Guns/twin_laser"), centre(at("Canvas/EditZone")));
    ASSERT_TRUE(menu().ItemEditMenu->shown());
    drag(at("Canvas/Menu/HullsView/Hulls/warden_hull"), centre(at("Canvas/Hull")));
    EXPECT_EQ(build().hull->key, "scout_hull");
    EXPECT_EQ(at("Canvas/Menu/HullsView/Hulls/warden_hull")->parent(), column(ItemTypes::Hulls));
}

TEST_F(Hangar, DraggingTowardATakenSocketComparesWithTheFittedGun) {
    auto* comparison =
        engine.activeScene().find("SocketComparison")->getBehaviour<SocketComparison>();
    Node* gun = at("Canvas/Menu/GunsView/Guns/plasma_spitter");
    const glm::vec2 start = centre(gun);
    press(start);
    // Stopping 120 units beside the socket with the button held keeps this a drag in progress: the
    // pulse blaster stays fitted, and both names can be compared.
    moveTo(start, centre(at("Canvas/Hull/GunSocket1")) + glm::vec2(120, 0));
    frames(30);
    const std::string fitted = build().guns[0]->GetName();
    const std::string dragged = gun->getBehaviour<ShuttleMenuItem>()->thisItem->GetName();
    EXPECT_NE(comparison->shownText().find(fitted), std::string::npos) << comparison->shownText();
    EXPECT_NE(comparison->shownText().find(dragged), std::string::npos);
    release();
    frames(2);
    EXPECT_TRUE(comparison->shownText().empty());
}

TEST_F(Hangar, WithDoubleTapsOffAHullSwapStillSendsTheGunsOfLostSocketsHome) {
    drag(at("Canvas/Menu/HullsView/Hulls/warden_hull"), centre(at("Canvas/Hull")));
    drag(at("Canvas/Menu/GunsView/Guns/twin_laser"), centre(at("Canvas/Hull/GunSocket2")));
    // This runs after the twin laser is fitted, and entries() includes fitted guns, so its flag is
    // cleared too. The return from the lost socket therefore cannot depend on the double-tap
    // setting.
    for (ItemTypes type : {ItemTypes::Guns, ItemTypes::Hulls}) {
        for (ShuttleMenuItem* e : menu().entries(type))
            e->dragItem->def.CanReturnByDoubleClick = false;
    }
    drag(at("Canvas/Menu/HullsView/Hulls/scout_hull"), centre(at("Canvas/Hull")));
    ShuttleMenuItem* twin = entry("Canvas/Menu/GunsView/Guns/twin_laser");
    ASSERT_NE(twin, nullptr) << "the gun of the lost socket is back in its column";
    EXPECT_EQ(twin->thisItem->Socket, 0);
    EXPECT_EQ(build().guns[1], nullptr);
}

TEST_F(Hangar, WhatChangesWhileTheTransitionClosesIsSavedToo) {
    tap(at("Canvas/LeaveButton"));
    // The drag takes 38 frames: one to press, six to move, one to release and 30 to settle. The
    // change to the map comes about 66 frames after the tap, so the swap lands while the hangar is
    // still open.
    drag(at("Canvas/Menu/HullsView/Hulls/warden_hull"), centre(at("Canvas/Hull")));
    ASSERT_EQ(engine.activeScene().name(), "Hangar");
    frames(90);
    ASSERT_EQ(engine.activeScene().name(), "LevelSelect");
    GeneralSaver::GeneralData reread = *SaveFile::read<GeneralSaver::GeneralData>("general.save");
    // LoadBuild works from generalData, so pointing it at the reread copy makes the check depend
    // on the file and not on the build in memory. The copy is local, so the pointer is cleared
    // before the test ends.
    Stuff::generalData = &reread;
    Stuff::LoadBuild();
    EXPECT_EQ(Stuff::currentBuild->hull->key, "warden_hull");
    Stuff::generalData = nullptr;
}

TEST_F(Hangar, LeavingSavesTheFittingForTheNextStart) {
    drag(at("Canvas/Menu/HullsView/Hulls/warden_hull"), centre(at("Canvas/Hull")));
    drag(at("Canvas/Menu/GunsView/Guns/twin_laser"), centre(at("Canvas/Hull/GunSocket2")));
    // Called directly, without the leave button, so the save is tested apart from the transition.
    menu().ApplyEverything();
    const auto saved = SaveFile::read<GeneralSaver::GeneralData>("general.save");
    ASSERT_TRUE(saved && saved->saveInventory);
    GeneralSaver::GeneralData reread = *saved;
    Stuff::generalData = &reread;
    Stuff::LoadBuild();
    EXPECT_EQ(Stuff::currentBuild->hull->key, "warden_hull");
    ASSERT_NE(Stuff::currentBuild->guns[1], nullptr);
    EXPECT_EQ(Stuff::currentBuild->guns[1]->key, "twin_laser");
    EXPECT_EQ(Stuff::currentBuild->guns[0]->key, "pulse_blaster");
    Stuff::generalData = nullptr;
}

TEST_F(Hangar, LeavingOpensTheMapInCampaignPlayAndTheNextBattleInEndlessPlay) {
    struct Case {
        bool endless;
        const char* scene;
        float seconds;
    };
    for (const Case c : {Case{false, "LevelSelect", 1.1f}, Case{true, "Main", 2.25f}}) {
        Common::endlessMode = c.endless;
        // Cleared for each case, so the endless flag checked below is the one that leaving has
        // just set.
        LevelManager::chosenLevel = {};
        // The first case ends on the map, so the second has to open the hangar again.
        if (engine.activeScene().name() != "Hangar") {
            engine.loadScene("Hangar");
            engine.frame(0);
        }
        tap(at("Canvas/LeaveButton"));
        // The checks fall about six frames on either side of the expected change: 1.1 seconds is
        // 66 frames, looked at after 60 and again after 72; 2.25 seconds is 135, looked at after
        // 129 and 141.
        frames(static_cast<int>(c.seconds * 60) - 6);
        EXPECT_EQ(engine.activeScene().name(), "Hangar") << "not before the transition";
        frames(12);
        EXPECT_EQ(engine.activeScene().name(), c.scene);
        EXPECT_EQ(LevelManager::chosenLevel.endless, c.endless);
    }
    // The flag is static and would otherwise carry endless play into the tests that follow.
    Common::endlessMode = false;
}

}  // namespace
