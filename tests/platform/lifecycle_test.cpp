/*
 * Checks when the engine calls the hooks of behaviours, and how nodes are destroyed, copied from
 * templates, messaged, reparented and carried across scene loads. Recorder behaviours append
 * tagged entries to one shared list, which SetUp empties before each test. Tests build a scene
 * through the fixture, step it with frames() and read the list or the nodes. Awake and enable
 * already run while a scene starts, so tests that care only about later hooks clear the list in
 * between.
 */
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/clone.h"

namespace platform {
namespace {

// One list for all recorders, copies included, so the order of calls across different nodes can be
// compared.
std::vector<std::string> calls;

// Records every hook it receives, tagged with its own name.
class Recorder : public Cloneable<Recorder> {
  public:
    explicit Recorder(std::string tag = "r") : tag_(std::move(tag)) {}
    void awake() override { log("awake"); }
    void onEnable() override { log("enable"); }
    void start() override { log("start"); }
    void update() override { log("update"); }
    void lateUpdate() override { log("late"); }
    void fixedUpdate() override { log("fixed"); }
    void onDisable() override { log("disable"); }
    void onDestroy() override { log("destroy"); }

  private:
    void log(const char* hook) { calls.push_back(tag_ + ":" + hook); }
    std::string tag_;
};

class LifecycleTest : public testing::EngineTest {
  protected:
    void SetUp() override { calls.clear(); }
};

TEST_F(LifecycleTest, SceneStartRunsAwakeAndEnableInTreeOrderThenStartBeforeFirstUpdate) {
    scene([](Scene& s) {
        Node* a = s.createNode("A");
        a->addBehaviour<Recorder>("a");
        a->createChild("B")->addBehaviour<Recorder>("b");
        s.createNode("C")->addBehaviour<Recorder>("c");
    });
    // Awake and enable come as a pair for each behaviour before the next one is visited: A, then
    // its child B, then C.
    EXPECT_EQ(calls, (std::vector<std::string>{"a:awake", "a:enable", "b:awake", "b:enable",
                                               "c:awake", "c:enable"}));
    calls.clear();
    frames(1);
    // Each phase runs through the whole tree before the next begins. Start is held back until the
    // first frame, where it falls between the fixed updates and the updates. The frame of 1/60 s
    // holds one fixed step.
    EXPECT_EQ(calls, (std::vector<std::string>{"a:fixed", "b:fixed", "c:fixed", "a:start",
                                               "b:start", "c:start", "a:update", "b:update",
                                               "c:update", "a:late", "b:late", "c:late"}));
}

TEST_F(LifecycleTest, InactiveNodesGetNoCallsAndAwakeOnFirstActivation) {
    Node* n = nullptr;
    scene([&](Scene& s) {
        n = s.createNode("N");
        // Switched off before the behaviour is added, so awake is still owed when the node is
        // first turned on.
        n->setActive(false);
        n->addBehaviour<Recorder>();
    });
    frames(2);
    EXPECT_TRUE(calls.empty());
    n->setActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"r:awake", "r:enable"}));
    n->setActive(false);
    n->setActive(true);
    // Turning the node on a second time repeats enable but not awake, hence the count of 1 below.
    EXPECT_EQ(calls.back(), "r:enable");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "r:awake"), 1);
}

TEST_F(LifecycleTest, DestructionWaitsForTheEndOfTheFrame) {
    Node* n = nullptr;
    scene([&](Scene& s) {
        n = s.createNode("N");
        n->addBehaviour<Recorder>();
    });
    Ref<Node> ref = n;
    frames(1);
    calls.clear();
    // Only marks the node. It still goes through the fixed, normal and late updates of the next
    // frame, and gets disable and destroy at that frame's end. No start shows up in the list
    // because it ran in the frame before the clear.
    engine.destroy(n);
    EXPECT_TRUE(ref);  // still there until the frame ends
    frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(calls, (std::vector<std::string>{"r:fixed", "r:update", "r:late", "r:disable",
                                               "r:destroy"}));
}

