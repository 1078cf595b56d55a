/*
 * Runs a turret from creation to removal: finding a target, turning, firing and releasing its
 * pool. Creation looks up the owner, stocks projectiles unless the gun is a laser, and arranges
 * the hook on the owner's death. After that, physics steps refresh the target at intervals, turn
 * the gun and try to fire. Shoot checks the conditions and takes the energy; CreateShot deals the
 * laser damage or launches a projectile, possibly after a delay, so the two work together through
 * the shared state.
 */
#include "combat/turrets/gun.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "combat/entity_registry.h"
#include "combat/game_clock.h"
#include "combat/killable.h"
#include "combat/projectiles/laser_shot.h"
#include "combat/projectiles/pool_fill.h"
#include "combat/projectiles/rocket.h"
#include "combat/turrets/turret_grades.h"
#include "core/common_log.h"
#include "core/common_math.h"
#include "core/common_state.h"
#include "core/common_time.h"
#include "core/services/game_statistics.h"
#include "core/services/service.h"
#include "core/services/shuttle_state.h"
#include "energy/power_node.h"
#include "platform/engine.h"

namespace {

constexpr float kRadToDeg = 57.295776f;
constexpr float kLaserRayLength = 250;
constexpr float kLaserMissLength = 25;

float degreesTowards(const platform::Node& from, const platform::Node& to) {
    const glm::vec3 d = to.position() - from.position();
    return std::atan2(d.y, d.x) * kRadToDeg;
}

float squaredDistance(const platform::Node& a, const platform::Node& b) {
    const glm::vec2 d = glm::vec2(b.position()) - glm::vec2(a.position());
    return glm::dot(d, d);
}

}  // namespace

Gun::~Gun() = default;

std::vector<float> Gun::Damage() const {
    std::vector<float> out(kDamageTypeCount, 0.0f);
    DamageInto(out);
    return out;
}

void Gun::DamageInto(std::span<float> out) const {
    std::fill(out.begin(), out.end(), 0.0f);
    // Entries beyond def.damage stay 0 and surplus ones in def.damage are dropped, so a list of
    // another length does not write past out.
    const std::size_t n = std::min(out.size(), def.damage.size());
    for (std::size_t i = 0; i < n; ++i) out[i] = def.damage[i] * def.attackBoost;
}

SimpleHelp::HelpPage Gun::GetHelpPage() const {
    SimpleHelp::HelpPage page;
    page.text = def.description;
    page.replaceDamage = def.damage;
    page.shotsPerSec = def.shotPerSec;
    page.angularSpeed = def.RotationSpeed;
    return page;
}

void Gun::InitGrades() {
    Entity* owner = state->thisEn.get();
    if (!owner || !owner->Player || state->gradesInit) return;
    state->gradesInit = true;
    services::service<TurretGrades>().ApplyGrades(*this, 1.0f);
}

PowerNode* Gun::ownerNode() const {
    Entity* owner = state->thisEn.get();
    return owner ? owner->powerNode.get() : nullptr;
}

void Gun::start() {
    state->rb = node()->getBehaviourInParent<platform::RigidBody2D>();
    // A wrong length is only logged; the gun goes on, and DamageInto copes with it.
    if (def.damage.size() != Common::EmptyDamage.size()) {
        Common::DebugLogError("ERROR: damage array length isn't standard");
    }
    state->thisEn = node()->getBehaviourInParent<Entity>();
    InitGrades();
    state->target = def.AutoTurret ? nullptr : Common::gunsTarget.get();

    if (!def.isLaser) {
        state->PoolSize = PoolCountFor(def.shotPerSec, def.bulletLifeSpan);
        FillPool(state->pool,
                 {.shot = def.bullet.get(), .count = state->PoolSize, .at = node()->position()});
    }

    // The owner finishes its own creation first; only then does its death callback stay put.
    platform::Ref<Gun> self = this;
    Common::doSmthLater(
        [self] {
            Gun* gun = self.get();
            if (!gun) return;
            Entity* owner = gun->state->thisEn.get();
            if (!owner) return;
            Common::Action previous = std::move(owner->onDeath);
            // The new callback wraps the one already there and runs it first, so several guns on
            // one owner chain up instead of replacing each other.
            owner->onDeath = [self, previous = std::move(previous)] {
                if (previous) previous();
                if (Gun* g = self.get()) g->ReleasePool();
            };
        },
        1, this);

    if (platform::AudioSource* source = def.audioSource.get()) {
        source->Stop();
        source->clip = def.shootSound;
        source->loop = def.isLaser;
    }
    if (platform::LineRenderer* beam = def.LaserBeam.get()) {
        if (beam->positionCount() < 2) beam->setPositionCount(2);
    }
    state->created = true;
}

