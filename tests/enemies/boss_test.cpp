// The boss: lost engines take their share of its speed and turning, lost turrets fall silent,
// the core wrecks every part within its frames and counts the boss off its wave once, the
// engine piece comes out, the turrets are scaled by the right level, and the dialogue starts
// once when the camera comes near; the shipped boss's level ends on its engine.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "combat/loot/collectable.h"
#include "combat/turrets/gun.h"
#include "core/services/dialogues.h"
#include "core/services/service.h"
#include "enemies/boss1.h"
#include "enemies/boss1_part.h"
#include "enemies/enemy_kinds.h"
#include "enemies/level_manager.h"
#include "mob_fixture.h"
#include "platform/log.h"
#include "platform/render/camera.h"
#include "platform/render/sprite.h"

namespace mob_testing {
namespace {

// Takes the place of the dialogue service and keeps the names it is asked to play, in order. They
// are stored as strings because a string_view does not own its text.
class DialogueLog : public platform::Behaviour, public Dialogues {
  public:
    std::vector<std::string> played;
    void PlayDialogue(std::string_view story) override { played.emplace_back(story); }
};

// Plain pointers into the scene, which owns the objects. Once the core is destroyed the parts go
// within a few frames, so a test that looks at them afterwards must take a platform::Ref
// beforehand.
struct BossParts {
    Boss1* boss = nullptr;
    Boss1Part* core = nullptr;
    Boss1Part* leftEngine = nullptr;
    Boss1Part* rightEngine = nullptr;
    Boss1Part* turret = nullptr;
    Gun* gun = nullptr;
};

class BossTest : public MobTest {
  protected:
    std::shared_ptr<platform::Template> engineLoot;
    const std::shared_ptr<const platform::Sprite> wreck = std::make_shared<platform::Sprite>();

    // These are shared by all tests: two refer to objects of this test's scene, and the flag is
    // set by collecting an engine piece. Left as they are, they would reach into the next test.
    void TearDown() override {
        Common::lvlManger.reset();
        Common::mainCamera.reset();
        Common::LevelComplete = false;
        MobTest::TearDown();
    }

    Boss1Part* part(platform::Node& root, Boss1& boss, const char* name, glm::vec2 at) {
        platform::Node* n = root.createChild(name);
        n->setLocalPosition({at, 0});
        // The nearest parts sit one unit apart, so circles of radius 0.4 do not overlap.
        n->addBehaviour<platform::CircleCollider2D>(0.4f);
        auto* p = n->addBehaviour<Boss1Part>();
        // A single hit of 100, as the tests deal, is enough to destroy a part.
        p->MaxHealth = p->_curHealth = 50;
        p->partDef.boss = &boss;
        return p;
    }

