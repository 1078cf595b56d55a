/*
 * Drives the frame loop and, through it, behaviour hooks, destruction and scene changes.
 * Behaviours that get per-frame hooks sit in live_: enabling appends to it and disabling blanks a
 * slot, so hooks may switch behaviours on and off during a pass. destroy() and loadScene() only
 * queue work, which endOfFrame applies once the frame's hook passes are over, destruction before
 * the scene load. The persistent scene and the active scene exist side by side, and a load
 * replaces only the active one.
 */
#include "platform/engine.h"

#include <algorithm>
#include <cassert>

#include "platform/log.h"
#include "platform/physics/physics_world.h"

namespace platform {
namespace {
// Bounds the physics work of one frame after a stall or a change of step length.
constexpr int kMaxPhysicsStepsPerFrame = 20;
// A background load finishes this many frames after it was asked for.
constexpr int kAsyncLoadFrames = 2;
}  // namespace

Engine::Engine(std::uint32_t seed) : random_(seed), tasks_(time_) {
    assert(current_ == nullptr && "only one engine at a time");
    current_ = this;
    TaskScheduler::setCurrent(&tasks_);
    persistent_ = std::make_unique<Scene>(*this, "Persistent");
    persistent_->live_ = true;
    active_ = std::make_unique<Scene>(*this, "Empty");
    active_->live_ = true;
}

Engine::~Engine() {
    // The scenes go while current_ and the scheduler are still set, because hooks run during
    // teardown may call engine(), which asserts on a null current_.
    active_->destroyAll();
    persistent_->destroyAll();
    active_.reset();
    persistent_.reset();
    TaskScheduler::setCurrent(nullptr);
    current_ = nullptr;
}

Engine& Engine::current() {
    assert(current_ && "no engine is running");
    return *current_;
}

// --- frame ----------------------------------------------------------------------------

void Engine::frame(float realSeconds) {
    time_.beginFrame(realSeconds);
    physicsSteps();
    runStarts();
    runLiveHooks(&Behaviour::update);
    tasks_.resumeDue();
    runLiveHooks(&Behaviour::lateUpdate);
    endOfFrame();
}

void Engine::physicsSteps() {
    const float step = time_.fixedDeltaTime();
    if (time_.timeScale() <= 0 || step <= 0) return;  // a stopped clock stops physics
    // Game time is saved up and spent in whole steps: with a step of 0.02, a frame of 0.05 runs
    // two steps and carries 0.01 over. The cap of 20 steps holds at most 0.4 seconds here; time
    // beyond it is dropped, so a long stall cannot cause ever longer frames.
    physicsAccumulator_ =
        std::min(physicsAccumulator_ + time_.deltaTime(), double(step) * kMaxPhysicsStepsPerFrame);
    // The small tolerance keeps float frame lengths that equal the step from skipping one.
    while (physicsAccumulator_ >= step * (1.0 - 1e-6)) {
        time_.setInFixedStep(true);
        runLiveHooks(&Behaviour::fixedUpdate);
        persistent_->physics().step(step);
        active_->physics().step(step);
        // Contacts go out only after both worlds have stepped, so a hook sees both scenes at the
        // same point in physics time.
        persistent_->physics().dispatchContacts();
        active_->physics().dispatchContacts();
        time_.setInFixedStep(false);
        physicsAccumulator_ -= step;
    }
    // The tolerance can let the last step take slightly more than was saved; that tiny debt is not
    // carried into the next frame.
    if (physicsAccumulator_ < 0) physicsAccumulator_ = 0;
}

void Engine::runLiveHooks(void (Behaviour::*hook)()) {
    // Behaviours enabled during the pass wait for the next one.
    const std::size_t count = live_.size();
    // Walks by index because a hook that enables a behaviour appends to live_ and may reallocate
    // it. A slot is null when its behaviour was disabled, perhaps earlier in this same pass.
    for (std::size_t i = 0; i < count; ++i) {
        if (Behaviour* b = live_[i]) (b->*hook)();
    }
    compactLive();
}

// Closes the holes while keeping the order of enabling, and renumbers livePosition_ so that
// disableBehaviour still finds the right slot: [A, null, C] becomes [A, C] and C moves from 2 to
// 1. It must not run inside a pass, whose indices would shift.
void Engine::compactLive() {
    if (liveHoles_ == 0) return;
    std::size_t out = 0;
    for (Behaviour* b : live_) {
        if (!b) continue;
        b->livePosition_ = out;
        live_[out++] = b;
    }
    live_.resize(out);
    liveHoles_ = 0;
}

void Engine::runStarts() {
    // Swapping first means behaviours enabled by a start() hook land in pendingStart_ and start in
    // the next frame, not in the list being walked.
    startScratch_.swap(pendingStart_);
    for (const Ref<Behaviour>& ref : startScratch_) {
        Behaviour* b = ref.get();
        // One disabled before its start is dropped here and queued again by enableBehaviour. One
        // switched off and on within a frame is queued twice; started_ stops the second call.
        if (!b || !b->enableCalled_ || b->started_) continue;
        b->started_ = true;
        b->start();
    }
    startScratch_.clear();
}

void Engine::endOfFrame() {
    if (!delayedDestroys_.empty()) {
        const double now = time_.time();
        for (std::size_t i = 0; i < delayedDestroys_.size();) {
            if (delayedDestroys_[i].dueTime <= now) {
                // The node joins destroyQueue_ and goes in the applyDestroys call below. The last
                // entry then fills the gap, and i stays put so that entry is checked too.
                destroy(delayedDestroys_[i].node.get());
                delayedDestroys_[i] = delayedDestroys_.back();
                delayedDestroys_.pop_back();
            } else {
                ++i;
            }
        }
    }
    applyDestroys();
    applySceneLoad();
}

// --- activation -----------------------------------------------------------------------

void Engine::nodeActivated(Node* node) {
    activateTree(node);
}

void Engine::nodeDeactivated(Node* node) {
    deactivateTree(node);
}

// The common way in for adding, activating and enabling. The conditions are read after awake(),
// since that hook may disable the behaviour or deactivate its node, and awoken_ is set first so a
// nested call cannot awaken it twice.
void Engine::behaviourAdded(Behaviour* b) {
    Node* node = b->node_;
    if (!b->awoken_) {
        b->awoken_ = true;
        b->awake();
    }
    if (node->activeInHierarchy_ && b->enabled_ && !b->enableCalled_) enableBehaviour(b);
}

void Engine::behaviourEnabledChanged(Behaviour* b) {
    if (b->enabled_) {
        behaviourAdded(b);
    } else {
        // Disabling alone leaves timed tasks running; deactivation and destruction pass true and
        // stop them.
        disableBehaviour(b, false);
    }
}

void Engine::activateTree(Node* node) {
    // Hooks may change the tree under us: re-check everything after each call.
    for (std::size_t i = 0; i < node->behaviours_.size(); ++i) {
        if (!node->activeInHierarchy_ || node->destroyRequested_) return;
        Behaviour* b = node->behaviours_[i].get();
        if (b->destroyRequested_) continue;
        behaviourAdded(b);
    }
    for (std::size_t i = 0; i < node->children_.size();) {
        if (!node->activeInHierarchy_) return;
        Node* child = node->children_[i].get();
        if (child->activeInHierarchy_) activateTree(child);
        // A hook may have moved children away (to the persistent scene, say): go on after this
        // child wherever it stands now, or at its old place when it left, so none is skipped.
        if (i < node->children_.size() && node->children_[i].get() == child) {
            ++i;
            continue;
        }
        // With [A, B, C] and B being activated at 1: if A leaves, B is found at 0 and i becomes 1,
        // which is C. If B itself leaves, nothing matches and i stays 1, again C.
        for (std::size_t k = 0; k < node->children_.size(); ++k) {
            if (node->children_[k].get() == child) {
                i = k + 1;
                break;
            }
        }
    }
}

void Engine::deactivateTree(Node* node) {
    for (std::size_t i = 0; i < node->behaviours_.size(); ++i) {
        disableBehaviour(node->behaviours_[i].get(), true);
    }
    for (std::size_t i = 0; i < node->children_.size(); ++i) {
        deactivateTree(node->children_[i].get());
    }
}

void Engine::enableBehaviour(Behaviour* b) {
    // The flag and slot are recorded before onEnable(), because that hook may disable the
    // behaviour again and disableBehaviour relies on both.
    b->enableCalled_ = true;
    b->livePosition_ = live_.size();
    live_.push_back(b);
    if (!b->started_) pendingStart_.push_back(b);
    b->onEnable();
}

void Engine::disableBehaviour(Behaviour* b, bool stopTasks) {
    if (b->enableCalled_) {
        b->enableCalled_ = false;
        // The slot is blanked, not erased, so a running pass keeps its indices. enableCalled_ is
        // already false, which keeps onDisable() to one call for each onEnable().
        live_[b->livePosition_] = nullptr;
        ++liveHoles_;
        b->onDisable();
    }
    if (stopTasks) b->stopAllTasks();
}

// --- destruction ----------------------------------------------------------------------

void Engine::destroy(Node* node, float delay) {
    if (!node || node->isSceneRoot_) return;
    // A delayed request does not set destroyRequested_, so a later call without delay can still
    // destroy the node sooner.
    if (delay > 0) {
        delayedDestroys_.push_back({time_.time() + delay, node});
        return;
    }
    if (node->destroyRequested_) return;
    node->destroyRequested_ = true;
    destroyQueue_.push_back(node);
}

void Engine::destroy(Behaviour* behaviour) {
    if (!behaviour || behaviour->destroyRequested_) return;
    behaviour->destroyRequested_ = true;
    behaviourDestroyQueue_.push_back(behaviour);
}

void Engine::applyDestroys() {
    // onDestroy hooks may destroy more: repeat until nothing is queued.
    while (!destroyQueue_.empty() || !behaviourDestroyQueue_.empty()) {
        // The queue is moved out first, so hooks that destroy more fill a fresh list for the next
        // round. An entry already gone, such as the child of a node destroyed before it, gives a
        // null Ref and is skipped.
        auto behaviours = std::move(behaviourDestroyQueue_);
        behaviourDestroyQueue_.clear();
        for (const Ref<Behaviour>& ref : behaviours) {
            if (Behaviour* b = ref.get()) destroyBehaviourNow(b);
        }
        auto nodes = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (const Ref<Node>& ref : nodes) {
            if (Node* n = ref.get()) destroyNow(n);
        }
    }
}

// Order matters: the subtree is marked inactive, then gets onDisable() and onDestroy() while still
// attached to its parent, and only then is it detached and freed. In a scene that is not live the
// onDisable() pass is left out.
void Engine::destroyNow(Node* node) {
    node->destroyRequested_ = true;
    if (node->activeInHierarchy_) {
        node->activeSelf_ = false;
        node->refreshActiveInHierarchy();
        if (node->scene_ && node->scene_->live_) deactivateTree(node);
    }
    callDestroyHooks(node);
    std::unique_ptr<Node> owned = node->detach();
    owned.reset();
}

void Engine::callDestroyHooks(Node* node) {
    for (std::size_t i = 0; i < node->behaviours_.size(); ++i) {
        Behaviour* b = node->behaviours_[i].get();
        b->stopAllTasks();
        if (b->awoken_) {
            b->awoken_ = false;  // once only
            b->onDestroy();
        }
    }
    for (std::size_t i = 0; i < node->children_.size(); ++i) {
        callDestroyHooks(node->children_[i].get());
    }
}

void Engine::destroyBehaviourNow(Behaviour* b) {
    disableBehaviour(b, true);
    if (b->awoken_) {
        b->awoken_ = false;
        b->onDestroy();
    }
    auto& list = b->node_->behaviours_;
    // Erasing the owning pointer frees b, so nothing may use it after this line.
    std::erase_if(list, [b](const auto& p) { return p.get() == b; });
}

// --- scenes ---------------------------------------------------------------------------

void Engine::registerScene(std::string name, SceneBuilder builder) {
    builders_[std::move(name)] = std::move(builder);
}

void Engine::loadScene(const std::string& name) {
    if (!hasScene(name)) {
        Log::error("Scene '" + name + "' couldn't be loaded: no such scene");
        return;
    }
    // Several calls in one frame leave only the last name.
    pendingScene_ = name;
}

std::shared_ptr<SceneLoad> Engine::loadSceneAsync(const std::string& name) {
    auto load = std::make_shared<SceneLoad>();
    load->name = name;
    if (!hasScene(name)) {
        Log::error("Scene '" + name + "' couldn't be loaded: no such scene");
        return load;
    }
    // One background load is pending at a time; a newer request takes its place and restarts the
    // countdown.
    pendingAsync_ = load;
    asyncFramesLeft_ = kAsyncLoadFrames;
    return load;
}

void Engine::applySceneLoad() {
    // The end of the requesting frame already counts: 2 becomes 1 there and 0 one frame later,
    // when the switch happens. isDone is set after the switch, so awake() hooks of the new scene
    // run before it turns true.
    if (pendingAsync_ && --asyncFramesLeft_ <= 0) {
        auto load = std::move(pendingAsync_);
        pendingAsync_.reset();
        switchTo(load->name);
        load->isDone = true;
    }
    if (!pendingScene_.empty()) {
        // The name is taken out before switching, so a loadScene() call from the new scene's hooks
        // is kept for the next frame end.
        const std::string name = std::move(pendingScene_);
        pendingScene_.clear();
        switchTo(name);
    }
}

void Engine::switchTo(const std::string& name) {
    startScene(name, builders_.at(name));
}

Scene& Engine::startScene(const std::string& name, const SceneBuilder& builder) {
    active_->destroyAll();
    // Flushes what is still queued before the old scene is replaced, so its destroy hooks run
    // before the builder makes anything new.
    applyDestroys();
    active_ = std::make_unique<Scene>(*this, name);
    physicsAccumulator_ = 0;
    // The builder fills a scene that is not live yet; then every hook runs in tree order.
    if (builder) builder(*active_);
    active_->live_ = true;
    activateTree(active_->root());
    return *active_;
}

void Engine::keepAcrossSceneLoads(Node* node) {
    if (!node || node->scene_ == persistent_.get()) return;
    if (node->parent()) {
        Log::warning("Only top-level nodes survive scene loads: " + node->name() + " is a child");
        return;
    }
    // detach() hands over ownership. After owned is moved into the persistent root it is empty,
    // which is why the last call goes through node.
    std::unique_ptr<Node> owned = node->detach();
    if (!owned) return;
    owned->parent_ = persistent_->root();
    persistent_->root()->children_.push_back(std::move(owned));
    node->setSceneRecursive(persistent_.get());
}

}  // namespace platform
