/*
 * Builds the hidden node templates that projectiles show where their flight ends.
 * makeShotExplosion looks a name up among the sparks, fields and lightnings and passes the entry
 * to makeBurst, makeField or makeLightning. Each of these puts an AreaEffectLook on the root for
 * the visible part; fields and lightnings add a second behaviour for the harm they do. The result
 * pairs the template with the seconds it is shown. addExplosionHelpNumbers reads the same entries,
 * but only for help texts.
 */
#include "cruiser/catalog/shot_explosions.h"

#include <cmath>

#include "combat/effects/area_effect_look.h"
#include "combat/effects/damage_field.h"
#include "combat/effects/lightning_explosion.h"
#include "energy/lightning.h"
#include "platform/node.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"

namespace catalog {
namespace {

// Over the ships and shots, under the HUD's world markers.
constexpr int kFieldOrder = 14;
// One above the default sortingOrder of a sparks effect, 40, so that bolts are drawn over a glow
// that keeps the default.
constexpr int kArcOrder = 41;

// The maps compare with std::less<>, so a string_view is looked up without making a string. The
// pointer refers to the map's own entry and holds only as long as that entry does.
template <class Effect>
const Effect* find(const std::map<std::string, Effect, std::less<>>& list, std::string_view name) {
    const auto it = list.find(name);
    return it == list.end() ? nullptr : &it->second;
}

/// A root that instantiates hidden: a pooled explosion must do nothing until it is shown.
std::unique_ptr<platform::Node> hiddenRoot(const char* name) {
    auto root = std::make_unique<platform::Node>(name);
    root->setActive(false);
    return root;
}

// The last particle may start as the burst ends and then live for the longest life: the defaults
// give 0.15 + 0.8 = 0.95 seconds.
float sparksTime(const SparksEffect& e) {
    return e.duration + e.life.y;
}

ShotExplosion makeBurst(const SparksEffect& e) {
    auto root = hiddenRoot("Burst");
    auto* look = root->addBehaviour<AreaEffectLook>();
    // Scale 1 keeps the entry's numbers as they are, since a shot has no footprint to grow them
    // by.
    look->def.bursts.emplace_back(addSparks(*root, e, 1));
    look->def.lifeTime = sparksTime(e);
    return {std::make_shared<platform::Template>(std::move(root)), look->def.lifeTime};
}

ShotExplosion makeField(const FieldEffect& e, const BlockEffects& effects,
                        std::string_view shotLayer) {
    auto root = hiddenRoot("Field");
    root->setLayer(platform::Layers::add(shotLayer));
    auto* field = root->addBehaviour<DamageField>();
    field->def.Damage = e.damage;
    field->def.useMaxHealthHPpercent = e.percent.has_value();
    if (e.percent) field->def.percent = *e.percent;
    // A trigger senses the enemies' kinematic ships only from a body that moves by itself.
    root->addBehaviour<platform::RigidBody2D>()->setGravityScale(0);
    root->addBehaviour<platform::CircleCollider2D>(e.radius)->setIsTrigger(true);

    auto* look = root->addBehaviour<AreaEffectLook>();
    platform::Node* discNode = root->createChild("Disc");
    auto* disc = discNode->addBehaviour<platform::SpriteRenderer>();
    disc->sprite = platform::SpriteLibrary::instance().get(e.sprite);
    // The radius doubled, so that the disc spans the trigger circle: 0.8 gives a sprite of 1.6 by
    // 1.6.
    disc->size = {2 * e.radius, 2 * e.radius};
    disc->sortingOrder = kFieldOrder;
    disc->color = e.color;
    look->def.disc = disc;
    look->def.discColor = e.color;
    look->def.pulse = e.pulse;
    look->def.lifeTime = e.lifeTime;
    look->def.radius = e.radius;
    // The embers are optional: a name that is not found leaves the field without them. Their
    // numbers grow with the field, so a radius of 2 doubles them.
    if (const SparksEffect* sparks = find(effects.sparks, e.sparks)) {
        look->def.bursts.emplace_back(addSparks(*root->createChild("Embers"), *sparks, e.radius));
    }
    return {std::make_shared<platform::Template>(std::move(root)), e.lifeTime};
}

/// One polyline of a bolt, made in the template so that showing the blast makes no nodes.
platform::LineRenderer* addBoltStrand(platform::Node& bolt, const LightningEffect& e) {
    auto* line = bolt.createChild("BoltStrand")->addBehaviour<platform::LineRenderer>();
    line->startWidth = e.width;
    // The strand thins and fades towards its end: a width of 0.05 ends at 0.02, and an alpha of 1
    // at 0.6.
    line->endWidth = e.width * 0.4f;
    line->startColor = e.color;
    line->endColor = {glm::vec3(e.color), e.color.a * 0.6f};
    line->sortingOrder = kArcOrder;
    return line;
}

ShotExplosion makeLightning(const LightningEffect& e, const BlockEffects& effects) {
    auto root = hiddenRoot("LightningBlast");
    auto* look = root->addBehaviour<AreaEffectLook>();
    look->def.lifeTime = e.lifeTime;
    look->def.radius = e.radius;
    // Stays null when the entry names no known sparks effect; the blast below is then given no
    // particle system.
    platform::ParticleSystem* glow = nullptr;
    if (const SparksEffect* sparks = find(effects.sparks, e.sparks)) {
        // Divided by the default blast radius, so a blast of 1.5 shows the glow at its own size
        // and one of 3 at twice that.
        glow = addSparks(*root->createChild("Glow"), *sparks, e.radius / 1.5f);
        look->def.bursts.emplace_back(glow);
    }
    auto* blast = root->addBehaviour<LightningExplosion>();
    blast->def.radius = e.radius;
    blast->def.disableTime = e.disableTime;
    blast->def.disableStartOffset = e.disableStartOffset;
    blast->def.prtclSystem = glow;
    // Each arc is a Lightning on its own node with its own strand; with arcs at 0 the blast has no
    // bolts.
    for (int k = 0; k < e.arcs; ++k) {
        platform::Node* bolt = root->createChild("Bolt");
        auto* arc = bolt->addBehaviour<Lightning>();
        arc->lightnings.emplace_back(addBoltStrand(*bolt, e));
        // Must agree with the single strand added just above.
        arc->LineCount = 1;
        arc->steps = 6;
        arc->normalDisplacement = 0.8f;
        arc->recalcTime = 0.05f;
        look->def.arcs.emplace_back(arc);
    }
    return {std::make_shared<platform::Template>(std::move(root)), e.lifeTime};
}

}  // namespace

// Has to accept the same three lists that makeShotExplosion searches, or a name could pass the
// check and still give no explosion. Names of tints and arcs are refused.
bool isShotExplosion(const BlockEffects& effects, std::string_view name) {
    return find(effects.sparks, name) || find(effects.fields, name) ||
           find(effects.lightnings, name);
}

ShotExplosion makeShotExplosion(const BlockEffects& effects, std::string_view name,
                                std::string_view shotLayer) {
    if (const SparksEffect* e = find(effects.sparks, name)) return makeBurst(*e);
    if (const FieldEffect* e = find(effects.fields, name)) return makeField(*e, effects, shotLayer);
    if (const LightningEffect* e = find(effects.lightnings, name)) {
        return makeLightning(*e, effects);
    }
    // The look stays null while the duration keeps its default of 0.25.
    return {};
}

void addExplosionHelpNumbers(const BlockEffects& effects, std::string_view name,
                             SimpleHelp::HelpNumbers& values) {
    if (const FieldEffect* e = find(effects.fields, name)) {
        values["blastRadius"] = e->radius;
        values["blastTime"] = e->lifeTime;
        if (e->percent) {
            values["blastPercent"] = *e->percent;
        } else {
            float total = 0;
            // Amounts are summed by size, so a negative one adds to the total: 3 and -2 give 5.
            for (float d : e->damage) total += std::abs(d);
            values["blastDamage"] = total;
        }
    } else if (const LightningEffect* e = find(effects.lightnings, name)) {
        values["blastRadius"] = e->radius;
        values["blastTime"] = e->lifeTime;
        values["disableTime"] = e->disableTime;
    }
}

}  // namespace catalog
