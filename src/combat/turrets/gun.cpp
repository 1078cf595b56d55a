#include "combat/turrets/gun.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "combat/entity_registry.h"
#include "combat/game_clock.h"
#include "combat/killable.h"
#include "combat/projectiles/laser_shot.h"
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

Gun::Gun(const Gun& other)
    : Cloneable(other),
      canRotate(other.canRotate),
      RotationSpeed(other.RotationSpeed),
      AngularOffset(other.AngularOffset),
      MinAngle(other.MinAngle),
      MaxAngle(other.MaxAngle),
      MiniShipGun(other.MiniShipGun),
      ShouldShoot(other.ShouldShoot),
      isLaser(other.isLaser),
      HasRandomDelayOnTargetAim(other.HasRandomDelayOnTargetAim),
      shootSound(other.shootSound),
      audioSource(other.audioSource),
      mute(other.mute),
      forceSearchForTarget(other.forceSearchForTarget),
      maxDistanceToTarget(other.maxDistanceToTarget),
      damage(other.damage),
      attackBoost(other.attackBoost),
      energyPerShot(other.energyPerShot),
      LaserBeam(other.LaserBeam),
      LaserEnd(other.LaserEnd),
      lmask(other.lmask),
      AutoTurret(other.AutoTurret),
      AutoTurretUpdateTime(other.AutoTurretUpdateTime),
      tronkEnd(other.tronkEnd),
      tronkEnd1(other.tronkEnd1),
      shotPerSec(other.shotPerSec),
      bullet(other.bullet),
      bulletLifeSpan(other.bulletLifeSpan),
      bulletSpeed(other.bulletSpeed),
      muzzle(other.muzzle),
      muzzle1(other.muzzle1),
      muzzleOffset(other.muzzleOffset),
      description(other.description) {
    // Pool, target, owner and shot state belong to the running original alone.
}

Gun::~Gun() = default;

std::vector<float> Gun::Damage() const {
    std::vector<float> out(kDamageTypeCount, 0.0f);
    DamageInto(out);
    return out;
}

void Gun::DamageInto(std::span<float> out) const {
    std::fill(out.begin(), out.end(), 0.0f);
    const std::size_t n = std::min(out.size(), damage.size());
    for (std::size_t i = 0; i < n; ++i) out[i] = damage[i] * attackBoost;
}

SimpleHelp::HelpPage Gun::GetHelpPage() const {
    SimpleHelp::HelpPage page;
    page.text = description;
    page.replaceDamage = damage;
    page.shotsPerSec = shotPerSec;
    page.angularSpeed = RotationSpeed;
    return page;
}

void Gun::InitGrades() {
    Entity* owner = thisEn.get();
    if (!owner || !owner->Player || gradesInit) return;
    gradesInit = true;
    services::service<TurretGrades>().ApplyGrades(*this, 1.0f);
}

PowerNode* Gun::ownerNode() const {
    Entity* owner = thisEn.get();
    return owner ? owner->powerNode.get() : nullptr;
}

void Gun::start() {
    rb = node()->getBehaviourInParent<platform::RigidBody2D>();
    if (damage.size() != Common::EmptyDamage.size()) {
        Common::DebugLogError("ERROR: damage array length isn't standard");
    }
    thisEn = node()->getBehaviourInParent<Entity>();
    InitGrades();
    target = AutoTurret ? nullptr : Common::gunsTarget.get();

    if (!isLaser) {
        PoolSize = static_cast<int>(shotPerSec * bulletLifeSpan + 1.5f);
        pool->reserve(static_cast<std::size_t>(std::max(PoolSize, 0)));
        if (bullet) {
            for (int i = 0; i < PoolSize; ++i) {
                platform::Node* made = bullet->instantiate(nullptr, node()->position(), 0);
                made->setActive(false);
                if (auto* shot = made->getBehaviour<Bullet>()) {
                    shot->pool = pool;
                    pool->pushBack(shot);
                }
            }
        }
    }

    // The owner finishes its own creation first; only then does its death callback stay put.
    platform::Ref<Gun> self = this;
    Common::doSmthLater(
        [self] {
            Gun* gun = self.get();
            if (!gun) return;
            Entity* owner = gun->thisEn.get();
            if (!owner) return;
            Common::Action previous = std::move(owner->onDeath);
            owner->onDeath = [self, previous = std::move(previous)] {
                if (previous) previous();
                if (Gun* g = self.get()) g->ReleasePool();
            };
        },
        1, this);

    if (platform::AudioSource* source = audioSource.get()) {
        source->Stop();
        source->clip = shootSound;
        source->loop = isLaser;
    }
    if (platform::LineRenderer* beam = LaserBeam.get()) {
        if (beam->positionCount() < 2) beam->setPositionCount(2);
    }
    created_ = true;
}

