// Items in the running battle scene: the level's enemies carry their loot tables, the shuttle
// flies its default build, and the practice target's item drop joins the inventory with a
// notice that compares it with the fitted gun.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "../../platform/engine_fixture.h"
#include "../../support/dialogues_watched.h"
#include "combat/entity.h"
#include "combat/entity_registry.h"
#include "combat/shuttle_ref.h"
#include "combat/turrets/gun.h"
#include "core/common_state.h"
#include "help/simple_help_box.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/node.h"
#include "platform/screen.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"
#include "scenes/main/main_scene.h"
#include "shuttle/items/stuff.h"
#include "shuttle/my_ship.h"

namespace {

using namespace platform;

// Runs the game's registered scenes with their own items in place of the small templates. Each
// test starts in ShuttleRange; the enemy test then moves on to Main.
class ItemScene : public platform::testing::EngineTest {
  protected:
    std::vector<std::string> errors;
    int subscription = 0;
    // The process id keeps test runs that go on at the same time out of each other's data.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("gc-items-" + std::to_string(getpid()));

    void SetUp() override {
        // Comes first, so that later steps which read or write game data use this run's own
        // folder.
        files::setDataDirectory(dir);
        test_support::markDialoguesWatched();
        Screen::width = 1280;
        Screen::height = 720;
        Log::setStderrEnabled(false);
        subscription = Log::subscribe([this](const LogEntry& e) {
            if (e.level == LogLevel::Error) errors.push_back(e.message);
        });
        // Stuff is static, so it is cleared before the scene loads; otherwise items of an earlier
        // test could still be in the inventory or the build.
        Items::Stuff::Reset();
        scenes::registerMainScene(engine);
        engine.loadScene("ShuttleRange");
        engine.frame(0);
    }
    void TearDown() override {
        Log::unsubscribe(subscription);
        Log::setStderrEnabled(true);
        Items::Stuff::Reset();
        std::error_code ec;
        // With the error code argument a folder that cannot be removed does not throw out of
        // TearDown.
        std::filesystem::remove_all(dir, ec);
    }
};

TEST_F(ItemScene, TheFirstLevelsEnemiesCarryTheirKindsLootTables) {
    engine.loadScene("Main");
    engine.frame(0);
    frames(10);
    std::vector<Entity*> enemies;
    engine.activeScene().root()->getBehavioursInChildren<Entity>(enemies, true);
    int withLoot = 0;
    for (const Entity* e : enemies) {
        if (e->Player || !e->actuallyGenerated) continue;
        EXPECT_FALSE(e->loot.empty()) << e->node()->name();
        ++withLoot;
    }
    // Without this count the loop would also pass in a scene where no enemy was found.
    EXPECT_GT(withLoot, 0);
}

TEST_F(ItemScene, TheShuttleFliesTheDefaultBuild) {
    frames(5);
    auto* ship = dynamic_cast<MyShip*>(Common::myShip.get());
    ASSERT_NE(ship, nullptr);
    const auto& build = Items::Stuff::currentBuild;
    ASSERT_TRUE(build && build->hull && build->guns[0]);
    EXPECT_EQ(ship->MaxHealth, build->hull->maxHP);
    EXPECT_EQ(ship->def.maxSpeed, build->hull->maxSpeed);
    EXPECT_EQ(ship->def.GunSockets.size(), build->hull->GunSockets.size());
    // One gun is fitted, however many sockets the hull offers.
    ASSERT_EQ(ship->ship->guns.size(), 1u);
    const Gun* gun = ship->ship->guns[0].get();
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->def.shotPerSec, build->guns[0]->fireRate);
    EXPECT_EQ(gun->def.damage, build->guns[0]->damage);
    // The gun hangs below the first socket's node, so it moves and turns with the ship.
    EXPECT_EQ(gun->node()->parent(), ship->def.GunSockets[0].get());
}

TEST_F(ItemScene, TheTargetsItemDropJoinsTheInventoryWithANotice) {
    frames(90);
    Node* targetNode = engine.activeScene().find("PracticeTarget");
    ASSERT_NE(targetNode, nullptr);
    // A Ref turns false once its entity is gone, which is how the kill is checked below. A plain
    // pointer would dangle there.
    const Ref<Entity> target = targetNode->getBehaviour<Entity>();
    Entity* shuttle = Common::myShip.get();
    // Taken before the first shot, as the default items already fill part of the inventory.
    const std::size_t before = Items::Stuff::inventory.size();
    // The shuttle is placed 5 units above the target and turned by half a circle, so that holding
    // Space fires down at it.
    shuttle->node()->setPosition(targetNode->position() + glm::vec3{0, 5, -1});
    shuttle->node()->setRotation(180);
    frames(1);
    engine.input().key(KeyCode::Space, true);
    frames(120);
    engine.input().key(KeyCode::Space, false);
    ASSERT_FALSE(target) << "the target is shot down";
    // Flies down towards the place where the target was, to reach the drop. The frames after the
    // key is released leave time for the pickup and its notice.
    engine.input().key(KeyCode::Down, true);
    frames(40);
    engine.input().key(KeyCode::Down, false);
    frames(120);
    ASSERT_EQ(Items::Stuff::inventory.size(), before + 1);
    EXPECT_EQ(Items::Stuff::inventory.back()->key, "rail_needle");
    EXPECT_EQ(Items::Stuff::inventory.back()->Socket, 0) << "collected, not fitted";

    Node* notice = engine.activeScene().find("Canvas/ItemNotice");
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->activeInHierarchy());
    const std::string text = notice->find("Text")->getBehaviour<TextLabel>()->text();
    EXPECT_NE(text.find(Items::Stuff::inventory.back()->GetName()), std::string::npos) << text;
    // A tap shows both guns' stats in the help box.
    notice->getBehaviour<Button>()->onClick.Invoke();
    const SimpleHelp::SimpleHelpBox* box = Common::helpBox.get();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->node()->activeInHierarchy());
    // An error that mentions a service is accepted. The message after the check is built on
    // failure alone, when the list cannot be empty, so front() is valid there.
    EXPECT_TRUE(errors.empty() || errors.front().find("service") != std::string::npos)
        << errors.front();
}

}  // namespace
