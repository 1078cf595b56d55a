#pragma once
// The shuttle's equipment. Every item kind is one authored template in the item archive; the
// player owns instances: copies of a template whose stats were mutated by the rarity they
// dropped with and raised by upgrades. Gun details become turrets on the shuttle, hulls its
// body and flight stats, gadgets only price themselves.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "help/multi_lang.h"
#include "persistence/stored/item_kinds.h"
#include "persistence/stored/item_parts.h"
#include "persistence/stored/item_reflector.h"
#include "platform/clone.h"
#include "platform/fresh.h"

namespace SimpleHelp {
class SimpleHelpBox;
}

namespace Items {

class Item;
using ItemPtr = std::shared_ptr<Item>;

/// The stats a hull writes into the shuttle it is the body of.
class HullBody {
  public:
    virtual ~HullBody() = default;
    virtual void TakeHullStats(float maxHP, float maxSpeed, float acceleration,
                               float angularSpeed) = 0;
};

class Item {
  public:
    virtual ~Item() = default;

    // --- saved in snapshots ------------------------------------------------------------
    /// 0: not fitted; k >= 1: fitted in socket k - 1 of its kind (a fitted hull has 1).
    int Socket = 0;
    /// Index of the item's template in the archive; set when the archive is installed.
    int ID = 0;
    /// Display name per language index.
    std::vector<std::string> title = std::vector<std::string>(kLanguageCount);
    /// Base price in parts of the item's own kind.
    int price = 1;
    RarityTypes rarity = RarityTypes::Common;
    ItemTypes type = ItemTypes::Guns;
    /// Upgrade level.
    int level = 1;

    // --- authored on the template ------------------------------------------------------
    /// The name content files use for this item kind.
    std::string key;
    bool sellable = true;
    bool isInstance = false;
    /// Help text with language sections and a stats-table tag.
    std::string description;
    float gradePriceModifier = 1.7f;
    /// The gun's object template (gun details); null for other kinds.
    std::shared_ptr<const platform::Template> prefab;
    std::string dropSprite;
    float dropSpriteSizeMultiplyer = 1;
    std::string previewSprite;
    int rank = 0;
    static constexpr float gradeConstant = 1.0f / 6.0f;

    /// A copy of the same class.
    virtual ItemPtr Clone() const = 0;

    // --- in slot order -----------------------------------------------------------------
    /// The title in the current language.
    virtual std::string GetName() const;
    /// Base: price.
    virtual int Price() const { return price; }
    /// Base: rank; guns and hulls weigh it by Price / price.
    virtual int Rank() const { return rank; }
    /// A new instance of the item's object template with its stats written in; base: none.
    virtual platform::Node* GetNode(bool instantiate, platform::Node* parent) const;
    /// A copy of this item with stats drawn for rarity; base: records the rarity only.
    virtual ItemPtr Mutate(RarityTypes rarity);
    /// The stat values after one more upgrade; base: none (logged).
    virtual std::optional<std::vector<float>> GetNextGradeValues();
    /// Base: logged as not possible.
    virtual void Upgrade();
    /// The help text with the stats table in place, or the table alone.
    virtual std::string GetHelpWithStats(const SimpleHelp::SimpleHelpBox& hbox,
                                         bool onlyTable) const;
    /// Parts needed for the next upgrade.
    virtual int GetGradePrice();
    /// The table with a column of next-level values; base: one value appended per row.
    virtual std::string AddNextLevelToStatsTable(const std::string& statsTable,
                                                 const SimpleHelp::SimpleHelpBox& hbox);
    /// Parts returned when the item is sold; base: none.
    virtual ItemParts GetPrice() const { return {0, 0, 0, true}; }

    /// The template of this item: the archive's entry at ID; null outside the archive.
    const Item* original() const;
    /// price in the item's own kind.
    ItemParts ConvertPriceToParts(int amount) const;

    /// A snapshot of this instance as it is now, also kept as its reflection; none (logged)
    /// for a template.
    std::optional<ItemReflector> Reflection();
    /// Keeps the snapshot; refused (logged) for a template.
    void SetReflection(const ItemReflector& snapshot);
    const std::optional<ItemReflector>& LastReflection() const { return *_reflection; }

    /// Adds the saved fields of this item to a snapshot, in declaration order.
    virtual void WriteSavedFields(ItemReflector& snapshot) const;
    /// Takes the value of one saved field; false when this class has no such field or the
    /// value is of another kind.
    virtual bool ReadSavedField(std::string_view name, const nrbf::Boxed& value);

    /// The colour of a rarity; white for one the archive has no colour for.
    static glm::vec4 GetRarityColor(RarityTypes rarity);
    /// A uniform mutation factor for the rarity.
    static float GetMutatedProp(RarityTypes rarity);
    /// values raised by one upgrade step in place; unchanged (logged) when the arrays do not
    /// match.
    static std::vector<float>& DistributeUpgradeValues(std::vector<float>& values,
                                                       const std::vector<float>* mutationMaxValues,
                                                       RarityTypes rarity, int currentLevel);

