/*
 * Flies the player's shuttle and handles its fitting, ghost periods, death and return. At start
 * the current build is turned into stats, sockets and guns. After that, each physics step reads
 * the steering, moves the body, scales the exhaust, passes the trigger to the guns and updates the
 * ghost state. Kill moves the shuttle out of view and schedules respawn, with a ghost period
 * running across both. These steps share the state in ship, whose gun list is filled by LoadShip
 * and then used by the firing, boost and ghost code.
 */
#include "shuttle/my_ship.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "combat/entity_registry.h"
#include "combat/turrets/gun.h"
#include "core/common_log.h"
#include "core/common_state.h"
#include "core/common_text.h"
#include "core/common_time.h"
#include "core/services/camera_shake.h"
#include "core/services/service.h"
#include "cruiser/block_registry.h"
#include "cruiser/mother_block.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/node.h"
#include "platform/render/sprite.h"
#include "presentation/hud_widgets.h"
#include "shuttle/collision_checker.h"
#include "shuttle/items/stuff.h"

namespace {

// 180 divided by pi, for turning the radians of atan2 into the degrees used for headings.
constexpr float kRadToDeg = 57.295776f;
/// Braking per physics step without stick input.
constexpr float kBraking = 0.03f;
constexpr float kGhostAlpha = 0.4f;
/// The dead shuttle waits this far along the negative depth axis, out of view.
constexpr float kOutOfViewDepth = 1000;

/// The signed shortest turn from one heading to another, -180..180 degrees.
float deltaAngle(float from, float to) {
    // The remainder lies between -360 and 360, so one correction is enough. From 170 to -170 the
    // difference is -340, which becomes a turn of 20.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

float axis(const platform::Input& input, platform::KeyCode plus1, platform::KeyCode plus2,
           platform::KeyCode minus1, platform::KeyCode minus2) {
    // Two keys for the same direction count once, and opposite directions cancel to 0.
    const bool plus = input.getKey(plus1) || input.getKey(plus2);
    const bool minus = input.getKey(minus1) || input.getKey(minus2);
    return static_cast<float>(plus) - static_cast<float>(minus);
}

}  // namespace

void MyShip::start() {
    // Fitting comes first, so the health shown at the end of start is that of the fitted hull.
    LoadShip();
    Entity::start();
    ship->sprtRend = node()->getBehaviourInChildren<platform::SpriteRenderer>(true);
    ship->startEmission.clear();
    for (const auto& engine : def.engines) {
        // A missing engine still gets an entry, because fixedUpdate pairs engines and rates by
        // index.
        ship->startEmission.push_back(engine ? engine->rateOverTime : 0);
    }
    ship->TargAngle = node()->rotation();
    // Setting the health to its own value brings the health bar up to date. It causes no shake,
    // since the value does not drop.
    SetHealth(Health());
}

void MyShip::LoadShip() {
    if (ship->loaded) return;
    // Set before the early return below, so flying with the content's own guns also counts as
    // loaded.
    ship->loaded = true;
    ship->guns.clear();
    using Items::Stuff;
    // Without item templates no build is loaded, and the shuttle falls through to the guns already
    // under its sockets.
    if (!Stuff::currentBuild && !Stuff::allItems().empty()) Stuff::LoadBuild();
    const std::shared_ptr<Items::ShuttleBuild> build = Stuff::currentBuild;
    const bool ownHull = build && build->hull && Stuff::Owns(*build->hull);
    if (build && build->hull && !ownHull) {
        Common::DebugLogWarning("The build's hull is not in the inventory: it is not fitted");
    }
    // The build's guns and gadgets depend on its hull: without an owned hull none of them is
    // fitted.
    if (!ownHull) {
        // No hull to fit: the shuttle flies with the guns its content put in the sockets.
        for (const auto& socket : def.GunSockets) {
            if (!socket) continue;
            if (Gun* gun = socket->getBehaviourInChildren<Gun>(true)) ship->guns.emplace_back(gun);
        }
        return;
    }
    // Must come before the guns and gadgets, because it replaces the socket lists they are fitted
    // into.
    fitHull(*build->hull);
    for (std::size_t j = 0; j < build->guns.size(); ++j) {
        const auto& item = build->guns[j];
        if (!item) continue;
        if (!Stuff::Owns(*item)) {
            Common::DebugLogWarning("The gun in socket " + std::to_string(j + 1) +
                                    " is not in the inventory: it is not fitted");
            continue;
        }
        // The build has ten slots, but a hull may have fewer sockets. With two sockets, a gun in
        // slot index 2 is reported as socket 3 and skipped, and it stays in the inventory.
        if (j >= def.GunSockets.size() || !def.GunSockets[j]) {
            Common::DebugLogWarning("The gun in socket " + std::to_string(j + 1) +
                                    " is not fitted: the hull has " +
                                    std::to_string(def.GunSockets.size()) + " gun sockets");
            continue;
        }
        platform::Node* fitted = GetItemNodeAndApply(*item, def.GunSockets[j].get());
        if (Gun* gun = fitted ? fitted->getBehaviourInChildren<Gun>(true) : nullptr) {
            // SetAttackBoost reaches just the guns already in the list, so a newly fitted gun
            // takes the stored boost here.
            gun->def.attackBoost = ship->attackBoost;
            ship->guns.emplace_back(gun);
        }
    }
    // Gadgets beyond the hull's sockets are passed over without a log entry, unlike guns.
    for (std::size_t j = 0; j < build->gadgets.size() && j < def.GadgetSockets.size(); ++j) {
        if (build->gadgets[j] && def.GadgetSockets[j] && Stuff::Owns(*build->gadgets[j])) {
            GetItemNodeAndApply(*build->gadgets[j], def.GadgetSockets[j].get());
        }
    }
}

void MyShip::fitHull(const Items::Hull& hull) {
    hull.ApplyTo(*this);
    if (SpriteRend) {
        // If the library returns no sprite, the shuttle keeps its previous look.
        if (auto look = platform::SpriteLibrary::instance().get(hull.previewSprite)) {
            SpriteRend->sprite = look;
        }
    }
    // The hull brings its own sockets: those the shuttle was built with go.
    for (const auto& socket : def.GunSockets) {
        if (!socket) continue;
        // Switched off before it is handed over for destruction, so the old gun is out of play
        // whenever the node is freed.
        socket->setActive(false);
        platform::engine().destroy(socket.get());
    }
    // The lists must be empty before refilling, so that index i means the hull's socket i, which
    // is how LoadShip matches build slots to sockets.
    def.GunSockets.clear();
    def.GadgetSockets.clear();
    for (std::size_t i = 0; i < hull.GunSockets.size(); ++i) {
        platform::Node* socket = node()->createChild("GunSocket" + std::to_string(i));
        socket->setLocalPosition({hull.GunSockets[i], 0});
        def.GunSockets.emplace_back(socket);
    }
    for (std::size_t i = 0; i < hull.GadgetSockets.size(); ++i) {
        platform::Node* socket = node()->createChild("GadgetSocket" + std::to_string(i));
        socket->setLocalPosition({hull.GadgetSockets[i], 0});
        def.GadgetSockets.emplace_back(socket);
    }
}

platform::Node* MyShip::GetItemNodeAndApply(const Items::Item& it, platform::Node* realSocket) {
    platform::Node* made = it.GetNode(true, realSocket);
    if (!made) return nullptr;
    if (made->parent() != realSocket) made->setParent(realSocket, false);
    // The prefab's own rotation is applied relative to the socket, so an item authored at an angle
    // keeps it. The position is zeroed to sit exactly on the socket.
    made->setLocalRotation(it.prefab ? it.prefab->prototype().rotation() : 0);
    made->setLocalPosition({0, 0, 0});
    return made;
}

void MyShip::TakeHullStats(float maxHP, float maxSpeed, float acceleration, float angularSpeed) {
    // A fitted hull starts at full health. The fields are written directly, so the health bar does
    // not change until SetHealth runs.
    MaxHealth = _curHealth = maxHP;
    def.maxSpeed = maxSpeed;
    def.acceleration = acceleration;
    def.AngularSpeed = angularSpeed;
}

void MyShip::SetAttackBoost(float value) {
    ship->attackBoost = value;
    for (const auto& gun : ship->guns) {
        if (gun) gun->def.attackBoost = value;
    }
}

void MyShip::SetHealth(float value) {
    // Read before Entity::SetHealth runs, because the size of the loss decides the shake.
    const float before = Health();
    if (Common::IsLittleMode && value < before && MaxHealth > 0) {
        // A fall from 80 to 55 with a maximum of 100 gives 0.25; with the default multiplier of
        // 0.5 the shake is 0.125. The clamp keeps a hit larger than the full health at 1.
        const float strength = std::clamp((before - value) / MaxHealth, 0.0f, 1.0f);
        services::service<CameraShake>().Shake(strength * def.camShakeMultiplyer, 0.2f);
    }
    Entity::SetHealth(value);
    if (MyHealthBar* bar = def.healthBar.get()) {
        // The range is set before the value, so the bar measures the new value against the current
        // maximum. Health() is read back to show what was actually stored.
        bar->range.y = MaxHealth;
        if (bar->Value() != Health()) bar->SetValue(Health());
    }
}

glm::vec2 MyShip::SteerDirection() const {
    if (const platform::Joystick* stick = def.joystick.get()) {
        const glm::vec2 d = stick->Direction();
        // A stick at rest does not block the keys; any deflection takes precedence over them.
        if (d.x != 0 || d.y != 0) return d;
    }
    using K = platform::KeyCode;
    const platform::Input& input = platform::engine().input();
    return {axis(input, K::D, K::Right, K::A, K::Left), axis(input, K::W, K::Up, K::S, K::Down)};
}

bool MyShip::ShouldShoot() const {
    if (ship->isGhost) return false;
    const platform::Input& input = platform::engine().input();
    if (input.getKey(platform::KeyCode::F) || input.getKey(platform::KeyCode::Space)) return true;
    return ship->shoot || def.autoShootAlways;
}

// Keeps two measures: velocity moves the body, while the scalar speed sets the exhaust rate in
// fixedUpdate.
void MyShip::FlightStep(glm::vec2 d, float dt) {
    const float heading = node()->rotation();
    const float push = glm::length(d);
    if (push != 0) {
        ship->speed += push * def.acceleration * dt;
        // Thrust follows the nose, not the stick: the stick only sets the heading.
        ship->velocity += glm::vec2(node()->up()) * def.acceleration * dt;
        // With x passed first the angle is measured from straight up, and the minus sign makes
        // right negative: (0, 1) gives 0 and (1, 0) gives -90.
        ship->TargAngle = std::atan2(d.x, d.y) * -kRadToDeg;
    } else {
        // The share is taken per step and not scaled by dt: a speed of 5 becomes 4.85 after one
        // step without input.
        ship->speed += (0 - ship->speed) * kBraking;
        ship->velocity += (glm::vec2{0, 0} - ship->velocity) * kBraking;
        // Releasing the stick leaves no heading error, so the turn ends at once.
        ship->TargAngle = heading;
    }
    const float error = deltaAngle(heading, ship->TargAngle);
    // The turn slows as it nears its target. With the defaults, an error of 90 asks for 360
    // degrees per second and is capped at 180, an error of 10 gives 40, and an error of 0.1 is
    // raised to the minimum of 1.5.
    ship->clamper = std::max(std::abs(error) * def.AngularClamper / 10, def.minAngularSpeed);
    const float maxTurn = std::min(def.AngularSpeed, ship->clamper) * dt;
    // Clamping the error itself keeps the last step from turning past the target.
    const float turned = heading + std::clamp(error, -maxTurn, maxTurn);

    ship->speed = std::min(ship->speed, def.maxSpeed);
    // Scaled as a whole, so the limit changes the length of the velocity and keeps its direction.
    if (glm::length(ship->velocity) > def.maxSpeed) {
        ship->velocity = glm::normalize(ship->velocity) * def.maxSpeed;
    }
    if (platform::RigidBody2D* body = def.rb.get()) {
        body->setRotation(turned);
        // The heading is set outright each step, so spin picked up from a collision must not add
        // to it.
        body->setAngularVelocity(0);
        body->setVelocity(ship->velocity);
    } else {
        node()->setRotation(turned);
    }
}

void MyShip::fixedUpdate() {
    const float dt = platform::engine().time().fixedDeltaTime();
    if (dt <= 0) return;
    FlightStep(SteerDirection(), dt);
    for (std::size_t i = 0; i < def.engines.size() && i < ship->startEmission.size(); ++i) {
        if (platform::ParticleSystem* engine = def.engines[i].get(); engine && def.maxSpeed > 0) {
            // Half the top speed gives half the starting rate. Speed is already capped by
            // FlightStep, so the starting rate is not exceeded.
            engine->rateOverTime = ship->speed * ship->startEmission[i] / def.maxSpeed;
        }
    }
    const bool fire = ShouldShoot();
    for (const auto& gun : ship->guns) {
        if (gun) gun->def.ShouldShoot = fire;
    }
    if (ship->ghostRemainingTime != 0) {
        ship->ghostRemainingTime -= dt;
        if (UIColorTint* tint = def.ghostTime.get()) {
            if (auto* label = dynamic_cast<platform::TextLabel*>(tint->thisElement.get())) {
                label->setText(Common::RoundToString(ship->ghostRemainingTime, 2, false));
            }
        }
    }
    const CollisionChecker* overlap = def.collisionChecker.get();
    // Overlap outranks the timer: the shuttle is made a ghost again on every step while it lasts.
    // Once it is clear, the ghost state ends as soon as no time remains.
    if (overlap && overlap->colliding) {
        SetIsGhost(true);
    } else if (ship->ghostRemainingTime <= 0 && ship->isGhost) {
        SetIsGhost(false);
        ship->ghostResetter.stop();
    }
}

void MyShip::SetIsGhost(bool value) {
    // fixedUpdate may ask for the same state step after step; the work below runs only on a
    // change.
    if (ship->isGhost == value) return;
    ship->isGhost = value;
    if (platform::Collider* solid = def.solid.get()) solid->setEnabled(!value);
    if (platform::SpriteRenderer* sprite = ship->sprtRend.get()) {
        sprite->color.a = value ? kGhostAlpha : 1;
    }
    if (platform::Node* outline = def.ghostOutline.get()) outline->setActive(value);
    for (const auto& socket : def.GunSockets) {
        if (socket) socket->setActive(!value);
    }
    GhostButton* button = def.ghostButton.get();
    if (value) {
        if (button) {
            if (platform::Button* b = button->thisButton.get()) b->setInteractable(false);
        }
        // A ghost is absent from the list of player entities until it turns solid again.
        combat::RemoveEntity(Common::AllPlayerEn, this);
        return;
    }
    // Checked first so the shuttle is not listed twice.
    if (std::find(Common::AllPlayerEn.begin(), Common::AllPlayerEn.end(), this) ==
        Common::AllPlayerEn.end()) {
        Common::AllPlayerEn.emplace_back(this);
    }
    for (const auto& gun : ship->guns) {
        if (gun) gun->node()->setActive(true);
    }
    if (button) button->currentRecoverTime = 0;
}

void MyShip::SetGhostForTime(float time) {
    SetIsGhost(true);
    // A longer ghost period is already running.
    if (time < ship->ghostRemainingTime) return;
    ship->ghostRemainingTime = time;
    if (UIColorTint* tint = def.ghostTime.get()) {
        if (auto* label = dynamic_cast<platform::TextLabel*>(tint->thisElement.get())) {
            label->setText(Common::RoundToString(time, 2, true));
        }
        // The fades are part of the period: 15 seconds with fades of 0.5 each leaves 14 for the
        // middle. A period shorter than its fades gives 0.
        tint->Flash(std::max(0.0f, time - tint->InTintDuration - tint->OutTintDuration));
    }
    // An earlier timer left running would end the new, longer period too soon.
    ship->ghostResetter.stop();
    const platform::Ref<MyShip> self = this;
    ship->ghostResetter = Common::doSmthLater(
        [self] {
            if (MyShip* s = self.get()) s->SetIsGhost(false);
        },
        time, Common::alwaysActiveMono.get(), false);
}

void MyShip::Kill(bool /*dummy*/) {
    // Further hits while waiting for the respawn must not cause a second explosion or a second
    // respawn.
    if (killed) return;
    killed = true;
    PlaceExplosion(true, false);
    const glm::vec3 at = node()->position();
    // Remembered because the next step changes the depth; respawn puts it back.
    ship->posZ = at.z;
    node()->setPosition({at.x, at.y, at.z - kOutOfViewDepth});
    if (def.shakeCameraOnDeath)
        services::service<CameraShake>().Shake(def.camShakeMultiplyer, 0.3f);
    const platform::Ref<MyShip> self = this;
    Common::doSmthLater(
        [self] {
            if (MyShip* s = self.get()) s->respawn();
        },
        def.respawnTime, Common::alwaysActiveMono.get(), false);
    // The period starts at the death, not at the respawn: with the defaults of 15 and 1, about 14
    // seconds remain after the return.
    SetGhostForTime(def.deathGhostTime);
}

void MyShip::respawn() {
    if (const MotherBlock* core = Common::motherBlock.get()) {
        const glm::vec3 there = core->node()->position();
        node()->setPosition({there.x, there.y, ship->posZ});
        // The body receives the same place as the node, so the two agree when physics continues.
        if (platform::RigidBody2D* body = def.rb.get()) body->setPosition({there.x, there.y});
    }
    killed = false;
    SetHealth(MaxHealth);
}

// After a copy, these references must lead to the copy's own parts. The joystick, health bar and
// ghost controls are not remapped and keep their targets.
void MyShip::remapReferences(const platform::CloneMap& map) {
    Entity::remapReferences(map);
    map.remap(def.rb);
    map.remap(def.solid);
    map.remap(def.Collector);
    for (auto& engine : def.engines) map.remap(engine);
    map.remap(def.ghostOutline);
    for (auto& socket : def.GunSockets) map.remap(socket);
    for (auto& socket : def.GadgetSockets) map.remap(socket);
    map.remap(def.collisionChecker);
}