TEST_F(LifecycleTest, DelayedDestructionCountsGameTimeOnly) {
    Node* n = nullptr;
    scene([&](Scene& s) { n = s.createNode("N"); });
    Ref<Node> ref = n;
    engine.destroy(n, 0.5f);
    // The delay is 0.5 s. These 20 frames use 20/60 = 0.333 s of it, the 60 frames at time scale 0
    // add nothing, and the last 11 bring the sum to 31/60 = 0.517 s. One frame past the exact 30
    // keeps float rounding from deciding the result.
    frames(20);  // a third of a second
    EXPECT_TRUE(ref);
    engine.time().setTimeScale(0);
    frames(60);
    EXPECT_TRUE(ref);
    engine.time().setTimeScale(1);
    frames(11);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyingAParentDestroysItsChildrenAndTheirRefsReadEmpty) {
    Node* parent = nullptr;
    Node* child = nullptr;
    scene([&](Scene& s) {
        parent = s.createNode("P");
        child = parent->createChild("C");
        child->addBehaviour<Recorder>("c");
    });
    Ref<Node> childRef = child;
    Ref<Recorder> behaviourRef = child->getBehaviour<Recorder>();
    // Only the parent is handed over; the child and its behaviour must go with it, and the
    // behaviour must still get its destroy hook.
    engine.destroy(parent);
    frames(1);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(behaviourRef);
    EXPECT_EQ(calls.back(), "c:destroy");
}

TEST_F(LifecycleTest, TemplateCopiesGetFreshHooksAndKeepTheirPlacement) {
    Template tpl;
    tpl.prototype().addBehaviour<Recorder>("t");
    tpl.prototype().createChild("Gun")->setLocalPosition({1, 0, 0});
    Node* parent = nullptr;
    scene([&](Scene& s) {
        parent = s.createNode("Parent");
        parent->setPosition({10, 0, 0});
    });
    EXPECT_TRUE(calls.empty());  // the prototype itself never wakes up
    // The position given is in world space: were it relative to the parent at x = 10, the copy
    // would land at x = 20.
    Node* copy = tpl.instantiate(parent, {10, 5, 0}, 90);
    EXPECT_EQ(calls, (std::vector<std::string>{"t:awake", "t:enable"}));
    EXPECT_EQ(copy->parent(), parent);
    EXPECT_NEAR(copy->position().y, 5, 1e-5);
    // The gun's local offset (1, 0) turned by 90 degrees becomes (0, 1); added to the copy's (10,
    // 5), that gives (10, 6).
    const glm::vec3 gun = copy->find("Gun")->position();  // rotated a quarter turn
    EXPECT_NEAR(gun.x, 10, 1e-5);
    EXPECT_NEAR(gun.y, 6, 1e-5);
}

// Points at a sibling inside its own template; a copy must point at the copied sibling.
class Pointer : public Cloneable<Pointer> {
  public:
    Ref<Node> target;
    // A plainly copied target would still name the node inside the template; remap swaps it for
    // that node's copy.
    void remapReferences(const CloneMap& map) override { map.remap(target); }
};

TEST_F(LifecycleTest, TemplateReferencesInsideTheTreeFollowTheCopy) {
    Template tpl;
    Node* inner = tpl.prototype().createChild("Inner");
    // The reference is set on the prototype, so it names the prototype's Inner until a copy is
    // made.
    tpl.prototype().addBehaviour<Pointer>()->target = inner;
    scene();
    Node* copy = tpl.instantiate(nullptr, {0, 0, 0}, 0);
    EXPECT_EQ(copy->getBehaviour<Pointer>()->target.get(), copy->find("Inner"));
}

class Listener : public Behaviour {
  public:
    int heard = 0;
    void awake() override {
        // The handler is registered in awake, so a listener can hear messages once the scene has
        // started.
        onMessage("MinusOne", [this] { ++heard; });
    }
};

TEST_F(LifecycleTest, MessagesTravelUpTheAncestorsOnly) {
    Node *top = nullptr, *mid = nullptr, *leaf = nullptr, *other = nullptr;
    scene([&](Scene& s) {
        top = s.createNode("Top");
        mid = top->createChild("Mid");
        leaf = mid->createChild("Leaf");
        other = top->createChild("Other");
        for (Node* n : {top, mid, leaf, other}) n->addBehaviour<Listener>();
    });
    // Leaf itself, Mid and Top lie on the path and hear this once. Other is a sibling of Mid and
    // hears nothing. The second message has no handler anywhere and must leave the counts alone.
    leaf->sendMessageUpwards("MinusOne");
    leaf->sendMessageUpwards("SomethingElse");
    EXPECT_EQ(top->getBehaviour<Listener>()->heard, 1);
    EXPECT_EQ(mid->getBehaviour<Listener>()->heard, 1);
    EXPECT_EQ(leaf->getBehaviour<Listener>()->heard, 1);
    EXPECT_EQ(other->getBehaviour<Listener>()->heard, 0);
}

