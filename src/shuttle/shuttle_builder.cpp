/*
 * Assembles the player's shuttle in code from its content values: body, colliders, sprite, exhaust
 * and one starting gun. buildShuttle creates the node and calls the helpers for exhaust and gun,
 * then stores references to the parts in the ship's def, through which MyShip later drives them.
 * Sizes are given in world units and divided by the scale of their node, so a changed scale needs
 * its divisors changed as well.
 */
#include "shuttle/shuttle_builder.h"

#include <memory>

#include "combat/projectiles/bullet.h"
#include "combat/turrets/gun.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "shuttle/collision_checker.h"
#include "shuttle/my_ship.h"

namespace shuttle {
namespace {

using platform::Node;

// In world units; at the node's scale of 0.8 the collider gets a local radius of 0.4.
constexpr float kBodyRadius = 0.32f;
/// A little wider than the body, so the overlap with the cruiser is seen before a bump.
constexpr float kOverlapRadius = 0.4f;
constexpr float kShotRadius = 0.06f;
constexpr float kExhaustRate = 40;

// Builds the shot outside the scene and wraps it as a template for the gun to hold.
std::shared_ptr<platform::Template> makeShotTemplate() {
    auto root = std::make_unique<Node>("ShuttleShot");
    root->setLocalScale({0.12f, 0.25f, 1});
    root->addBehaviour<Bullet>();
    auto* body = root->addBehaviour<platform::RigidBody2D>();
    body->setGravityScale(0);
    root->addBehaviour<platform::CircleCollider2D>(kShotRadius / 0.12f);
    auto* sprite = root->addBehaviour<platform::SpriteRenderer>();
    sprite->sprite = platform::SpriteLibrary::instance().get("dot");
    sprite->color = {0.6f, 1, 0.9f, 1};
    sprite->sortingOrder = 25;
    return std::make_shared<platform::Template>(std::move(root));
}

Gun* fitGun(Node* socket, const ShuttleGunContent& content) {
    Node* gunNode = socket->createChild("Gun");
    auto* gun = gunNode->addBehaviour<Gun>();
    // The gun is fixed to the nose and does not aim by itself. It starts with the trigger off, and
    // MyShip::fixedUpdate sets ShouldShoot from then on.
    gun->def.MiniShipGun = true;
    gun->def.AutoTurret = false;
    gun->def.canRotate = false;
    gun->def.ShouldShoot = false;
    gun->def.muzzleOffset = 0;
    gun->def.shotPerSec = content.shotPerSec;
    gun->def.damage = content.damage;
    gun->def.bulletSpeed = content.bulletSpeed;
    gun->def.bulletLifeSpan = content.bulletLifeSpan;
    gun->def.bullet = makeShotTemplate();
    // The muzzle lies at 0.4 + 0.35 = 0.75 locally, which is 0.6 in world units against a body
    // radius of 0.32.
    Node* barrel = gunNode->createChild("Barrel");
    // Ahead of the body, so a shot never starts inside the shuttle.
    barrel->setLocalPosition({0, kBodyRadius / 0.8f + 0.35f, 0});
    gun->def.tronkEnd = barrel;
    return gun;
}

platform::ParticleSystem* addExhaust(Node* shuttle) {
    Node* exhaust = shuttle->createChild("Exhaust");
    exhaust->setLocalPosition({0, -0.5f, 0.01f});
    auto* particles = exhaust->addBehaviour<platform::ParticleSystem>();
    particles->sprite = platform::SpriteLibrary::instance().get("dot");
    // MyShip::start records this as the rate at top speed, and the actual rate is then scaled by
    // the current speed.
    particles->rateOverTime = kExhaustRate;
    particles->startLifetime = {0.2f, 0.35f};
    particles->startSpeed = {0.2f, 0.5f};
    particles->startSize = {0.05f, 0.1f};
    particles->startColor = {1, 0.7f, 0.3f, 0.8f};
    particles->shapeRadius = 0.05f;
    particles->maxParticles = 60;
    // One below the shuttle's own order of 20, so the exhaust is drawn behind it.
    particles->sortingOrder = 19;
    return particles;
}

}  // namespace

MyShip* buildShuttle(platform::Scene& scene, const ShuttleContent& content, glm::vec3 at) {
    Node* node = scene.createNode("MyShip");
    node->setPosition(at);
    // The 0.8 here is the divisor used for the collider radii and the muzzle offset; they must
    // change together.
    node->setLocalScale({0.8f, 0.8f, 1});
    auto* body = node->addBehaviour<platform::RigidBody2D>();
    body->setGravityScale(0);
    // Collisions must not turn the shuttle, since FlightStep sets the heading itself.
    body->setFreezeRotation(true);
    auto* solid = node->addBehaviour<platform::CircleCollider2D>(kBodyRadius / 0.8f);
    // Local radius 0.5. As a trigger it reports contact without pushing, and it is separate from
    // the solid collider, which is switched off while the shuttle is a ghost.
    auto* overlap = node->addBehaviour<platform::CircleCollider2D>(kOverlapRadius / 0.8f);
    overlap->setIsTrigger(true);
    auto* checker = node->addBehaviour<CollisionChecker>();

    auto* sprite = node->addBehaviour<platform::SpriteRenderer>();
    sprite->sprite = platform::SpriteLibrary::instance().get(content.sprite);
    sprite->sortingOrder = 20;

    auto* ship = node->addBehaviour<MyShip>();
    ship->Player = true;
    // Both are set, so the shuttle begins at full health; a fitted hull replaces these values
    // later.
    ship->MaxHealth = ship->_curHealth = content.health;
    ship->Armor = content.armor;
    ship->SpriteRend = sprite;
    MyShipDef& def = ship->def;
    def.maxSpeed = content.maxSpeed;
    def.AngularSpeed = content.angularSpeed;
    def.acceleration = content.acceleration;
    def.MaxCogCollectDist = content.collectDistance;
    def.MaxCogMagnetDist = content.magnetDistance;
    def.respawnTime = content.respawnTime;
    def.deathGhostTime = content.deathGhostTime;
    def.rb = body;
    def.solid = solid;
    def.collisionChecker = checker;
    def.Collector = node->createChild("Collector");
    def.engines.emplace_back(addExhaust(node));
    // This gun is used when no owned hull is fitted. Otherwise MyShip::fitHull removes the socket
    // together with it.
    Node* socket = node->createChild("GunSocket0");
    fitGun(socket, content.gun);
    def.GunSockets.emplace_back(socket);
    // The joystick, health bar and ghost controls are still unset here; MyShip checks them before
    // use, so it can fly without them.
    return ship;
}

}  // namespace shuttle
