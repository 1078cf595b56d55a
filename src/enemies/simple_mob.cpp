/*
 * Flies and fires an enemy ship: it picks a player entity, turns towards it, moves to a path point
 * and shoots pooled projectiles. The start step must finish first, since it fills the pools and
 * per-gun lists that later steps index. A physics step then runs a search if one is due, Rotate,
 * Move, the choice of the next path point and Shoot, in that order, handing the target and path
 * point along in state. Death and removal both end in ReleasePools, which blocks the pools so that
 * shots still waiting on a muzzle delay come to nothing.
 */
#include "enemies/simple_mob.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "combat/entity_registry.h"
#include "combat/game_clock.h"
#include "combat/projectiles/pool_fill.h"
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
// Squared units: the ship is put exactly on its point once it is within about 0.022 units.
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

/// A rocket ship's pool takes rockets only.
Bullet* pickRocket(platform::Node& made) {
    return made.getBehaviour<Rocket>();
}

glm::vec2 rotated(glm::vec2 v, float degrees) {
    const float c = std::cos(degrees * kDegToRad);
    const float s = std::sin(degrees * kDegToRad);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

SimpleMob::~SimpleMob() = default;

std::optional<std::vector<float>> SimpleMob::getGunDamage(int gunIndex) const {
    if (gunIndex < 0 || static_cast<std::size_t>(gunIndex) >= def.myGuns.size())
        return std::nullopt;
    const auto& damage = def.myGuns[static_cast<std::size_t>(gunIndex)].damage;
    return Common::MultiplyArray(damage ? &*damage : nullptr, def.attackBoost);
}

glm::vec3 SimpleMob::position() const {
    return node()->position();
}

void SimpleMob::start() {
    state->en = node()->getBehaviour<Entity>();
    state->rb = node()->getBehaviour<platform::RigidBody2D>();
    state->searchCriteria = Pathfinder::GetFuncBySearchType(def.TargetSearchType);
    if (Entity* entity = state->en.get()) {
        platform::Ref<SimpleMob> self = this;
        // The earlier handler is moved into the new one and runs first, so it is not lost. The
        // ship is held by a Ref and looked up only when death comes.
        Common::Action previous = std::move(entity->onDeath);
        entity->onDeath = [self, previous = std::move(previous)] {
            if (previous) previous();
            if (SimpleMob* mob = self.get()) mob->OnDeath();
        };
    }
    state->curTargetPoint = glm::vec2(position());

    const std::size_t guns = def.myGuns.size();
    state->lastShotTime.assign(guns, 0.0f);
    state->pool.clear();
    for (std::size_t k = 0; k < guns; ++k) state->pool.push_back(std::make_shared<BulletPool>());
    state->startEmission.clear();
    for (const auto& flame : def.Engines) {
        // A missing flame still takes a slot, which keeps the indices in step with Engines for
        // Move.
        state->startEmission.push_back(flame ? flame->rateOverTime : 0.0f);
    }

    const int enemyBullets = platform::Layers::NameToLayer("EnemyBullets");
    const ShotPicker pick = def.isBulletRocket ? &pickRocket : &PickBullet;
    for (std::size_t k = 0; k < guns; ++k) {
        const float rate = k < def.shotsPerSec.size() ? def.shotsPerSec[k] : 0.0f;
        const float life = k < def.bulletLifeSpan.size() ? def.bulletLifeSpan[k] : 0.0f;
        const platform::Template* shot = k < def.bullets.size() ? def.bullets[k].get() : nullptr;
        FillPool(state->pool[k], {.shot = shot,
                                  .count = PoolCountFor(rate, life),
                                  .at = position(),
                                  .layer = enemyBullets,
                                  .pick = pick});
    }
    // Set last: fixedUpdate here and in ShieldMob returns early until the pools and lists exist.
    state->created = true;
}

void SimpleMob::fixedUpdate() {
    if (!state->created) return;
    const float now = combat::GameClock();
    if (now - state->_lastTargetCheckTime > def.UpdateTime) {
        state->_lastTargetCheckTime = now;
        if (def.searchProtector) FindProtector();
        FindTarget();
    }

    const platform::Node* aim = state->target.get();
    Rotate(aim ? aim->position() : glm::vec3(state->curTargetPoint, position().z));

    const float step = platform::engine().time().fixedDeltaTime();
    // Heads for the point chosen in an earlier step; one picked below counts from the next step.
    // The distance d is measured before this move.
    const float d = Move(glm::vec3(state->curTargetPoint, position().z), step);

    if (def.moveType == MoveTypes::NonStop) {
        if (now - state->lastCheck > def.changeRotationCheckInterval) {
            state->lastCheck = now;
            if (platform::engine().random().value() > 1 - def.changeDirectionChance) {
                state->goingRight = !state->goingRight;
            }
        }
        if (const platform::Node* t = state->target.get()) {
            const glm::vec2 there(t->position());
            const glm::vec2 dir = unit(there - glm::vec2(position()));
            const float angle = state->goingRight ? kCirclingAngle : -kCirclingAngle;
            // The point lies on the circle of preferableDistance round the target, 30 degrees off
            // the ship's own bearing, and shifts as the ship moves, so the ship keeps circling.
            // With the target at (0, 0), the ship at (10, 0) and a distance of 10, goingRight
            // gives about (8.66, 5).
            state->curTargetPoint = there - rotated(dir * def.preferableDistance, angle);
        }
    } else if (def.moveType == MoveTypes::DotStop && d < kArrivalDistance) {
        ++state->reachedShip;
        state->curTargetPoint = pickDotStopPoint();
    }

    Shoot();
}

// Chooses where a DotStop ship heads after an arrival. The caller raises reachedShip first, so 1
// means the straight approach and higher counts mean sidesteps. The path point starts on the ship
// itself, which makes the first arrival come at once.
glm::vec2 SimpleMob::pickDotStopPoint() {
    platform::Random& random = platform::engine().random();
    const glm::vec2 here(position());
    const platform::Node* t = state->target.get();
    if (!t) return here + glm::vec2(-200, 0);
    const glm::vec2 there(t->position());
    if (state->reachedShip == 1) {
        return there - unit(there - here) * def.preferableDistance + random.insideUnitCircle();
    }
    // Sidestep to either side of the line to the centre, then back off from it.
    const float side = random.value() > 0.5f ? -0.7f : def.preferableDistance * 0.7f;
    const glm::vec2 right(node()->right());
    const ShieldMob* carrier = state->protector.get();
    const PowerShield* shield = carrier ? carrier->LiveShield() : nullptr;
    // A live shield makes the carrier the centre in place of the target, at a distance that
    // follows the shield's current radius.
    if (shield) {
        const glm::vec2 centre(carrier->node()->position());
        const glm::vec2 v = unit((centre - here) + right * side);
        return centre - v * (shield->state->radius / 4.6f) + random.insideUnitCircle();
    }
    const glm::vec2 v = unit((there - here) + right * side);
    return there - v * def.preferableDistance + random.insideUnitCircle();
}

// Advances one step and returns the flat distance to the point from before it. DotStop speeds up
// and brakes on the straight line to the point; NonStop steers a velocity vector and so flies
// curves.
float SimpleMob::Move(glm::vec3 point, float DeltaTime, std::optional<glm::vec3> /*nextPoint*/) {
    const glm::vec3 start = position();
    platform::RigidBody2D* body = state->rb.get();
    const float top = Speed();
    if (def.moveType == MoveTypes::DotStop) {
        // Braking from speed v takes v * v / (2 * a) units. At speed 4 and acceleration 2 that is
        // 4 units: 5 units away the ship still accelerates (25 >= 16), 3 units away it slows down
        // (9 < 16).
        const float braking = state->currentSpeed * state->currentSpeed / (2 * def.Acceleration);
        const float squared = squaredLength(point - start);
        if (squared >= braking * braking) {
            state->currentSpeed += def.Acceleration * DeltaTime;
        } else {
            state->currentSpeed -= def.Acceleration * DeltaTime;
        }
        // std::clamp needs an upper bound that is not below the lower one, hence the guard against
        // a negative top speed.
        state->currentSpeed = std::clamp(state->currentSpeed, 0.0f, std::max(top, 0.0f));
        if (body) {
            if (squared < kSnapSquaredDistance) {
                body->MovePosition(glm::vec2(point));
            } else {
                const glm::vec2 towards = unit(glm::vec2(point - start));
                body->MovePosition(glm::vec2(start) + towards * state->currentSpeed * DeltaTime);
            }
        }
    } else if (def.moveType == MoveTypes::NonStop) {
        state->curSpeed += unit(point - start) * def.Acceleration * DeltaTime;
        const float length = glm::length(state->curSpeed);
        const float limit = std::max(top, 0.0f);
        // Scaling the whole vector keeps the heading: (6, 8) under a limit of 5 is halved to (3,
        // 4).
        if (length > limit)
            state->curSpeed = length > 0 ? state->curSpeed * (limit / length) : state->curSpeed;
        state->currentSpeed = glm::length(state->curSpeed);
        if (body) body->MovePosition(glm::vec2(start + state->curSpeed * DeltaTime));
    }
    for (std::size_t e = 0; e < def.Engines.size() && e < state->startEmission.size(); ++e) {
        // A ship whose top speed has been taken away shows no flame rather than a broken one.
        if (platform::ParticleSystem* flame = def.Engines[e].get()) {
            flame->rateOverTime =
                top > 0 ? state->currentSpeed * state->startEmission[e] / top : 0.0f;
        }
    }
    return glm::distance(glm::vec2(start), glm::vec2(point));
}

void SimpleMob::Rotate(glm::vec3 targetPos) {
    const glm::vec3 here = position();
    const float wanted =
        std::atan2(targetPos.y - here.y, targetPos.x - here.x) * kRadToDeg + def.AngularOffset;
    const float current = node()->rotation();
    const float maxStep = def.rotationSpeed * platform::engine().time().fixedDeltaTime();
    const float turn = std::clamp(Common::ToSignedAngle(wanted - current), -maxStep, maxStep);
    if (platform::RigidBody2D* body = state->rb.get()) {
        body->setRotation(current + turn);
    } else {
        node()->setRotation(current + turn);
    }
}

// Keeps the lowest score; on a tie the earlier entry stays, and with no entries the target is not
// touched. Entries whose entity is gone are erased from the shared list on the way, and the index
// then stays put because the next entry has slid into its place.
void SimpleMob::FindTarget() {
    auto& list = Common::AllPlayerEn;
    const platform::Node& self = *node();
    const float preferredSquared = def.preferableDistance * def.preferableDistance;
    const std::any extra = def.preferableDistance;
    float best = kSearchStart;
    std::size_t i = 0;
    while (i < list.size()) {
        const Entity* candidate = list[i].get();
        if (!candidate) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        const platform::Node& other = *candidate->node();
        // Without a criterion the ship favours the target nearest to its preferred range: at 10, a
        // target 9 away scores 19 and beats one 12 away, which scores 44.
        const float score =
            state->searchCriteria
                ? state->searchCriteria(self, other, extra)
                : std::abs(squaredLength(other.position() - self.position()) - preferredSquared);
        if (score < best) {
            best = score;
            state->target = candidate->node();
        }
        ++i;
    }
}

void SimpleMob::FindProtector() {
    float best = kProtectorSearchStart;
    platform::Ref<ShieldMob> nearest;
    for (const auto& ref : Common::shieldMobs) {
        const ShieldMob* carrier = ref.get();
        // A carrier of a wave not shown yet protects nobody.
        if (!carrier || !carrier->node()->activeInHierarchy()) continue;
        const float d = squaredLength(carrier->node()->position() - position());
        if (d < best) {
            best = d;
            nearest = ref;
        }
    }
    // Finding no carrier in range clears the old protector, so an escort does not stay tied to one
    // out of reach.
    state->protector =
        nearest && best <= def.maxProtectorDistance * def.maxProtectorDistance ? nearest : nullptr;
}

void SimpleMob::Shoot() {
    const platform::Node* t = state->target.get();
    if (!t) return;
    if (squaredLength(t->position() - position()) > def.attackDistance * def.attackDistance) return;
    const float now = combat::GameClock();
    const platform::Ref<SimpleMob> self = this;
    // Guns added after the creation step have no pool and no shot time: they stay silent.
    const std::size_t guns = std::min(def.myGuns.size(), state->lastShotTime.size());
    for (std::size_t k = 0; k < guns; ++k) {
        const float rate = k < def.shotsPerSec.size() ? def.shotsPerSec[k] : 0.0f;
        // A rate of 2 allows a shot every 0.5 on the clock. A rate of 0 makes the wait infinite,
        // so the gun stays silent.
        if (!(now > state->lastShotTime[k] + 1 / rate)) continue;
        const int gun = static_cast<int>(k);
        if (k < def.Muzzle.size()) {
            const float offset = std::abs(k < def.MuzzleOffset.size() ? def.MuzzleOffset[k] : 0.0f);
            platform::Ref<platform::Animator> flash = def.Muzzle[k];
            if (platform::Animator* animator = flash.get()) animator->SetBool("Go", true);
            // The flash lasts 0.4 for an offset of 0.5 and so ends before the shot appears; an
            // offset of 0 still shows it for 0.03.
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
        // Taken when the shot is triggered, so the muzzle delay does not stretch the firing
        // interval.
        state->lastShotTime[k] = now;
    }
}

void SimpleMob::CreateShot(int gunID) {
    if (gunID < 0 || static_cast<std::size_t>(gunID) >= state->pool.size()) return;
    const auto k = static_cast<std::size_t>(gunID);
    // An empty pool (every projectile still in flight) or a blocked one skips the shot.
    Bullet* shot = state->pool[k]->front();
    if (!shot) return;
    platform::Node* shotNode = shot->node();
    shotNode->setActive(true);
    // A gun without a muzzle fires from the ship itself.
    const platform::Animator* muzzle = k < def.Muzzle.size() ? def.Muzzle[k].get() : nullptr;
    const platform::Node& from = muzzle ? *muzzle->node() : *node();
    shotNode->setPosition(from.position());
    shotNode->setRotation(from.rotation() + 180);
    const platform::RigidBody2D* body = state->rb.get();
    const glm::vec2 velocity = body ? body->velocity() : glm::vec2(0, 0);
    // Worked out for each shot, so a changed attackBoost counts from the next one. A gun without
    // damage of its own leaves the projectile's damage as it is.
    if (k < def.myGuns.size() && def.myGuns[k].damage) {
        if (auto damage = getGunDamage(gunID)) shot->def.Damage = std::move(*damage);
    }
    shot->Init(k < def.bulletLifeSpan.size() ? def.bulletLifeSpan[k] : 0.0f, velocity, 0);
    if (auto* rocket = dynamic_cast<Rocket*>(shot)) {
        rocket->rocketState->target = state->target;
        rocket->rocketState->targets = &Common::AllPlayerEn;
    }
    // A hit in the launch itself may already have put the projectile back at the end.
    if (state->pool[k]->front() == shot) state->pool[k]->popFront();
    if (k < def.myGuns.size()) {
        if (platform::AudioSource* source = def.myGuns[k].audioSource.get()) {
            source->clip = def.myGuns[k].shootSound;
            source->Play();
        }
    }
}

// A DotStop ship that bumps into something on this layer backs off along the contact normal:
// contact (3, 0), normal (-1, 0) and distance 5 give (-2, 0). ShieldMob overrides this without
// calling it, so carriers do not back off this way.
void SimpleMob::onCollisionEnter(const platform::Collision& collision) {
    if (def.moveType != MoveTypes::DotStop || collision.contactCount < 1) return;
    const platform::Collider* other = collision.collider;
    const platform::Node* otherNode = other ? other->node() : nullptr;
    if (!otherNode || otherNode->layer() != platform::Layers::NameToLayer("Default")) return;
    state->curTargetPoint = collision.points[0] + collision.normal * def.preferableDistance;
}

void SimpleMob::OnDeath() {
    ReleasePools();
    // LevelWave counts the ship off on this message. onDestroy does not send it, so removal
    // without death leaves the count as it is.
    node()->sendMessageUpwards("MinusOne");
}

void SimpleMob::ReleasePools() {
    // Both OnDeath and onDestroy come here; the flag keeps a second call from scheduling the
    // projectiles again.
    if (state->released) return;
    state->released = true;
    platform::Engine& engine = platform::engine();
    for (std::size_t k = 0; k < state->pool.size(); ++k) {
        const auto& items = state->pool[k]->items();
        for (std::size_t j = 0; j < items.size(); ++j) {
            if (Bullet* shot = items[j].get()) {
                // The delays spread the destruction over time: item 10 of gun 1 goes after 0.25 +
                // 0.2 = 0.45.
                engine.destroy(shot->node(),
                               static_cast<float>(k) * 0.25f + static_cast<float>(j) / 50.0f);
            }
        }
        state->pool[k]->block();
    }
}

void SimpleMob::onDestroy() {
    // A ship taken away without dying must not leave its idle projectiles in the scene.
    ReleasePools();
}

// Redirects a copy's references to parts of the ship through the clone map. ShieldMob calls this
// first and then adds its shield; a new field that refers to a part of the ship belongs here too.
void SimpleMob::remapReferences(const platform::CloneMap& map) {
    for (auto& flame : def.Engines) map.remap(flame);
    for (auto& muzzle : def.Muzzle) map.remap(muzzle);
    for (auto& gun : def.myGuns) {
        map.remap(gun.gun);
        map.remap(gun.audioSource);
    }
}