TEST_F(LifecycleTest, ReparentingKeepsWorldPlacementWhenAsked) {
    Node *a = nullptr, *b = nullptr, *n = nullptr;
    scene([&](Scene& s) {
        a = s.createNode("A");
        b = s.createNode("B");
        b->setPosition({5, 5, 0});
        b->setRotation(90);
        b->setLocalScale({2, 2, 1});
        n = a->createChild("N");
        n->setPosition({1, 2, 0});
    });
    // The world placement is kept by default, so the local values have to change. The offset from
    // B is (-4, -3); turned back by 90 degrees it is (-3, 4), and divided by B's scale of 2 it is
    // (-1.5, 2). The local scale becomes 0.5, which keeps the world scale at 1.
    n->setParent(b);
    EXPECT_NEAR(n->position().x, 1, 1e-5);
    EXPECT_NEAR(n->position().y, 2, 1e-5);
    EXPECT_NEAR(n->lossyScale().x, 1, 1e-5);
    n->setParent(nullptr, false);
    EXPECT_EQ(n->parent(), nullptr);
    // N joins the top level behind A (0) and B (1).
    EXPECT_EQ(n->siblingIndex(), 2);
}

// Moves its node out of the scene as it awakes, as a persistent object does.
class KeepsItself : public Cloneable<KeepsItself> {
  public:
    // Runs while the scene is still waking its nodes, so the scene's list of top-level nodes
    // changes during that walk.
    void awake() override { engine().keepAcrossSceneLoads(node()); }
};

TEST_F(LifecycleTest, ANodeLeavingForThePersistentSceneSkipsNoSiblingAtSceneStart) {
    scene([](Scene& s) {
        s.createNode("Keeps")->addBehaviour<KeepsItself>();
        s.createNode("Next")->addBehaviour<Recorder>("next");
        s.createNode("Last")->addBehaviour<Recorder>("last");
    });
    // A walk that stepped a plain index over the shrinking list would pass over Next once Keeps
    // had left.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"next:awake", "next:enable", "last:awake", "last:enable"}));
}

TEST_F(LifecycleTest, UnknownSceneLogsAndKeepsPlaying) {
    scene([](Scene& s) { s.createNode("Stays"); });
    // No scene has this name, so the request must leave the current scene in place.
    engine.loadScene("Nowhere");
    frames(1);
    EXPECT_NE(engine.activeScene().find("Stays"), nullptr);
}

TEST_F(LifecycleTest, SceneLoadsReplaceTheSceneButNotPersistentNodes) {
    engine.registerScene("Next", [](Scene& s) { s.createNode("Fresh"); });
    Node* keeper = nullptr;
    scene([&](Scene& s) {
        keeper = s.createNode("Keeper");
        keeper->addBehaviour<Recorder>("k");
        s.createNode("Old");
    });
    engine.keepAcrossSceneLoads(keeper);
    // The load takes two frames: after the first, the old scene is still active and isDone is
    // false; after the second, the switch has been made.
    auto load = engine.loadSceneAsync("Next");
    frames(1);
    EXPECT_FALSE(load->isDone);
    EXPECT_NE(engine.activeScene().find("Old"), nullptr);
    frames(1);
    EXPECT_TRUE(load->isDone);
    EXPECT_EQ(engine.activeScene().name(), "Next");
    EXPECT_EQ(engine.activeScene().find("Old"), nullptr);
    EXPECT_NE(engine.activeScene().find("Fresh"), nullptr);
    ASSERT_TRUE(Ref<Node>(keeper));
    calls.clear();
    frames(1);
    // Being kept alive isn't enough: the keeper must also still be updated beside the new scene.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "k:update"), calls.end());
}

}  // namespace
}  // namespace platform
