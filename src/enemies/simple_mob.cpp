#include "enemies/simple_mob.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "combat/entity_registry.h"
#include "combat/game_clock.h"
#include "combat/projectiles/rocket.h"
#include "core/common_math.h"
#include "core/common_time.h"
#include "enemies/shield_mob.h"
#include "platform/engine.h"
#include "platform/physics/layers.h"

namespace {

constexpr float kRadToDeg = 57.295776f;
constexpr float kDegToRad = 0.017453292f;
constexpr float kArrivalDistance = 0.15f;
constexpr float kSnapSquaredDistance = 0.0005f;
constexpr float kCirclingAngle = 30;
constexpr float kSearchStart = 1e10f;
constexpr float kProtectorSearchStart = 9999999;

float squaredLength(glm::vec3 v) {
    return glm::dot(v, v);
}

/// The unit vector along v; zero for a vector too short to have a direction.
template <class V>
V unit(V v) {
    const float length = glm::length(v);
    return length > 1e-5f ? v / length : V(0);
}

glm::vec2 rotated(glm::vec2 v, float degrees) {
    const float c = std::cos(degrees * kDegToRad);
    const float s = std::sin(degrees * kDegToRad);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

SimpleMob::SimpleMob(const SimpleMob& other)
    : Cloneable(other),
      attackBoost(other.attackBoost),
      UpdateTime(other.UpdateTime),
      rotationSpeed(other.rotationSpeed),
      _speed(other._speed),
      Acceleration(other.Acceleration),
      AngularOffset(other.AngularOffset),
      Engines(other.Engines),
      moveType(other.moveType),
      changeDirectionChance(other.changeDirectionChance),
      preferableDistance(other.preferableDistance),
      TargetSearchType(other.TargetSearchType),
      searchProtector(other.searchProtector),
      maxProtectorDistance(other.maxProtectorDistance),
      isBulletRocket(other.isBulletRocket),
      attackDistance(other.attackDistance),
      myGuns(other.myGuns),
      bullets(other.bullets),
      shotsPerSec(other.shotsPerSec),
      bulletLifeSpan(other.bulletLifeSpan),
      MuzzleOffset(other.MuzzleOffset),
      Muzzle(other.Muzzle),
      changeRotationCheckInterval(other.changeRotationCheckInterval) {
    // Pools, target and flight state belong to the running original alone.
}

SimpleMob::~SimpleMob() = default;

std::optional<std::vector<float>> SimpleMob::getGunDamage(int gunIndex) const {
    if (gunIndex < 0 || static_cast<std::size_t>(gunIndex) >= myGuns.size()) return std::nullopt;
    const auto& damage = myGuns[static_cast<std::size_t>(gunIndex)].damage;
    return Common::MultiplyArray(damage ? &*damage : nullptr, attackBoost);
}

glm::vec3 SimpleMob::position() const {
    return node()->position();
}

void SimpleMob::start() {
    en = node()->getBehaviour<Entity>();
    rb = node()->getBehaviour<platform::RigidBody2D>();
    searchCriteria = Pathfinder::GetFuncBySearchType(TargetSearchType);
    if (Entity* entity = en.get()) {
        platform::Ref<SimpleMob> self = this;
        Common::Action previous = std::move(entity->onDeath);
        entity->onDeath = [self, previous = std::move(previous)] {
            if (previous) previous();
            if (SimpleMob* mob = self.get()) mob->OnDeath();
        };
    }
    curTargetPoint = glm::vec2(position());

    const std::size_t guns = myGuns.size();
    lastShotTime.assign(guns, 0.0f);
    pool.clear();
    for (std::size_t k = 0; k < guns; ++k) pool.push_back(std::make_shared<BulletPool>());
    startEmission.clear();
    for (const auto& flame : Engines) {
        startEmission.push_back(flame ? flame->rateOverTime : 0.0f);
    }

    const int enemyBullets = platform::Layers::NameToLayer("EnemyBullets");
    for (std::size_t k = 0; k < guns; ++k) {
        const float rate = k < shotsPerSec.size() ? shotsPerSec[k] : 0.0f;
        const float life = k < bulletLifeSpan.size() ? bulletLifeSpan[k] : 0.0f;
        const int count = static_cast<int>(rate * life + 1.5f);
        const platform::Template* shotTemplate = k < bullets.size() ? bullets[k].get() : nullptr;
        if (!shotTemplate || count <= 0) continue;
        pool[k]->reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            platform::Node* made = shotTemplate->instantiate(nullptr, position(), 0);
            Bullet* shot =
                isBulletRocket ? made->getBehaviour<Rocket>() : made->getBehaviour<Bullet>();
            if (!shot) {
                // A template without the projectile this ship fires is of no use here.
                platform::engine().destroy(made);
                continue;
            }
            made->setActive(false);
            made->setLayer(enemyBullets);
            shot->pool = pool[k];
            pool[k]->pushBack(shot);
        }
    }
    created_ = true;
}

void SimpleMob::fixedUpdate() {
    if (!created_) return;
    const float now = Common::GameClock();
    if (now - _lastTargetCheckTime > UpdateTime) {
        _lastTargetCheckTime = now;
        if (searchProtector) FindProtector();
        FindTarget();
    }

    const platform::Node* aim = target.get();
    Rotate(aim ? aim->position() : glm::vec3(curTargetPoint, position().z));

    const float step = platform::engine().time().fixedDeltaTime();
    const float d = Move(glm::vec3(curTargetPoint, position().z), step);

    if (moveType == MoveTypes::NonStop) {
        if (now - lastCheck > changeRotationCheckInterval) {
            lastCheck = now;
            if (platform::engine().random().value() > 1 - changeDirectionChance) {
                goingRight = !goingRight;
            }
        }
        if (const platform::Node* t = target.get()) {
            const glm::vec2 there(t->position());
            const glm::vec2 dir = unit(there - glm::vec2(position()));
            const float angle = goingRight ? kCirclingAngle : -kCirclingAngle;
            curTargetPoint = there - rotated(dir * preferableDistance, angle);
        }
    } else if (moveType == MoveTypes::DotStop && d < kArrivalDistance) {
        ++reachedShip;
        curTargetPoint = pickDotStopPoint();
    }

    Shoot();
}

glm::vec2 SimpleMob::pickDotStopPoint() {
    platform::Random& random = platform::engine().random();
    const glm::vec2 here(position());
    const platform::Node* t = target.get();
    if (!t) return here + glm::vec2(-200, 0);
    const glm::vec2 there(t->position());
    if (reachedShip == 1) {
        return there - unit(there - here) * preferableDistance + random.insideUnitCircle();
    }
    // Sidestep to either side of the line to the centre, then back off from it.
    const float side = random.value() > 0.5f ? -0.7f : preferableDistance * 0.7f;
    const glm::vec2 right(node()->right());
    const ShieldMob* carrier = protector.get();
    const PowerShield* shield = carrier ? carrier->powerShield.get() : nullptr;
    if (shield) {
        const glm::vec2 centre(carrier->node()->position());
        const glm::vec2 v = unit((centre - here) + right * side);
        return centre - v * (shield->radius / 4.6f) + random.insideUnitCircle();
    }
    const glm::vec2 v = unit((there - here) + right * side);
    return there - v * preferableDistance + random.insideUnitCircle();
}

float SimpleMob::Move(glm::vec3 point, float DeltaTime, std::optional<glm::vec3> /*nextPoint*/) {
    const glm::vec3 start = position();
    platform::RigidBody2D* body = rb.get();
    const float top = Speed();
    if (moveType == MoveTypes::DotStop) {
        const float braking = currentSpeed * currentSpeed / (2 * Acceleration);
        const float squared = squaredLength(point - start);
        if (squared >= braking * braking) {
            currentSpeed += Acceleration * DeltaTime;
        } else {
            currentSpeed -= Acceleration * DeltaTime;
        }
        currentSpeed = std::clamp(currentSpeed, 0.0f, std::max(top, 0.0f));
        if (body) {
            if (squared < kSnapSquaredDistance) {
                body->MovePosition(glm::vec2(point));
            } else {
                const glm::vec2 towards = unit(glm::vec2(point - start));
                body->MovePosition(glm::vec2(start) + towards * currentSpeed * DeltaTime);
            }
        }
    } else if (moveType == MoveTypes::NonStop) {
        curSpeed += unit(point - start) * Acceleration * DeltaTime;
        const float length = glm::length(curSpeed);
        const float limit = std::max(top, 0.0f);
        if (length > limit) curSpeed = length > 0 ? curSpeed * (limit / length) : curSpeed;
        currentSpeed = glm::length(curSpeed);
        if (body) body->MovePosition(glm::vec2(start + curSpeed * DeltaTime));
    }
    for (std::size_t e = 0; e < Engines.size() && e < startEmission.size(); ++e) {
        // A ship whose top speed has been taken away shows no flame rather than a broken one.
        if (platform::ParticleSystem* flame = Engines[e].get()) {
            flame->rateOverTime = top > 0 ? currentSpeed * startEmission[e] / top : 0.0f;
        }
    }
    return glm::distance(glm::vec2(start), glm::vec2(point));
}

void SimpleMob::Rotate(glm::vec3 targetPos) {
    const glm::vec3 here = position();
    const float wanted =
        std::atan2(targetPos.y - here.y, targetPos.x - here.x) * kRadToDeg + AngularOffset;
    const float current = node()->rotation();
    const float maxStep = rotationSpeed * platform::engine().time().fixedDeltaTime();
    const float turn = std::clamp(Common::ToSignedAngle(wanted - current), -maxStep, maxStep);
    if (platform::RigidBody2D* body = rb.get()) {
        body->setRotation(current + turn);
    } else {
        node()->setRotation(current + turn);
    }
}

void SimpleMob::FindTarget() {
    auto& list = Common::AllPlayerEn;
    const platform::Node& self = *node();
    const float preferredSquared = preferableDistance * preferableDistance;
    const std::any extra = preferableDistance;
    float best = kSearchStart;
    std::size_t i = 0;
    while (i < list.size()) {
        const Entity* candidate = list[i].get();
        if (!candidate) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        const platform::Node& other = *candidate->node();
        const float score =
            searchCriteria
                ? searchCriteria(self, other, extra)
                : std::abs(squaredLength(other.position() - self.position()) - preferredSquared);
        if (score < best) {
            best = score;
            target = candidate->node();
        }
        ++i;
    }
}

void SimpleMob::FindProtector() {
    float best = kProtectorSearchStart;
    platform::Ref<ShieldMob> nearest;
    for (const auto& ref : Common::shieldMobs) {
        const ShieldMob* carrier = ref.get();
        if (!carrier) continue;
        const float d = squaredLength(carrier->node()->position() - position());
        if (d < best) {
            best = d;
            nearest = ref;
        }
    }
    protector = nearest && best <= maxProtectorDistance * maxProtectorDistance ? nearest : nullptr;
}

void SimpleMob::Shoot() {
    const platform::Node* t = target.get();
    if (!t) return;
    if (squaredLength(t->position() - position()) > attackDistance * attackDistance) return;
    const float now = Common::GameClock();
    const platform::Ref<SimpleMob> self = this;
    // Guns added after the creation step have no pool and no shot time: they stay silent.
    const std::size_t guns = std::min(myGuns.size(), lastShotTime.size());
    for (std::size_t k = 0; k < guns; ++k) {
        const float rate = k < shotsPerSec.size() ? shotsPerSec[k] : 0.0f;
        if (!(now > lastShotTime[k] + 1 / rate)) continue;
        const int gun = static_cast<int>(k);
        if (k < Muzzle.size()) {
            const float offset = std::abs(k < MuzzleOffset.size() ? MuzzleOffset[k] : 0.0f);
            platform::Ref<platform::Animator> flash = Muzzle[k];
            if (platform::Animator* animator = flash.get()) animator->SetBool("Go", true);
            Common::doSmthLater(
                [flash] {
                    if (platform::Animator* animator = flash.get()) animator->SetBool("Go", false);
                },
                std::max(0.03f, offset * 0.8f), this);
            Common::doSmthLater(
                [self, gun] {
                    if (SimpleMob* mob = self.get()) mob->CreateShot(gun);
                },
                offset, this);
        } else {
            CreateShot(gun);
        }
        lastShotTime[k] = now;
    }
}

void SimpleMob::CreateShot(int gunID) {
    if (gunID < 0 || static_cast<std::size_t>(gunID) >= pool.size()) return;
    const auto k = static_cast<std::size_t>(gunID);
    // An empty pool (every projectile still in flight) or a blocked one skips the shot.
    Bullet* shot = pool[k]->front();
    if (!shot) return;
    platform::Node* shotNode = shot->node();
    shotNode->setActive(true);
    // A gun without a muzzle fires from the ship itself.
    const platform::Animator* muzzle = k < Muzzle.size() ? Muzzle[k].get() : nullptr;
    const platform::Node& from = muzzle ? *muzzle->node() : *node();
    shotNode->setPosition(from.position());
    shotNode->setRotation(from.rotation() + 180);
    const platform::RigidBody2D* body = rb.get();
    const glm::vec2 velocity = body ? body->velocity() : glm::vec2(0, 0);
    if (k < myGuns.size() && myGuns[k].damage) {
        if (auto damage = getGunDamage(gunID)) shot->Damage = std::move(*damage);
    }
    shot->Init(k < bulletLifeSpan.size() ? bulletLifeSpan[k] : 0.0f, velocity, 0);
    if (auto* rocket = dynamic_cast<Rocket*>(shot)) {
        rocket->target = target;
        rocket->targets = &Common::AllPlayerEn;
    }
    // A hit in the launch itself may already have put the projectile back at the end.
    if (pool[k]->front() == shot) pool[k]->popFront();
    if (k < myGuns.size()) {
        if (platform::AudioSource* source = myGuns[k].audioSource.get()) {
            source->clip = myGuns[k].shootSound;
            source->Play();
        }
    }
}

void SimpleMob::onCollisionEnter(const platform::Collision& collision) {
    if (moveType != MoveTypes::DotStop || collision.contactCount < 1) return;
    const platform::Collider* other = collision.collider;
    const platform::Node* otherNode = other ? other->node() : nullptr;
    if (!otherNode || otherNode->layer() != platform::Layers::NameToLayer("Default")) return;
    curTargetPoint = collision.points[0] + collision.normal * preferableDistance;
}

void SimpleMob::OnDeath() {
    ReleasePools();
    node()->sendMessageUpwards("MinusOne");
}

void SimpleMob::ReleasePools() {
    if (released_) return;
    released_ = true;
    platform::Engine& engine = platform::engine();
    for (std::size_t k = 0; k < pool.size(); ++k) {
        const auto& items = pool[k]->items();
        for (std::size_t j = 0; j < items.size(); ++j) {
            if (Bullet* shot = items[j].get()) {
                engine.destroy(shot->node(),
                               static_cast<float>(k) * 0.25f + static_cast<float>(j) / 50.0f);
            }
        }
        pool[k]->block();
    }
}

void SimpleMob::onDestroy() {
    // A ship taken away without dying must not leave its idle projectiles in the scene.
    ReleasePools();
}

void SimpleMob::remapReferences(const platform::CloneMap& map) {
    for (auto& flame : Engines) map.remap(flame);
    for (auto& muzzle : Muzzle) map.remap(muzzle);
    for (auto& gun : myGuns) {
        map.remap(gun.gun);
        map.remap(gun.audioSource);
    }
}
