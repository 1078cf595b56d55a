// Fitting the build to the shuttle: the hull's stats and sockets, each gun detail's stats in
// its turret, and builds the hull cannot hold.

#include "combat/projectiles/bullet.h"
#include "platform/log.h"
#include "platform/node.h"
#include "shuttle/items/stuff.h"
#include "shuttle_fixture.h"

namespace {

using namespace Items;

// Puts a hull and gun details into the static state of Stuff, builds a shuttle, and reads the
// stats back from the live ship. The tests go through fit(), which fills the archive, the current
// build and the inventory before it calls build(), or call build() alone to leave Stuff empty. The
// build says what should be mounted and the inventory says what is still owned, so a test takes an
// item out of the inventory alone to see it refused. Warnings logged on the way are collected for
// the test that checks their text.
class BuildFit : public shuttle_testing::ShuttleTest {
  protected:
    // Gathers warnings from SetUp on, so a test has to pick out its own by their text.
    std::vector<std::string> warnings;
    int subscription = 0;

    void SetUp() override {
        ShuttleTest::SetUp();
        // Stuff is static and outlives the fixture, so items left by an earlier test in the same
        // process would leak into this one.
        Stuff::Reset();
        platform::Log::setStderrEnabled(false);
        // The callback captures this, so the subscription must end before the fixture is
        // destroyed; TearDown sees to that with the stored handle.
        subscription = platform::Log::subscribe([this](const platform::LogEntry& e) {
            if (e.level == platform::LogLevel::Warning) warnings.push_back(e.message);
        });
    }
    void TearDown() override {
        platform::Log::unsubscribe(subscription);
        platform::Log::setStderrEnabled(true);
        Stuff::Reset();
        ShuttleTest::TearDown();
    }