void Gun::ReleasePool() {
    // Both the owner's death and onDestroy lead here; the flag makes the second call do nothing.
    if (state->released) return;
    state->released = true;
    platform::Random& random = platform::engine().random();
    for (const auto& item : state->pool->items()) {
        if (Bullet* shot = item.get()) shot->Destroy(random.Range(0, 200));
    }
    state->pool->block();
}

void Gun::onDestroy() {
    // A turret taken away without its owner's death (selling, a destroyed template copy)
    // must not leave its idle projectiles behind in the scene.
    ReleasePool();
}

void Gun::fixedUpdate() {
    // A turret placed between frames gets a physics step before its creation step; without
    // its owner it would search the wrong side's list.
    if (!state->created) return;
    const float now = combat::GameClock();
    if (now > state->lastTargetUpdateTime + def.AutoTurretUpdateTime) {
        ManageTargets();
        state->lastTargetUpdateTime = now;
    }
    if (def.canRotate) Rotation();
    if (def.isLaser && (!state->target || !def.ShouldShoot)) StopLaser();
    // The shared aim point Common::gunsTarget does not count as a real target: it may turn the gun
    // but does not make an auto turret fire.
    const bool realTarget = state->target && state->target.get() != Common::gunsTarget.get();
    if ((realTarget && def.AutoTurret) || (def.ShouldShoot && def.MiniShipGun)) Shoot();
}

void Gun::ManageTargets() {
    if (!node()->activeInHierarchy()) return;
    Killable* killable = state->targetKillable.get();
    // A living target within the turning limits is kept even if a nearer one appears, unless
    // forceSearchForTarget is set. Distance is left to Shoot, which tests it before firing.
    if (def.forceSearchForTarget || !state->target || !killable || !killable->IsAlive() ||
        !CanRotateToTarget(state->target.get())) {
        FindTarget(def.maxDistanceToTarget);
    }
}

void Gun::FindTarget(float maxDist) {
    Entity* owner = state->thisEn.get();
    auto& list = owner && owner->Player ? Common::AllEnemies : Common::AllPlayerEn;
    FindTarget(list, maxDist, nullptr);
}

void Gun::FindTarget(std::vector<platform::Ref<Entity>>& searchPool, float maxDist,
                     const std::function<bool(const Entity&)>* GoodTargetSelector) {
    // Remembered before clearing, so that finding the same target again is not taken for a change
    // of target.
    const platform::Node* previous = state->target.get();
    state->target = nullptr;
    state->targetKillable = nullptr;
    float best = 1e10f;
    for (const auto& ref : searchPool) {
        Entity* candidate = ref.get();
        if (!candidate) continue;
        if (GoodTargetSelector && *GoodTargetSelector && !(*GoodTargetSelector)(*candidate)) {
            continue;
        }
        if (!CanRotateToTarget(candidate->node()) || !candidate->IsAlive()) continue;
        const float d = squaredDistance(*node(), *candidate->node());
        if (d < best) {
            state->target = candidate->node();
            state->targetKillable = candidate;
            best = d;
        }
    }
    if (!state->target) return;
    // Only the nearest candidate needs the range test, for if it is too far, so are the others.
    // Both sides are squared: a range of 10 is compared as 100.
    if (best > maxDist * maxDist) {
        state->target = nullptr;
        state->targetKillable = nullptr;
        return;
    }
    if (def.HasRandomDelayOnTargetAim && state->target.get() != previous) {
        // The last shot is dated up to half an interval back or ahead. At 2 shots per second half
        // is 0.25, so the next shot falls due 0.25 to 0.75 seconds from now.
        const float half = 0.5f / def.shotPerSec;
        state->lastShotTime = combat::GameClock() + platform::engine().random().Range(-half, half);
    }
}