  protected:
    Item() = default;
    Item(const Item&) = default;
    Item& operator=(const Item&) = default;
    /// The header of a help text: the unsellable note and the rarity name in its colour.
    std::string helpHeader() const;
    /// Wraps rows into the description's stats tag (or returns them when onlyTable).
    std::string placeTable(const std::string& rows, const SimpleHelp::SimpleHelpBox& hbox,
                           bool onlyTable) const;

  private:
    platform::Fresh<std::optional<ItemReflector>> _reflection;
};

/// The labels of a gun's stats rows, authored once per kind and shared by the template and
/// all its instances (an instance is a copy made at every drop and load).
struct GunLabels {
    MLString damageName;
    MLString dpsName;
    MLString fireRateName;
    MLString bulletVelocityName;
    MLString rotationSpeedName;
    MLString maxDistanceToTargetName;
};

/// The labels of a hull's stats rows, shared like a gun's.
struct HullLabels {
    MLString maxHPName;
    MLString maxSpeedName;
    MLString accelerationName;
    MLString angularSpeedName;
};

class GunDetail : public Item {
  public:
    enum class GradeValKeys {
        Damage = 0,
        FireRate = 1,
        BulletVelocity = 2,
        RotationSpeed = 3,
        maxDistanceToTarget = 4
    };

    std::vector<float> damage = std::vector<float>(5, 0.0f);
    std::vector<float> mutatableDamage = std::vector<float>(5, 0.0f);
    float fireRate = 1;
    float mutatableFireRate = 1;
    float bulletVelocity = 10;
    float mutatableBulletVelocity = 10;
    float rotationSpeed = 180;
    float mutatableRotationSpeed = 180;
    float maxDistanceToTarget = 10;
    float mutatableMaxDistanceToTarget = 10;
    std::shared_ptr<GunLabels> labels = std::make_shared<GunLabels>();

    GunDetail() { type = ItemTypes::Guns; }
    ItemPtr Clone() const override { return std::make_shared<GunDetail>(*this); }

    int Price() const override;
    int Rank() const override;
    platform::Node* GetNode(bool instantiate, platform::Node* parent) const override;
    ItemPtr Mutate(RarityTypes rarity) override;
    std::optional<std::vector<float>> GetNextGradeValues() override;
    void Upgrade() override;
    std::string GetHelpWithStats(const SimpleHelp::SimpleHelpBox& hbox,
                                 bool onlyTable) const override;
    std::string AddNextLevelToStatsTable(const std::string& statsTable,
                                         const SimpleHelp::SimpleHelpBox& hbox) override;
    ItemParts GetPrice() const override { return {price, 0, 0, true}; }
    void WriteSavedFields(ItemReflector& snapshot) const override;
    bool ReadSavedField(std::string_view name, const nrbf::Boxed& value) override;

    /// An authoring aid: takes damage, fire rate, range and turning from the gun of the
    /// object template (nothing without one; logged when it holds no gun).
    void GetValuesFromPrefab();
};

class Hull : public Item {
  public:
    enum class GradeValKeys { MaxHP = 0, MaxSpeed = 1, Acceleration = 2, AngularSpeed = 3 };

    /// Gun and gadget mount points on the shuttle, in socket order (shuttle-local units).
    std::vector<glm::vec2> GunSockets;
    std::vector<glm::vec2> GadgetSockets;
    float maxHP = 10;
    float mutableMaxHP = 10;
    float maxSpeed = 12;
    float mutableMaxSpeed = 12;
    float acceleration = 10;
    float mutableAcceleration = 10;
    float angularSpeed = 0;
    float mutableAngularSpeed = 0;
    std::shared_ptr<HullLabels> labels = std::make_shared<HullLabels>();

    Hull() { type = ItemTypes::Hulls; }
    ItemPtr Clone() const override { return std::make_shared<Hull>(*this); }

    int Price() const override;
    int Rank() const override;
    /// The hull's object template instantiated with its stats written into its body.
    platform::Node* GetNode(bool instantiate, platform::Node* parent) const override;
    ItemPtr Mutate(RarityTypes rarity) override;
    std::optional<std::vector<float>> GetNextGradeValues() override;
    void Upgrade() override;
    std::string GetHelpWithStats(const SimpleHelp::SimpleHelpBox& hbox,
                                 bool onlyTable) const override;
    ItemParts GetPrice() const override { return {0, Price(), 0, true}; }
    void WriteSavedFields(ItemReflector& snapshot) const override;
    bool ReadSavedField(std::string_view name, const nrbf::Boxed& value) override;

    /// Writes the hull's stats into the shuttle.
    void ApplyTo(HullBody& body) const;
};

/// A gadget has no stats of its own; it prices itself in gadget parts.
class Gadget : public Item {
  public:
    Gadget() { type = ItemTypes::Gadgets; }
    ItemPtr Clone() const override { return std::make_shared<Gadget>(*this); }
    ItemParts GetPrice() const override { return {0, 0, price, true}; }
};

/// A new item of the class the kind names (none for an unknown kind).
ItemPtr MakeItemOfType(ItemTypes type);

}  // namespace Items
