/*
 * Loads small scenes one after another, each with one named persistent object, and checks which
 * objects live on. The static registry holds one object for a name: a newcomer with a lower
 * priority is destroyed, while one of equal or higher priority takes the older one's place. Refs
 * that become empty on destruction tell the tests which of the two went.
 */
#include "core/multi_scene_object.h"

#include <gtest/gtest.h>

#include "../platform/engine_fixture.h"
#include "platform/engine.h"
#include "platform/node.h"
#include "platform/scene.h"

namespace {

class MultiSceneObjects : public platform::testing::EngineTest {
  protected:
    // The registry is static, so entries from an earlier test would otherwise compete with this
    // one's objects.
    void SetUp() override { MultiSceneObject::objects.clear(); }

    /// Loads a new scene holding one persistent object of the name and priority; the
    /// reference is empty when the object was turned away.
    platform::Ref<MultiSceneObject> loadSceneWith(const std::string& scene, const std::string& name,
                                                  int priority) {
        platform::Ref<MultiSceneObject> made;
        // The builder writes to a local variable through a reference, so the scene has to be built
        // before this function returns; the load and two frames below see to that.
        engine.registerScene(scene, [&made, name, priority](platform::Scene& s) {
            auto* object = s.createNode(name)->addBehaviour<MultiSceneObject>();
            object->priority = priority;
            made = object;
        });
        engine.loadScene(scene);
        frames(2);
        return made;
    }

    bool persistent(const MultiSceneObject* object) {
        return object->node()->scene() == &engine.persistentScene();
    }
};

TEST_F(MultiSceneObjects, TheFirstOfANameSurvivesSceneLoadsAndIsFoundByName) {
    MultiSceneObject* music = loadSceneWith("A", "Music", 0).get();
    MultiSceneObject* sfx = loadSceneWith("B", "SFX Source", 0).get();
    // The raw pointer can't tell whether its object still exists. The Ref can, and is asserted
    // before the pointer is used.
    const platform::Ref<MultiSceneObject> musicRef = music;
    loadSceneWith("C", "Other scene's own", 0);

    ASSERT_TRUE(musicRef);
    EXPECT_TRUE(persistent(music));
    EXPECT_TRUE(persistent(sfx));
    EXPECT_EQ(MultiSceneObject::FindObjectWithName("Music"), music);
    EXPECT_EQ(MultiSceneObject::FindObjectWithName("SFX Source"), sfx);
    EXPECT_EQ(MultiSceneObject::FindObjectWithName("Nothing"), nullptr);
    EXPECT_EQ(MultiSceneObject::objects.size(), 3u);
}

TEST_F(MultiSceneObjects, ALowerPriorityNewcomerGoesAndAnEqualOrHigherOneReplacesTheOld) {
    struct Case {
        int newcomerPriority;
        bool newcomerSurvives;
    };
    // The first object has priority 0, so -1 loses, 0 wins the tie as the newcomer, and 1 wins
    // outright.
    for (const Case c : {Case{-1, false}, Case{0, true}, Case{1, true}}) {
        SCOPED_TRACE(c.newcomerPriority);
        // The object named "Something else" from the previous case is still registered and would
        // spoil the count of one below.
        MultiSceneObject::objects.clear();
        const platform::Ref<MultiSceneObject> first = loadSceneWith("First", "Music", 0);
        const platform::Ref<MultiSceneObject> newcomer =
            loadSceneWith("Second", "Music", c.newcomerPriority);

        const platform::Ref<MultiSceneObject>& survivor = c.newcomerSurvives ? newcomer : first;
        const platform::Ref<MultiSceneObject>& gone = c.newcomerSurvives ? first : newcomer;
        EXPECT_FALSE(gone);
        ASSERT_TRUE(survivor);
        EXPECT_TRUE(persistent(survivor.get()));
        ASSERT_EQ(MultiSceneObject::objects.size(), 1u);
        EXPECT_EQ(MultiSceneObject::FindObjectWithName("Music"), survivor.get());

        // The survivor outlives the next load too.
        loadSceneWith("Third", "Something else", 0);
        EXPECT_TRUE(survivor);
        engine.destroy(survivor->node());
        frames(1);
        EXPECT_EQ(MultiSceneObject::FindObjectWithName("Music"), nullptr);
    }
}

}  // namespace