void Gun::ReleasePool() {
    if (released_) return;
    released_ = true;
    platform::Random& random = platform::engine().random();
    for (const auto& item : pool->items()) {
        if (Bullet* shot = item.get()) shot->Destroy(random.Range(0, 200));
    }
    pool->block();
}

void Gun::onDestroy() {
    // A turret taken away without its owner's death (selling, a destroyed template copy)
    // must not leave its idle projectiles behind in the scene.
    ReleasePool();
}

void Gun::fixedUpdate() {
    // A turret placed between frames gets a physics step before its creation step; without
    // its owner it would search the wrong side's list.
    if (!created_) return;
    const float now = Common::GameClock();
    if (now > lastTargetUpdateTime + AutoTurretUpdateTime) {
        ManageTargets();
        lastTargetUpdateTime = now;
    }
    if (canRotate) Rotation();
    if (isLaser && (!target || !ShouldShoot)) StopLaser();
    const bool realTarget = target && target.get() != Common::gunsTarget.get();
    if ((realTarget && AutoTurret) || (ShouldShoot && MiniShipGun)) Shoot();
}

void Gun::ManageTargets() {
    if (!node()->activeInHierarchy()) return;
    Killable* killable = targetKillable.get();
    if (forceSearchForTarget || !target || !killable || !killable->IsAlive() ||
        !CanRotateToTarget(target.get())) {
        FindTarget(maxDistanceToTarget);
    }
}

void Gun::FindTarget(float maxDist) {
    Entity* owner = thisEn.get();
    auto& list = owner && owner->Player ? Common::AllEnemies : Common::AllPlayerEn;
    FindTarget(list, maxDist, nullptr);
}

void Gun::FindTarget(std::vector<platform::Ref<Entity>>& searchPool, float maxDist,
                     const std::function<bool(const Entity&)>* GoodTargetSelector) {
    const platform::Node* previous = target.get();
    target = nullptr;
    targetKillable = nullptr;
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
            target = candidate->node();
            targetKillable = candidate;
            best = d;
        }
    }
    if (!target) return;
    if (best > maxDist * maxDist) {
        target = nullptr;
        targetKillable = nullptr;
        return;
    }
    if (HasRandomDelayOnTargetAim && target.get() != previous) {
        const float half = 0.5f / shotPerSec;
        lastShotTime = Common::GameClock() + platform::engine().random().Range(-half, half);
    }
}

bool Gun::CanRotateToTarget(const platform::Node* inspected) {
    if (!inspected) return false;
    const float a = degreesTowards(*node(), *inspected);
    const platform::Node* parent = node()->parent();
    const float parentAngle = parent ? parent->rotation() : 0.0f;
    const float d = Common::ToSignedAngle(a - parentAngle - 90);
    TargAngle = d;
    return MinAngle < d && d < MaxAngle;
}

void Gun::Rotation() {
    const platform::Node* aim = target.get();
    if (!aim) return;
    Entity* owner = thisEn.get();
    if (owner && owner->isStunned()) return;
    TargAngle = degreesTowards(*node(), *aim);
    const float current = node()->rotation();
    const float wanted = Common::ToSignedAngle(TargAngle + AngularOffset - current);
    const float maxStep = RotationSpeed * platform::engine().time().fixedDeltaTime();
    node()->setRotation(current + std::clamp(wanted, -maxStep, maxStep));
    const float local = Common::ToSignedAngle(node()->localRotation());
    if (local < MinAngle) node()->setLocalRotation(MinAngle);
    if (Common::ToSignedAngle(node()->localRotation()) > MaxAngle) {
        node()->setLocalRotation(MaxAngle);
    }
}

void Gun::Shoot() {
    if (!ShouldShoot) return;
    if (!MiniShipGun && !target) return;
    if (MiniShipGun && services::service<ShuttleState>().IsGhost()) return;
    Entity* owner = thisEn.get();
    if (owner && owner->isStunned()) return;
    if (!MiniShipGun) {
        const float range = maxDistanceToTarget * maxDistanceToTarget;
        if (squaredDistance(*node(), *target.get()) > range) {
            FindTarget(maxDistanceToTarget);
            return;
        }
    }
    const float now = Common::GameClock();
    if (!(now > lastShotTime + 1 / shotPerSec)) return;

    if (energyPerShot > 0) {
        if (PowerNode* store = ownerNode()) {
            if (store->Energy() < energyPerShot) {
                if (isLaser) StopLaser();
                return;
            }
            store->SetEnergy(store->Energy() - energyPerShot);
        }
    }
    if (isLaser) {
        castLaser();
        if (!target || target.get() == Common::gunsTarget.get()) StopLaser();
    }

    if (platform::Animator* first = muzzle.get()) {
        platform::Animator* second = muzzle1.get();
        flash(!second || firstTronk ? *first : *second);
    }

    if (muzzleOffset == 0) {
        CreateShot();
    } else {
        platform::Ref<Gun> self = this;
        Common::doSmthLater(
            [self] {
                if (Gun* gun = self.get()) gun->CreateShot();
            },
            std::abs(muzzleOffset), this, false);
    }
    lastShotTime = now;
}