// Tests whether the target lies strictly between the turning limits, whichever way the gun points
// now. TargAngle is overwritten on the way, also for candidates that are turned down.
bool Gun::CanRotateToTarget(const platform::Node* inspected) {
    if (!inspected) return false;
    const float a = degreesTowards(*node(), *inspected);
    const platform::Node* parent = node()->parent();
    const float parentAngle = parent ? parent->rotation() : 0.0f;
    // atan2 gives 0 along x while up is 90, hence the 90 taken off. A target at 120 degrees with
    // the parent turned by 10 gives 20, inside the default limits of -80 and 80.
    const float d = Common::ToSignedAngle(a - parentAngle - 90);
    state->TargAngle = d;
    return def.MinAngle < d && d < def.MaxAngle;
}

void Gun::Rotation() {
    const platform::Node* aim = state->target.get();
    if (!aim) return;
    Entity* owner = state->thisEn.get();
    if (owner && owner->isStunned()) return;
    state->TargAngle = degreesTowards(*node(), *aim);
    const float current = node()->rotation();
    const float wanted = Common::ToSignedAngle(state->TargAngle + def.AngularOffset - current);
    const float maxStep = def.RotationSpeed * platform::engine().time().fixedDeltaTime();
    node()->setRotation(current + std::clamp(wanted, -maxStep, maxStep));
    // The turn above is made in world angles, but the limits hold for the local angle, so the
    // result is checked afterwards and pulled back to the limit it crossed.
    const float local = Common::ToSignedAngle(node()->localRotation());
    if (local < def.MinAngle) node()->setLocalRotation(def.MinAngle);
    if (Common::ToSignedAngle(node()->localRotation()) > def.MaxAngle) {
        node()->setLocalRotation(def.MaxAngle);
    }
}

// The energy is taken after the other tests, so a shot refused for range, stun or firing rate
// costs nothing. MiniShipGun skips the target and range tests.
void Gun::Shoot() {
    if (!def.ShouldShoot) return;
    if (!def.MiniShipGun && !state->target) return;
    if (def.MiniShipGun && services::service<ShuttleState>().IsGhost()) return;
    Entity* owner = state->thisEn.get();
    if (owner && owner->isStunned()) return;
    if (!def.MiniShipGun) {
        const float range = def.maxDistanceToTarget * def.maxDistanceToTarget;
        if (squaredDistance(*node(), *state->target.get()) > range) {
            FindTarget(def.maxDistanceToTarget);
            return;
        }
    }
    const float now = combat::GameClock();
    // At 4 shots per second more than 0.25 seconds must have passed since the last shot.
    if (!(now > state->lastShotTime + 1 / def.shotPerSec)) return;

    if (def.energyPerShot > 0) {
        if (PowerNode* store = ownerNode()) {
            if (store->Energy() < def.energyPerShot) {
                if (def.isLaser) StopLaser();
                return;
            }
            store->SetEnergy(store->Energy() - def.energyPerShot);
        }
    }
    if (def.isLaser) {
        // The beam is cast at once and its collider kept in the state; CreateShot deals the
        // damage, after any muzzle delay, to what was hit now.
        castLaser();
        if (!state->target || state->target.get() == Common::gunsTarget.get()) StopLaser();
    }

    if (platform::Animator* first = def.muzzle.get()) {
        platform::Animator* second = def.muzzle1.get();
        // CreateShot flips firstTronk only on launch, so here it still tells which barrel comes
        // next. With a single muzzle that one flashes for both barrels.
        flash(!second || state->firstTronk ? *first : *second);
    }

    if (def.muzzleOffset == 0) {
        CreateShot();
    } else {
        platform::Ref<Gun> self = this;
        Common::doSmthLater(
            [self] {
                if (Gun* gun = self.get()) gun->CreateShot();
            },
            std::abs(def.muzzleOffset), this, false);
    }
    // Counted from the decision to fire, not from the delayed launch, so muzzleOffset does not
    // lengthen the interval between shots.
    state->lastShotTime = now;
}

void Gun::flash(platform::Animator& animator) {
    animator.SetBool("Go", true);
    platform::Ref<platform::Animator> ref = &animator;
    // The flag is cleared at 0.8 of the delay: with the default offset of -0.2 that is after 0.16
    // seconds, before the shot leaves at 0.2.
    Common::doSmthLater(
        [ref] {
            if (platform::Animator* a = ref.get()) a->SetBool("Go", false);
        },
        std::abs(def.muzzleOffset) * 0.8f, this, false);
}

