#pragma once
// The damageable behaviour of blocks, the shuttle, enemy ships and boss parts: health with a
// maximum, per-type resists, armor with an absorption cap, the side effects of laser, physical
// and plasma damage, and the death sequence (callback, side list, explosion, loot, removal).

#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "combat/killable.h"
#include "core/common_state.h"
#include "platform/clone.h"
#include "platform/render/sprite_renderer.h"

class PowerNode;
class Loot;

class Entity : public platform::Cloneable<Entity, Killable> {
  public:
    std::string_view typeName() const override { return "Entity"; }

    /// Set by every projectile or laser hit just before it applies its damage: whether the
    /// player's shuttle fired it. Read at death for the shuttle-kill loot.
    static inline bool wasShuttleLastDamager = false;
    /// A projectile's or beam's hit: marks the shuttle as the damager when it fired, applies
    /// the damage, and pays the kill's grade points to the shuttle once, for the hit that
    /// kills, not for later touches of the wreck.
    static void TakeHit(Killable& target, std::span<const float> damage, bool byShuttle);
    /// Armor every player entity gains once when it starts; the grade applier fills it in
    /// before the level's entities start.
    static inline float cruiserArmorBuff = 0;

    /// Help text of this entity.
    std::string description;
    /// True for the player's side (blocks, shuttle).
    bool Player = false;
    /// Authored starting health; afterwards always the current health.
    float _curHealth = 10;
    /// When set, the entity kills itself at the next frame.
    bool KillThis = false;
    /// The maximum all health arithmetic uses (the base property keeps a value of its own).
    float MaxHealth = 10;

  private:
    float health = 0;
    /// Whether health holds a value yet: the creation step or a write sets it.
    bool healthSet_ = false;
    /// A hit that comes before the creation step (a ship in the frame its wave is made, in a
    /// physics step that runs before the creation steps) meets the starting health, not the
    /// zero that health holds until then, which would kill at once and before the behaviours
    /// beside the entity have added their death steps.
    void healthBeforeStart() {
        if (!healthSet_) health = std::min(MaxHealth, _curHealth);
    }

  public:
    /// Fraction of each damage type that is ignored (1 = immune).
    std::vector<float> resists = std::vector<float>(kDamageTypeCount, 0.0f);
    /// Flat reduction of every positive entry of a hit; lowered by laser hits.
    float Armor = 0;
    /// Percent of a hit (after resists) that armor may take at most.
    float maxDamageAbsorptionPercent = 90;
    /// The sprite shows damage through "_Health".
    bool hasDamageMaterial = false;
    int MoneyForKill = 0;
    int gradePointsForKill = 0;
    // Loot tables; the drops are prepared by GenerateLoot and released at death.
    std::vector<std::shared_ptr<const Loot>> loot;
    std::vector<std::shared_ptr<const platform::Template>> specialLoot;
    std::vector<float> specialLootChances;
    std::vector<std::shared_ptr<const platform::Template>> shuttleKillLoot;
    std::vector<float> shuttleKillLootChances;
    float lootSpread = 0.5f;
    std::shared_ptr<const platform::Template> Explosion;
    float explosionSizeModifier = 1;
    Common::Action onDeath;
    bool killed = false;
    /// This entity's explosion, prepared at creation and shown at death.
    platform::Ref<platform::Node> curExplosion;
    std::vector<platform::Ref<platform::Node>> placedLoot;
    std::vector<platform::Ref<platform::Node>> placedSpecialLoot;
    std::vector<platform::Ref<platform::Node>> placedShuttleKillLoot;
    /// The energy node on the same object; the node links itself at its creation.
    platform::Ref<PowerNode> powerNode;
    platform::Ref<platform::SpriteRenderer> SpriteRend;
    bool lootGenerated = false;
    bool _gradesWereInit = false;
    /// False for templates that are only shown in menus.
    bool actuallyGenerated = false;
    /// Game clock of the last stun.
    float lastStunTime = -100;

    bool isStunned() const;

    // --- Killable ----------------------------------------------------------------------
    float Health() const override { return health; }
    void SetHealth(float value) override;
    void Kill(bool dummy) override;
    void GetDamage(std::span<const float> damage) override;
    void GetDamage(float exactDamage, damageTypes damageType) override;
    bool IsAlive() const override { return !killed; }

    // --- added by Entity, in order -----------------------------------------------------
    /// Prepares the drops released at death: the kill money split into cogs, item drops,
    /// special and shuttle-kill drops by their chances. Runs once.
    virtual void GenerateLoot();
    /// Applies the cruiser armor grade, once, to player entities.
    virtual void InitGrades();
    /// The creation step.
    void start() override;
    // The help page slots (GetHelpPage, ShowHelp) come with the help box.
    /// Shows the prepared explosion: detached unless instantiateAsChild; a reusable one goes
    /// back under the entity 3 s later, any other is destroyed then.
    virtual void PlaceExplosion(bool reusable, bool instantiateAsChild);
    /// Releases the drops reserved for shuttle kills.
    virtual void PlaceShuttleLoot();

    /// Releases one prepared drop: detached, scattered by lootSpread, activated.
    void PlaceLootObject(platform::Node* obj);

    /// Rewrites the vector in place into what GetDamage would apply after resists and armor.
    void PurifyDamage(std::span<float> damage) const;
    /// Applies a vector without resists and armor.
    void GetPureDamage(std::span<const float> damage);

    void update() override;
    void onDestroy() override;
    void remapReferences(const platform::CloneMap& map) override;

  private:
    float resistAt(std::size_t index) const;
    float reduced(float damage, std::size_t index) const;

    // Set while the death sequence runs, so a death callback that kills again does nothing.
    bool dying_ = false;
};