    /// A boss of top speed 2 and turning 40 that stays where it is, with a core, two engines
    /// (the left one holds the engine piece) and a turret part, started.
    BossParts boss(glm::vec2 at, float turretDamage = 4) {
        BossParts b;
        // The boss hangs under the wave's node; the tests read the wave's counter to see when it
        // is counted off.
        platform::Node* root = wave->node()->createChild("Boss");
        root->setPosition({at, 0});
        auto* body = root->addBehaviour<platform::RigidBody2D>();
        body->setGravityScale(0);
        body->setIsKinematic(true);
        b.boss = root->addBehaviour<Boss1>();
        b.boss->def._speed = 2;
        b.boss->def.rotationSpeed = 40;
        b.boss->def.Acceleration = 0;
        b.boss->def.searchProtector = false;
        // Bounds how long the wreck takes to vanish; the core test waits for this many frames.
        b.boss->bossDef.destroyFrames = 10;
        b.boss->bossDef.dialogue = "boss.meeting";
        b.core = part(*root, *b.boss, "Core", {0, 0});
        b.core->partDef.isCore = true;
        b.leftEngine = part(*root, *b.boss, "Left", {-1, 1});
        b.rightEngine = part(*root, *b.boss, "Right", {1, 1});
        for (Boss1Part* e : {b.leftEngine, b.rightEngine}) {
            e->partDef.Engine = e->node()->createChild("Flame");
        }
        // The piece is set up before the move, because the template takes over the node and leaves
        // this pointer empty.
        auto piece = std::make_unique<platform::Node>("EnginePiece");
        piece->addBehaviour<Boss1EngineLoot>()->def.lifeTime = 0;
        engineLoot = std::make_shared<platform::Template>(std::move(piece));
        b.leftEngine->specialLoot = {engineLoot};
        // One chance for each entry of specialLoot, in the same order. At 100 the piece is sure to
        // drop, which the core test relies on.
        b.leftEngine->specialLootChances = {100};
        b.turret = part(*root, *b.boss, "Turret", {0, -1});
        b.gun = b.turret->node()->createChild("Gun")->addBehaviour<Gun>();
        b.gun->def.AutoTurret = true;
        b.gun->def.damage = {turretDamage, 0, 0, 0, 0};
        b.gun->def.bullet = shotTemplate;
        b.turret->partDef.thisGun = b.gun;
        b.turret->partDef.gunSpr = b.gun->node()->addBehaviour<platform::SpriteRenderer>();
        b.turret->partDef.destroyedGun = wreck;
        // Lets the new parts start. By the return the turret's damage has already been scaled, as
        // the difficulty test reads it straight away.
        frames(2);
        return b;
    }
};

TEST_F(BossTest, EachLostEngineTakesItsShareOfSpeedAndTurning) {
    BossParts b = boss({0, 0});
    b.boss->def.changeDirectionChance = 0.3f;
    // One of two engines takes half: turning falls from 40 to 20 at once, while the speed only
    // heads from 2 towards 1. The second loss brings both targets to 0.
    b.leftEngine->Kill(true);
    EXPECT_FALSE(b.leftEngine->partDef.Engine->activeSelf());
    EXPECT_FLOAT_EQ(b.boss->def.rotationSpeed, 20);
    EXPECT_FLOAT_EQ(b.boss->Speed(), 2);  // it eases there
    // Easing comes ever closer to its target, hence the long wait and the tolerance of 0.02.
    frames(60 * 40);
    EXPECT_NEAR(b.boss->Speed(), 1, 0.02f);
    EXPECT_FLOAT_EQ(b.boss->def.changeDirectionChance, 0.3f);

    // Easing stops slightly off 1. The exact value keeps that remainder out of the next target,
    // which is compared with 0.
    b.boss->def._speed = 1;  // settled
    b.rightEngine->Kill(true);
    EXPECT_FLOAT_EQ(b.boss->bossState->_targetSpeed, 0);
    EXPECT_FLOAT_EQ(b.boss->def.changeDirectionChance, 0);  // no longer circles either way
    EXPECT_FLOAT_EQ(b.boss->def.rotationSpeed, 0);
    // Wrecks stay in the boss, out of the enemies' list; the engine piece is out.
    EXPECT_TRUE(b.leftEngine->node());
    EXPECT_EQ(std::count(Common::AllEnemies.begin(), Common::AllEnemies.end(),
                         platform::Ref<Entity>(b.leftEngine)),
              0);
    // Losing every engine is not the boss's death, so the wave has nothing to count off yet.
    EXPECT_EQ(wave->received, 0);
}

TEST_F(BossTest, ALostTurretFallsSilentAndTheCoreWrecksTheWholeBossOnce) {
    player({0, -4});
    BossParts b = boss({0, 0});
    b.turret->GetDamage(std::vector<float>{100, 0, 0, 0, 0});
    EXPECT_FALSE(b.gun->enabled());
    EXPECT_EQ(b.turret->partDef.gunSpr->sprite, wreck);
    EXPECT_FALSE(b.turret->node()->getBehaviour<platform::Collider>()->enabled());

    // Taken before the fatal hit, since a Ref turns false when its node is destroyed while the
    // pointers in b would dangle.
    const platform::Ref<platform::Node> root = b.boss->node();
    std::vector<platform::Ref<platform::Node>> parts;
    for (Boss1Part* p : {b.core, b.leftEngine, b.rightEngine, b.turret})
        parts.emplace_back(p->node());
    b.core->GetDamage(std::vector<float>{100, 0, 0, 0, 0});
    // The second hit lands in the same frame, before anything has been removed, and must not count
    // the boss off again.
    b.core->GetDamage(std::vector<float>{100, 0, 0, 0, 0});
    EXPECT_EQ(wave->received, 1);
    frames(1);
    EXPECT_EQ(root->getBehaviour<Boss1>(), nullptr);  // the behaviour goes at once
    EXPECT_TRUE(root);
    frames(10);  // within destroyFrames every part has gone, and then the hull
    for (const auto& p : parts) EXPECT_FALSE(p);
    EXPECT_FALSE(root);
    EXPECT_EQ(wave->received, 1);
    EXPECT_TRUE(Common::AllEnemies.empty());

    // The engine piece lies loose in the scene; picking it up completes the level.
    Boss1EngineLoot* piece = nullptr;
    // Looks only at active nodes directly under the scene root: the piece must have left the
    // boss's node, which is destroyed by now.
    for (const auto& n : engine.activeScene().root()->children()) {
        if (auto* loot = n->getBehaviour<Boss1EngineLoot>(); loot && n->activeSelf()) piece = loot;
    }
    ASSERT_NE(piece, nullptr);
    piece->OnCollect();
    EXPECT_TRUE(Common::LevelComplete);
}

TEST_F(BossTest, TurretsAreScaledByTheCampaignDifficultyOrTheEndlessLevelNumber) {
    platform::Node* n = engine.activeScene().createNode("Driver");
    n->setActive(false);  // asked, not run
    auto* spawner = n->addBehaviour<MobSpawner>();
    spawner->attackModifier.baseValue = 1;
    spawner->attackModifier.Multiplyer = 0.5f;
    auto* driver = n->addBehaviour<LevelManager>();
    driver->spawner = spawner;
    Level campaign;
    campaign.difficulty = 3;
    Level byIndex;  // difficulty -1: its index
    // The list holds copies, so the difficulty has to be set before this line.
    driver->levels = {campaign, byIndex};
    Common::lvlManger = driver;
    struct Case {
        std::optional<std::size_t> level;
        int number;
        int expected;
    };
    // The first case has difficulty 3 while its number is 0, so a 3 can only come from the
    // difficulty. The second falls back to index 1. The third has no campaign level and uses the
    // number 6.
    const Case cases[] = {{0, 0, 3}, {1, 1, 1}, {std::nullopt, 6, 6}};
    for (const Case& c : cases) {
        driver->thisLevel = c.level;
        driver->thisLevelNumber = c.number;
        // Scaling happens while the boss starts, so the level is chosen first and each case needs
        // a new boss.
        BossParts b = boss({0, 0}, 4);
        // The expected damage comes from the same modifier, so this checks which level is used and
        // not the modifier's formula.
        EXPECT_FLOAT_EQ(b.gun->def.damage[0], 4 * spawner->attackModifier.GetValue(c.expected))
            << c.expected;
    }
}

TEST_F(BossTest, TheDialogueStartsOnceWhenTheCameraFirstComesNear) {
    auto* log = engine.activeScene().createNode("Story")->addBehaviour<DialogueLog>();
    services::Service<Dialogues>::install(*log, *log);
    platform::Node* camera = engine.activeScene().createNode("Camera");
    // The depth of -10 does not count towards the distance: at x 7.9 the full distance would be
    // about 12.7, yet the dialogue starts because 7.9 is below 8.
    camera->setPosition({20, 0, -10});
    Common::mainCamera = camera->addBehaviour<platform::Camera>();
    boss({0, 0});
    frames(10);
    EXPECT_TRUE(log->played.empty());
    camera->setPosition({7.9f, 0, -10});  // within the default 8
    frames(2);
    // Leaving and coming back closer must not play the dialogue again.
    camera->setPosition({20, 0, -10});
    frames(2);
    camera->setPosition({1, 0, -10});
    frames(2);
    EXPECT_EQ(log->played, std::vector<std::string>{"boss.meeting"});
    services::Service<Dialogues>::uninstall(*log);
}

TEST_F(BossTest, TheShippedBossEndsItsLevelOnlyOnceItsEngineIsPickedUp) {
    const std::string dir = std::string(GC_SOURCE_DIR) + "/content";
    platform::SpriteLibrary::instance().loadFolder(dir + "/shapes");
    std::vector<std::string> errors;
    const auto kinds = enemy_content::loadEnemyKinds(dir, errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    std::vector<std::string> log;
    // The listener writes into the local log by reference, so it is unsubscribed at the end,
    // before that vector goes.
    const int subscription =
        platform::Log::subscribe([&log](const platform::LogEntry& e) { log.push_back(e.message); });
    const auto logged = [&log](std::string_view text) {
        return std::find(log.begin(), log.end(), text) != log.end();
    };

    platform::Node* n = engine.activeScene().createNode("LevelManager");
    auto* spawner = n->addBehaviour<MobSpawner>();
    auto* driver = n->addBehaviour<LevelManager>();
    driver->mobs.assign(kinds.begin(), kinds.end());
    driver->spawner = spawner;
    // A single point with no spread, so the boss appears exactly there.
    driver->GenerationPoint = {{20, 0, 0}};
    driver->pointRadius = 0;
    Level level;
    // An empty wave is then not enough to pass the level; it also waits for the completion flag
    // that collecting the engine sets.
    level.waitForCommonCompleteToEnd = true;
    // Only the seventh pair is not zero, so one enemy of the kind at index 6 appears and no
    // others. The entry depends on the order of the loaded kinds.
    level.waves = {Wave(0, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 1}})};
    driver->levels = {level};
    frames(20);
    ASSERT_EQ(driver->EnemiesAlive(), 1);

    std::vector<Boss1Part*> parts;
    engine.activeScene().root()->getBehavioursInChildren(parts);
    const auto core = std::find_if(parts.begin(), parts.end(),
                                   [](const Boss1Part* p) { return p->partDef.isCore; });
    ASSERT_NE(core, parts.end());
    (*core)->GetDamage(std::vector<float>{0, 0, 0, 1e6f, 0});
    // The shipped boss brings its own break-up time from the content, so the wait is much longer
    // than for the boss built above.
    frames(70);
    EXPECT_EQ(driver->EnemiesAlive(), 0);
    EXPECT_FALSE(logged("Level passed!"));  // the wave is gone, the engine still lies there

    Boss1EngineLoot* piece = nullptr;
    for (const auto& child : engine.activeScene().root()->children()) {
        if (auto* loot = child->getBehaviour<Boss1EngineLoot>(); loot && child->activeSelf()) {
            piece = loot;
        }
    }
    ASSERT_NE(piece, nullptr);
    piece->OnCollect();
    // Collecting only sets the flag; the driver needs to run again before it reports the level as
    // passed.
    frames(2);
    EXPECT_TRUE(logged("Level passed!"));
    platform::Log::unsubscribe(subscription);
}

}  // namespace
}  // namespace mob_testing
