#pragma once
// Creates an enemy ship from its template and scales it to the level: its kill money, its guns'
// damage and its armour grow by three authored functions of the level.

#include <glm/vec3.hpp>

#include "platform/behaviour.h"
#include "platform/clone.h"
#include "progression/grade_function.h"

class Entity;

class MobSpawner : public platform::Behaviour {
  public:
    std::string_view typeName() const override { return "MobSpawner"; }

    GradeFunction moneyModifier;
    GradeFunction attackModifier;
    GradeFunction armorModifier;
    /// Gun damage and armour follow this share of the level (money the level itself).
    float endlessDifficultyModifier = 0.5f;

    /// The ship's entity, scaled before its creation step runs; null (the instance stays
    /// unscaled) when the template has no entity with a ship behaviour.
    Entity* SpawnMob(const platform::Template& mobPrefab, glm::vec3 point, float rotation,
                     platform::Node* parent, int level) const;
};