    static std::shared_ptr<const platform::Template> gunPrefab() {
        // The raw gun pointer is set up while root still owns the node; after the move the
        // template owns the tree.
        auto root = std::make_unique<platform::Node>("Gun");
        auto* gun = root->addBehaviour<Gun>();
        gun->def.MiniShipGun = true;
        gun->def.ShouldShoot = false;
        return std::make_shared<platform::Template>(std::move(root));
    }
    static std::shared_ptr<GunDetail> gunItem(float fireRate) {
        auto gun = std::make_shared<GunDetail>();
        gun->isInstance = true;
        // The stats differ from one another, so a value copied into the wrong field fails the
        // first test. The fire rate is left to the caller and serves as the gun's identity.
        gun->damage = {3, 0, 1, 0, 0};
        gun->fireRate = fireRate;
        gun->bulletVelocity = 9;
        gun->rotationSpeed = 30;
        gun->maxDistanceToTarget = 6;
        gun->prefab = gunPrefab();
        return gun;
    }
    /// A build whose hull has two gun sockets and the given guns in sockets 1, 2, 3..., all of
    /// them owned unless sold lists some that are not.
    void fit(std::vector<std::shared_ptr<GunDetail>> guns,
             const std::vector<std::shared_ptr<GunDetail>>& sold = {}) {
        auto hull = std::make_shared<Hull>();
        hull->isInstance = true;
        hull->maxHP = 70;
        hull->maxSpeed = 3;
        hull->acceleration = 4;
        hull->angularSpeed = 90;
        // Two gun sockets make a third gun one too many.
        hull->GunSockets = {{-0.3f, 0}, {0.3f, 0}};
        hull->GadgetSockets = {{0, -0.3f}};
        Stuff::SetAllItems({hull});  // an archive exists
        Stuff::currentBuild = std::make_shared<ShuttleBuild>();
        Stuff::currentBuild->hull = hull;
        // The hull comes first in the inventory; the test that sells it erases the first element
        // and relies on this.
        Stuff::inventory = {hull};
        for (std::size_t i = 0; i < guns.size(); ++i) {
            // Index 0 is socket 1. A sold gun still enters the build and is missing from the
            // inventory alone.
            Stuff::currentBuild->guns[i] = guns[i];
            // Shared pointers compare by identity, so sold must hold the same object as guns, not
            // another gun with equal stats.
            if (std::find(sold.begin(), sold.end(), guns[i]) == sold.end()) {
                Stuff::inventory.push_back(guns[i]);
            }
        }
        build();
    }
};

TEST_F(BuildFit, TheHullsStatsAndSocketsAndEachGunsStatsReachTheShuttle) {
    fit({gunItem(4)});
    EXPECT_EQ(ship->MaxHealth, 70);
    EXPECT_EQ(ship->Health(), 70);
    EXPECT_EQ(ship->def.maxSpeed, 3);
    EXPECT_EQ(ship->def.acceleration, 4);
    EXPECT_EQ(ship->def.AngularSpeed, 90);
    ASSERT_EQ(ship->def.GunSockets.size(), 2u);
    EXPECT_EQ(ship->def.GadgetSockets.size(), 1u);
    EXPECT_EQ(ship->def.GunSockets[1]->localPosition().x, 0.3f);
    ASSERT_EQ(ship->ship->guns.size(), 1u) << "the content's own gun gave way to the build";
    const Gun& gun = *ship->ship->guns[0];
    EXPECT_EQ(gun.node()->parent(), ship->def.GunSockets[0].get());
    EXPECT_EQ(gun.def.damage, (std::vector<float>{3, 0, 1, 0, 0}));
    EXPECT_EQ(gun.def.shotPerSec, 4);
    EXPECT_EQ(gun.def.bulletSpeed, 9);
    EXPECT_EQ(gun.def.RotationSpeed, 30);
    EXPECT_EQ(gun.def.maxDistanceToTarget, 6);
}

TEST_F(BuildFit, GunsBeyondTheHullsSocketsAreLeftOutAndNamed) {
    fit({gunItem(1), gunItem(2), gunItem(3)});
    ASSERT_EQ(ship->ship->guns.size(), 2u);
    // Rate 2 marks the second gun, so the first two were kept in order and the third was dropped.
    EXPECT_EQ(ship->ship->guns[1]->def.shotPerSec, 2);
    std::vector<std::string> unfitted;
    // Other warnings may be logged during a build, so those about fitting are counted separately.
    for (const std::string& w : warnings) {
        if (w.find("is not fitted") != std::string::npos) unfitted.push_back(w);
    }
    ASSERT_EQ(unfitted.size(), 1u);
    EXPECT_NE(unfitted[0].find("socket 3"), std::string::npos) << unfitted[0];
}

TEST_F(BuildFit, AGunNoLongerInTheInventoryIsNotFitted) {
    const auto sold = gunItem(1);
    fit({sold, gunItem(2)}, {sold});
    ASSERT_EQ(ship->ship->guns.size(), 1u);
    EXPECT_EQ(ship->ship->guns[0]->def.shotPerSec, 2);
    // The second gun stays in its own socket and does not move up into the empty one.
    EXPECT_EQ(ship->def.GunSockets[0]->childCount(), 0u);
}

TEST_F(BuildFit, AHullNoLongerInTheInventoryLeavesTheShuttleAsItsContentBuiltIt) {
    fit({gunItem(4)});
    // The hull is sold while the build still names it; the next shuttle is built bare.
    Stuff::inventory.erase(Stuff::inventory.begin());
    // The build and the inventory still hold the gun, yet the content's gun is expected: without
    // an owned hull the build's guns are not fitted either.
    MyShip* second = shuttle::buildShuttle(engine.activeScene(), content, {3, 0, 0});
    frames(1);
    EXPECT_EQ(second->MaxHealth, content.health);
    ASSERT_EQ(second->ship->guns.size(), 1u);
    EXPECT_EQ(second->ship->guns[0]->def.shotPerSec, content.gun.shotPerSec);
}

TEST_F(BuildFit, WithoutAnArchiveTheContentsGunStays) {
    // Without fit(), Stuff is as SetUp's reset left it.
    build();
    ASSERT_EQ(ship->ship->guns.size(), 1u);
    EXPECT_EQ(ship->ship->guns[0]->def.shotPerSec, content.gun.shotPerSec);
    EXPECT_FALSE(Stuff::currentBuild);
}

}  // namespace
