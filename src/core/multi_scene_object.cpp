/*
 * Keeps one persistent object per node name across scene loads, with a shared list deciding
 * between rivals. An object enters the list as it awakes, may displace the holder of its name, and
 * leaves when destroyed.
 */
#include "core/multi_scene_object.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/node.h"

MultiSceneObject* MultiSceneObject::FindObjectWithName(std::string_view name) {
    for (const auto& ref : objects) {
        MultiSceneObject* object = ref.get();
        if (object && object->node()->name() == name) return object;
    }
    return nullptr;
}

void MultiSceneObject::awake() {
    const std::string& name = node()->name();
    const auto entry = std::find_if(objects.begin(), objects.end(), [&](const auto& ref) {
        const MultiSceneObject* object = ref.get();
        return object && object->node()->name() == name;
    });
    if (entry == objects.end()) {
        keep();
        objects.emplace_back(this);
        return;
    }
    MultiSceneObject* existing = entry->get();
    // Equal priority lets the newcomer win: 0 against 0 goes on, 0 against 1 destroys the
    // newcomer.
    if (priority < existing->priority) {
        platform::engine().destroy(node());
        return;
    }
    // Without this, a second awake of the listed object would destroy its own node.
    if (existing == this) return;
    keep();
    platform::engine().destroy(existing->node());
    *entry = this;
}

void MultiSceneObject::onDestroy() {
    std::erase_if(objects, [this](const auto& ref) { return !ref || ref.get() == this; });
}

void MultiSceneObject::keep() {
    platform::engine().keepAcrossSceneLoads(node());
}
