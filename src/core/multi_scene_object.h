#pragma once
// Keeps one object of a name alive across scene loads (the shared sound player, the music).
// The first object of a name survives until one of the same name with an equal or higher
// priority arrives in a later scene; the newcomer then replaces it.

#include <string_view>
#include <vector>

#include "platform/clone.h"
#include "platform/object.h"

class MultiSceneObject : public platform::Cloneable<MultiSceneObject> {
  public:
    std::string_view typeName() const override { return "MultiSceneObject"; }

    /// The live persistent objects, one per name.
    static inline std::vector<platform::Ref<MultiSceneObject>> objects;

    /// Which of two same-named objects survives.
    int priority = 0;

    /// The first live object whose node carries the name, or null.
    static MultiSceneObject* FindObjectWithName(std::string_view name);

    void awake() override;
    void onDestroy() override;

  private:
    void keep();
};