void Gun::flash(platform::Animator& animator) {
    animator.SetBool("Go", true);
    platform::Ref<platform::Animator> ref = &animator;
    Common::doSmthLater(
        [ref] {
            if (platform::Animator* a = ref.get()) a->SetBool("Go", false);
        },
        std::abs(muzzleOffset) * 0.8f, this, false);
}

void Gun::castLaser() {
    platform::LineRenderer* beam = LaserBeam.get();
    const platform::Node& from = beam ? *beam->node() : *node();
    if (beam) beam->setEnabled(true);
    col = nullptr;
    const glm::vec2 origin(from.position());
    laserHit = platform::Physics2D::Raycast(origin, glm::vec2(from.up()), kLaserRayLength, lmask);
    col = laserHit.collider;
    platform::Node* end = LaserEnd.get();
    if (end) end->setActive(static_cast<bool>(laserHit));
    if (!laserHit) {
        if (beam) beam->SetPosition(1, {0, kLaserMissLength, 0});
        return;
    }
    if (beam) beam->SetPosition(1, {0, glm::distance(origin, laserHit.point), 0});
    if (end) end->setPosition({laserHit.point, 0});
}

void Gun::StopLaser() {
    if (platform::AudioSource* source = audioSource.get()) source->Stop();
    if (platform::LineRenderer* beam = LaserBeam.get()) beam->setEnabled(false);
}

void Gun::CreateShot() {
    if (!thisEn) return;
    Entity* owner = thisEn.get();
    if (isLaser) {
        platform::AudioSource* source = audioSource.get();
        if (!mute && source && !source->isPlaying()) source->Play();
        platform::Collider* hitCollider = col.get();
        if (!hitCollider) return;
        auto* hit = hitCollider->node()->getBehaviourInParent<Killable>();
        if (!hit) return;
        float dealt[kDamageTypeCount];
        DamageInto(dealt);
        Entity::TakeHit(*hit, dealt, MiniShipGun);
        return;
    }

    Bullet* shot = pool->front();
    if (!shot) return;
    shot->isShuttleBullet = MiniShipGun;
    platform::Node* shotNode = shot->node();
    shotNode->setActive(true);
    const bool hasDamage =
        std::any_of(damage.begin(), damage.end(), [](float v) { return v != 0; });
    if (hasDamage) {
        shot->Damage.resize(kDamageTypeCount);
        DamageInto(shot->Damage);
    }
    platform::Node* barrel = tronkEnd.get();
    if (tronkEnd1) {
        barrel = firstTronk ? tronkEnd.get() : tronkEnd1.get();
        firstTronk = !firstTronk;
    }
    if (!barrel) barrel = node();
    shotNode->setPosition(barrel->position() + glm::vec3(0, 0, 0.1f));
    const bool player = owner->Player;
    if (auto* rocket = dynamic_cast<Rocket*>(shot)) {
        rocket->target = target;
        rocket->targets = player ? &Common::AllEnemies : &Common::AllPlayerEn;
    }
    if (auto* laser = dynamic_cast<LaserShot*>(shot)) laser->source = barrel;
    shotNode->setRotation(node()->rotation());
    shotNode->setLayer(platform::Layers::NameToLayer(player ? "MyBullets" : "EnemyBullets"));
    if (platform::RigidBody2D* body = rb.get()) {
        shot->Init(bulletLifeSpan, body->velocity(), bulletSpeed);
    } else {
        shot->Init(bulletLifeSpan, bulletSpeed);
    }
    // The projectile may already have left the front while it was launched (a hit on the
    // first step returns it at the back); take this very one off.
    if (pool->front() == shot) pool->popFront();
    if (player) services::service<GameStatistics>().CountPlayerShot();
    if (platform::AudioSource* source = audioSource.get(); source && !mute) source->Play();
}

void Gun::remapReferences(const platform::CloneMap& map) {
    map.remap(audioSource);
    map.remap(LaserBeam);
    map.remap(LaserEnd);
    map.remap(tronkEnd);
    map.remap(tronkEnd1);
    map.remap(muzzle);
    map.remap(muzzle1);
}
