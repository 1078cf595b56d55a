// Physics through the engine against bare Box2D, on the same world.
//
// 2,000 small boxes and circles in a tight grid (neighbours overlap, so contacts start at
// once), zero gravity, random velocities from a fixed seed. Each round steps a fresh copy of
// the world N times three ways: bare Box2D, PhysicsWorld::step alone, and whole engine frames
// (one physics step each, plus the frame's hooks). Prints the best round of each in ms per
// step and the engine's overhead over bare Box2D; the goal is at most 15 %.

#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

#include "platform/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

// Counts heap allocations, to show that steady-state steps make none.
namespace {
std::size_t allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

constexpr int kColumns = 50;
constexpr int kRows = 40;
constexpr float kSpacing = 0.75f;
constexpr float kBoxSize = 0.8f;
constexpr float kCircleRadius = 0.4f;
constexpr float kStep = 1.0f / 60.0f;
constexpr float kAngularDrag = 0.05f;
constexpr int kWarmUpSteps = 20;
constexpr int kMeasuredSteps = 300;
constexpr int kRounds = 5;
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

struct Spec {
    float x, y, vx, vy, spin;  // spin in degrees per second
    bool circle;
};

std::vector<Spec> makeSpecs() {
    std::mt19937 rng(20240601);
    std::uniform_real_distribution<float> speed(-3.0f, 3.0f);
    std::uniform_real_distribution<float> spin(-90.0f, 90.0f);
    std::vector<Spec> specs;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const float vx = speed(rng);
            const float vy = speed(rng);
            specs.push_back({static_cast<float>(c) * kSpacing, static_cast<float>(r) * kSpacing, vx,
                             vy, spin(rng), (r + c) % 2 == 0});
        }
    }
    return specs;
}

using Clock = std::chrono::steady_clock;

double msPerStep(Clock::time_point start, Clock::time_point end) {
    return std::chrono::duration<double, std::milli>(end - start).count() / kMeasuredSteps;
}

double rawRound(const std::vector<Spec>& specs, int& contacts) {
    b2World world(b2Vec2(0, 0));
    for (const Spec& s : specs) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(s.x, s.y);
        def.linearVelocity.Set(s.vx, s.vy);
        def.angularVelocity = s.spin * kDegToRad;
        def.angularDamping = kAngularDrag;
        b2Body* body = world.CreateBody(&def);
        b2FixtureDef fixture;
        fixture.density = 1;
        fixture.friction = 0.4f;
        b2PolygonShape box;
        box.SetAsBox(kBoxSize / 2, kBoxSize / 2);
        b2CircleShape circle;
        circle.m_radius = kCircleRadius;
        fixture.shape = s.circle ? static_cast<const b2Shape*>(&circle) : &box;
        body->CreateFixture(&fixture);
    }
    for (int i = 0; i < kWarmUpSteps; ++i) world.Step(kStep, 8, 3);
    const auto start = Clock::now();
    for (int i = 0; i < kMeasuredSteps; ++i) world.Step(kStep, 8, 3);
    const auto end = Clock::now();
    contacts = world.GetContactCount();
    return msPerStep(start, end);
}

void buildScene(platform::Scene& scene, const std::vector<Spec>& specs) {
    for (const Spec& s : specs) {
        platform::Node* n = scene.createNode("Body");
        n->setPosition({s.x, s.y, 0});
        auto* rb = n->addBehaviour<platform::RigidBody2D>();
        rb->setUseAutoMass(true);
        rb->setVelocity({s.vx, s.vy});
        rb->setAngularVelocity(s.spin);
        rb->setAngularDrag(kAngularDrag);
        if (s.circle) {
            n->addBehaviour<platform::CircleCollider2D>(kCircleRadius);
        } else {
            n->addBehaviour<platform::BoxCollider2D>(glm::vec2(kBoxSize));
        }
    }
}

// Whole frames: fixed update hooks, the step, contact dispatch, the frame's other hooks.
double engineFrameRound(const std::vector<Spec>& specs) {
    platform::Engine engine(1);
    engine.time().setFixedDeltaTime(kStep);
    engine.startScene("Bench", [&](platform::Scene& s) { buildScene(s, specs); });
    for (int i = 0; i < kWarmUpSteps; ++i) engine.frame(kStep);
    const auto start = Clock::now();
    for (int i = 0; i < kMeasuredSteps; ++i) engine.frame(kStep);
    return msPerStep(start, Clock::now());
}

// The physics path alone: sync, step, write-back, dispatch.
double worldStepRound(const std::vector<Spec>& specs, double& allocationsPerStep) {
    platform::Engine engine(1);
    engine.time().setFixedDeltaTime(kStep);
    platform::Scene& scene =
        engine.startScene("Bench", [&](platform::Scene& s) { buildScene(s, specs); });
    platform::PhysicsWorld& world = scene.physics();
    for (int i = 0; i < kWarmUpSteps; ++i) {
        world.step(kStep);
        world.dispatchContacts();
    }
    const std::size_t allocationsBefore = allocations;
    const auto start = Clock::now();
    for (int i = 0; i < kMeasuredSteps; ++i) {
        world.step(kStep);
        world.dispatchContacts();
    }
    const auto end = Clock::now();
    allocationsPerStep = static_cast<double>(allocations - allocationsBefore) / kMeasuredSteps;
    return msPerStep(start, end);
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : kRounds;
    const std::vector<Spec> specs = makeSpecs();
    double raw = 1e9, frame = 1e9, step = 1e9;
    int contacts = 0;
    double allocationsPerStep = 0;
    for (int r = 0; r < rounds; ++r) {
        raw = std::min(raw, rawRound(specs, contacts));
        step = std::min(step, worldStepRound(specs, allocationsPerStep));
        frame = std::min(frame, engineFrameRound(specs));
    }
    std::printf("physics_bench: %zu dynamic bodies, %d steps per round, best of %d rounds\n",
                specs.size(), kMeasuredSteps, rounds);
    std::printf("  contacts at the end (bare Box2D): %d\n", contacts);
    std::printf("  bare Box2D          %8.3f ms/step\n", raw);
    std::printf("  PhysicsWorld::step  %8.3f ms/step  (%+.1f %%)\n", step, (step / raw - 1) * 100);
    std::printf("  operator new calls per PhysicsWorld step (after warm-up): %.2f\n",
                allocationsPerStep);
    std::printf("  engine frame        %8.3f ms/step  (%+.1f %%, goal <= +15 %%)\n", frame,
                (frame / raw - 1) * 100);
    return 0;
}