void Gun::castLaser() {
    platform::LineRenderer* beam = def.LaserBeam.get();
    const platform::Node& from = beam ? *beam->node() : *node();
    if (beam) beam->setEnabled(true);
    state->col = nullptr;
    const glm::vec2 origin(from.position());
    state->laserHit =
        platform::Physics2D::Raycast(origin, glm::vec2(from.up()), kLaserRayLength, def.lmask);
    state->col = state->laserHit.collider;
    platform::Node* end = def.LaserEnd.get();
    if (end) end->setActive(static_cast<bool>(state->laserHit));
    if (!state->laserHit) {
        // Point 1 is set in the beam's own space, along its up axis. The ray tests 250 units, but
        // a miss is drawn only 25 long.
        if (beam) beam->SetPosition(1, {0, kLaserMissLength, 0});
        return;
    }
    if (beam) beam->SetPosition(1, {0, glm::distance(origin, state->laserHit.point), 0});
    if (end) end->setPosition({state->laserHit.point, 0});
}

void Gun::StopLaser() {
    if (platform::AudioSource* source = def.audioSource.get()) source->Stop();
    if (platform::LineRenderer* beam = def.LaserBeam.get()) beam->setEnabled(false);
}

void Gun::CreateShot() {
    if (!state->thisEn) return;
    Entity* owner = state->thisEn.get();
    if (def.isLaser) {
        platform::AudioSource* source = def.audioSource.get();
        if (!def.mute && source && !source->isPlaying()) source->Play();
        platform::Collider* hitCollider = state->col.get();
        if (!hitCollider) return;
        auto* hit = hitCollider->node()->getBehaviourInParent<Killable>();
        if (!hit) return;
        float dealt[kDamageTypeCount];
        DamageInto(dealt);
        Entity::TakeHit(*hit, dealt, def.MiniShipGun);
        return;
    }

    Bullet* shot = state->pool->front();
    if (!shot) return;
    shot->state->isShuttleBullet = def.MiniShipGun;
    platform::Node* shotNode = shot->node();
    shotNode->setActive(true);
    // With an all-zero damage list the projectile keeps its own damage.
    const bool hasDamage =
        std::any_of(def.damage.begin(), def.damage.end(), [](float v) { return v != 0; });
    if (hasDamage) {
        shot->def.Damage.resize(kDamageTypeCount);
        DamageInto(shot->def.Damage);
    }
    platform::Node* barrel = def.tronkEnd.get();
    if (def.tronkEnd1) {
        barrel = state->firstTronk ? def.tronkEnd.get() : def.tronkEnd1.get();
        state->firstTronk = !state->firstTronk;
    }
    if (!barrel) barrel = node();
    shotNode->setPosition(barrel->position() + glm::vec3(0, 0, 0.1f));
    const bool player = owner->Player;
    if (auto* rocket = dynamic_cast<Rocket*>(shot)) {
        rocket->rocketState->target = state->target;
        // The rocket gets a pointer to the shared list, not a copy, so its later searches see
        // entities as they come and go.
        rocket->rocketState->targets = player ? &Common::AllEnemies : &Common::AllPlayerEn;
    }
    if (auto* laser = dynamic_cast<LaserShot*>(shot)) laser->laserState->source = barrel;
    shotNode->setRotation(node()->rotation());
    shotNode->setLayer(platform::Layers::NameToLayer(player ? "MyBullets" : "EnemyBullets"));
    if (platform::RigidBody2D* body = state->rb.get()) {
        // Damage and position are set before Init because a projectile may read them there:
        // WaveBullet::Init saves the damage as it stands at launch.
        shot->Init(def.bulletLifeSpan, body->velocity(), def.bulletSpeed);
    } else {
        shot->Init(def.bulletLifeSpan, def.bulletSpeed);
    }
    // The projectile may already have left the front while it was launched (a hit on the
    // first step returns it at the back); take this very one off.
    if (state->pool->front() == shot) state->pool->popFront();
    if (player) services::service<GameStatistics>().CountPlayerShot();
    if (platform::AudioSource* source = def.audioSource.get(); source && !def.mute) source->Play();
}

// These references point at parts of the template; without the remap a copy would flash and sound
// the template's parts. The state starts anew and needs none.
void Gun::remapReferences(const platform::CloneMap& map) {
    map.remap(def.audioSource);
    map.remap(def.LaserBeam);
    map.remap(def.LaserEnd);
    map.remap(def.tronkEnd);
    map.remap(def.tronkEnd1);
    map.remap(def.muzzle);
    map.remap(def.muzzle1);
}
