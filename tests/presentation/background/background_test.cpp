// Background depth: layers and particles shifted by an anchor's movement according to their
// depth, meteors that come and go, particle parallax by depth and visibility, the sorter's
// frames at their depths, and the fade of live particles.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../../platform/engine_fixture.h"
#include "combat/projectiles/constant_velocity.h"
#include "core/common_state.h"
#include "platform/clone.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/screen.h"
#include "platform/ui/rect_transform.h"
#include "presentation/background/fake_perspective.h"
#include "presentation/background/make_particles_transparent.h"
#include "presentation/background/particle_parallax.h"
#include "presentation/background/particle_sorter.h"

namespace {

using platform::Node;
using platform::Particle;
using platform::ParticleSystem;

// Runs the background effects inside a real engine scene and compares positions and colours after
// a known number of frames. The helpers create nodes and particle systems that emit nothing by
// themselves, so a particle keeps its index and moves only through the behaviour under test. The
// tests let a frame pass after setup so that the behaviours start, then change an input such as an
// anchor, a parent position or a fade request, step on and read the particles again. The main
// camera is global state, so it is cleared after each test.
class BackgroundTest : public platform::testing::EngineTest {
  protected:
    void SetUp() override { scene(); }
    void TearDown() override { Common::mainCamera.reset(); }

    Node* make(const char* name, Node* parent = nullptr) {
        return parent ? parent->createChild(name) : engine.activeScene().createNode(name);
    }
    /// A quiet particle system holding the given particles.
    ParticleSystem* particlesAt(Node* node, const std::vector<glm::vec3>& positions) {
        auto* p = node->addBehaviour<ParticleSystem>();
        // Both must be off: particles emitted by the system itself would mix with the placed ones
        // and upset checks by index.
        p->playOnAwake = false;
        p->rateOverTime = 0;
        std::vector<Particle> all(positions.size());
        for (std::size_t i = 0; i < positions.size(); ++i) {
            all[i].position = positions[i];
            // Equal start and remaining lifetimes make a newborn particle, and 100 seconds
            // outlasts the tests that use this helper.
            all[i].startLifetime = all[i].remainingLifetime = 100;
        }
        p->SetParticles(all, static_cast<int>(all.size()));
        return p;
    }
    // The result is a snapshot. Later frames do not change it, so call this again after stepping.
    static std::vector<Particle> live(const ParticleSystem& p) {
        std::vector<Particle> out;
        p.GetParticles(out);
        return out;
    }
};

TEST_F(BackgroundTest, LayersAndParticlesShiftInverselyToTheirDepth) {
    Node* world = make("World");
    Node* near = make("Near", world);
    near->setPosition({0, 0, 2});
    near->addBehaviour<platform::SpriteRenderer>();
    Node* far = make("Far", world);
    far->setPosition({0, 0, 10});
    far->addBehaviour<platform::SpriteRenderer>();
    Node* dust = make("Dust", world);
    ParticleSystem* particles = particlesAt(dust, {{0, 0, 5}});
    auto* anchor = make("Anchor")->addBehaviour<platform::RectTransform>();
    auto* perspective = make("Perspective")->addBehaviour<FakePerspective>();
    perspective->worldParent = world;
    perspective->attachTo = anchor;
    perspective->WorkWithParticles = true;
    // No random meteors, which could otherwise join the objects being counted.
    perspective->meteorChancePerSec = 0;
    frames(1);
    ASSERT_EQ(perspective->allObjects.size(), 2u);  // sprites only

    // Added to the current position, because it is the anchor's movement since the last frame that
    // counts, not where it stands. A sprite shifts by that movement divided by its z: 10 / 2 = 5
    // for the near one and 10 / 10 = 1 for the far one.
    anchor->setAnchoredPosition(anchor->anchoredPosition() + glm::vec2{10, 0});
    frames(1);
    EXPECT_NEAR(near->position().x, 5, 1e-4);
    EXPECT_NEAR(far->position().x, 1, 1e-4);
    EXPECT_NEAR(live(*particles)[0].position.x, 10, 1e-3);  // 10 x 5 / 5
}

TEST_F(BackgroundTest, MeteorsAppearInTheirBoxMirrorHalfTheTimeAndGoAfterTenSeconds) {
    Node* world = make("World");
    auto meteor = std::make_shared<platform::Template>();
    meteor->prototype().setName("Meteor");
    meteor->prototype().addBehaviour<ConstantVelocity>()->velocity = {2, 0};
    auto* perspective = make("Perspective")->addBehaviour<FakePerspective>();
    perspective->worldParent = world;
    perspective->meteorPrefabs = {meteor};
    perspective->randomBetween2Positions = {{-5, 1, 3}, {5, 2, 4}};
    // Automatic spawning is off, so the meteors in this test are the 40 made by the direct calls
    // below.
    perspective->meteorChancePerSec = 0;
    frames(1);
    int mirrored = 0;
    std::vector<platform::Ref<Node>> made;
    for (int k = 0; k < 40; ++k) {
        Node* m = perspective->SpawnMeteor();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->parent(), world);
        // Read before a frame passes, while the meteor's own velocity has not yet carried it out
        // of the box.
        const glm::vec3 p = m->position();
        EXPECT_TRUE(p.x >= -5 && p.x <= 5 && p.y >= 1 && p.y <= 2 && p.z >= 3 && p.z <= 4);
        const bool flipped = m->localScale().x < 0;
        // Scale and velocity must flip together, or a mirrored meteor would fly backwards.
        EXPECT_EQ(flipped, m->getBehaviour<ConstantVelocity>()->velocity.x < 0);
        mirrored += flipped ? 1 : 0;
        made.emplace_back(m);
    }
    // Loose bounds for a random choice: 20 of 40 are expected, and a fair coin almost never strays
    // 15 from that.
    EXPECT_GT(mirrored, 5);
    EXPECT_LT(mirrored, 35);
    // At 60 frames a second this is 9 seconds, and the 70 frames after it bring the age to about
    // 10.2. The meteors were spawned between the same two frames, so they expire together.
    frames(9 * 60);
    EXPECT_TRUE(made.front());
    frames(70);
    for (const auto& m : made) EXPECT_FALSE(m);
    frames(1);
    perspective->Shift({1, 1});  // the gone ones are dropped, not moved
    EXPECT_TRUE(perspective->temporaryObjects.empty());
}

TEST_F(BackgroundTest, ParallaxMovesVisibleParticlesByTheirDepthShare) {
    // Visibility is judged through the camera, whose view depends on the screen size, so both are
    // fixed here.
    platform::Screen::width = 1280;
    platform::Screen::height = 720;
    Node* cameraNode = make("Camera");
    cameraNode->setPosition({0, 0, -10});
    Common::mainCamera = cameraNode->addBehaviour<platform::Camera>();
    Node* parent = make("Stars");
    ParticleSystem* stars = particlesAt(parent, {{0, 0, 5}, {0, 0, 0}, {0, 0, 20}, {500, 0, 0}});
    auto* parallax = make("Parallax")->addBehaviour<ParticleParallax>();
    parallax->particleParent = parent;
    // The share falls linearly from 1 at the first depth to 0 at the second and is clamped beyond
    // it. With the parent moved by 2, depth 5 gives 1 - 5 / 10 = 0.5 and a shift of 1.
    parallax->zRange = {0, 10};
    frames(1);
    parent->setPosition({2, 0, 0});
    frames(1);
    const std::vector<Particle> after = live(*stars);
    EXPECT_NEAR(after[0].position.x, 1, 1e-4);    // halfway in depth: half the movement
    EXPECT_NEAR(after[1].position.x, 2, 1e-4);    // near: all of it
    EXPECT_NEAR(after[2].position.x, 0, 1e-4);    // beyond the far depth: none
    EXPECT_NEAR(after[3].position.x, 500, 1e-4);  // not seen: not moved
}

TEST_F(BackgroundTest, TheSorterEmitsItsCountWithEachFrameAtItsDepth) {
    Node* node = make("Sheet");
    // Kept inactive until the fields are set, so that the sorter does not start with its default
    // count and multiplier.
    node->setActive(false);
    auto* p = node->addBehaviour<ParticleSystem>();
    p->playOnAwake = false;
    p->rateOverTime = 0;
    p->worldSpace = false;
    auto* sorter = node->addBehaviour<ParticleSorter>();
    // The upper bound is exclusive, so this range yields exactly 5.
    sorter->particleCount = {5, 6};
    sorter->zMultiplyer = 2;
    node->setActive(true);
    frames(1);
    const std::vector<Particle> all = live(*p);
    ASSERT_EQ(all.size(), 5u);
    for (const Particle& q : all) {
        EXPECT_NEAR(q.position.z, 2 * q.sheetFrame * ParticleSorter::kSheetFrames, 1e-3);
    }
    EXPECT_FLOAT_EQ(p->sheetFrameOverTime.min, 0);
    EXPECT_FLOAT_EQ(p->sheetFrameOverTime.max, 1);
}

TEST_F(BackgroundTest, AFadeTakesTheLiveParticlesToTransparentOverItsTime) {
    Node* node = make("Smoke");
    ParticleSystem* p = particlesAt(node, {{0, 0, 1}, {1, 0, 1}});
    auto* fade = node->addBehaviour<MakeParticlesTransparent>();
    fade->particles = p;
    fade->effectTime = 1;
    frames(1);
    fade->MakeTransparent();
    // Half of the one second fade, so about half the alpha is left; the wide bounds allow for the
    // frame on which the fade begins.
    frames(30);
    const float half = live(*p)[0].startColor.a;
    EXPECT_GT(half, 0.3f);
    EXPECT_LT(half, 0.7f);
    // 70 frames in total, past the end of the fade. The particles live for 100 seconds, so it is
    // the fade and not their age that dims them.
    frames(40);
    for (const Particle& q : live(*p)) EXPECT_LE(q.startColor.a, 0.06f);
}

}  // namespace
