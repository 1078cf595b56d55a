#pragma once
// The engine: clocks, random source, input, timed tasks, scenes and the frame loop.
//
// One engine exists at a time (the game's, or a test's); platform::engine() reaches it.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/task_scheduler.h"
#include "platform/time.h"

namespace platform {

using SceneBuilder = std::function<void(Scene&)>;

/// Progress of a scene loaded in the background.
struct SceneLoad {
    std::string name;
    bool isDone = false;
};

class Engine {
  public:
    explicit Engine(std::uint32_t seed = 0);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static bool exists() { return current_ != nullptr; }

    Time& time() { return time_; }
    Random& random() { return random_; }
    Input& input() { return input_; }
    TaskScheduler& tasks() { return tasks_; }

    /// Runs one whole frame of the given real length (see Behaviour for the order).
    void frame(float realSeconds);

    // --- scenes ------------------------------------------------------------------------
    void registerScene(std::string name, SceneBuilder builder);
    bool hasScene(const std::string& name) const { return builders_.count(name) != 0; }
    /// Replaces the active scene at the end of this frame. An unknown name logs an error
    /// and changes nothing.
    void loadScene(const std::string& name);
    /// The same, spread over the next frames: the new scene is built and started a few
    /// frames later, while the old one keeps running.
    std::shared_ptr<SceneLoad> loadSceneAsync(const std::string& name);
    Scene& activeScene() { return *active_; }
    /// Holds the nodes that survive scene loads.
    Scene& persistentScene() { return *persistent_; }
    /// Moves a top-level node (with its subtree) to the persistent scene.
    void keepAcrossSceneLoads(Node* node);
    /// Builds a scene from a builder at once, replacing the active one (tests, runners).
    Scene& startScene(const std::string& name, const SceneBuilder& builder);

    // --- destruction -------------------------------------------------------------------
    /// Destroys the node and its subtree at the end of the frame, or after delay seconds of
    /// game time.
    void destroy(Node* node, float delay = 0);
    void destroy(Behaviour* behaviour);

    // --- used by nodes and behaviours --------------------------------------------------
    void nodeActivated(Node* node);
    void nodeDeactivated(Node* node);
    void behaviourAdded(Behaviour* behaviour);
    void behaviourEnabledChanged(Behaviour* behaviour);
    std::size_t liveBehaviourCount() const { return live_.size() - liveHoles_; }

  private:
    friend class Scene;

    void runLiveHooks(void (Behaviour::*hook)());
    void runStarts();
    void physicsSteps();
    void endOfFrame();
    void applyDestroys();
    void destroyNow(Node* node);
    void destroyBehaviourNow(Behaviour* behaviour);
    void callDestroyHooks(Node* node);
    void applySceneLoad();
    void switchTo(const std::string& name);

    void activateTree(Node* node);
    void deactivateTree(Node* node);
    void enableBehaviour(Behaviour* b);
    void disableBehaviour(Behaviour* b, bool stopTasks);
    void compactLive();

    Time time_;
    Random random_;
    Input input_;
    TaskScheduler tasks_;
    std::map<std::string, SceneBuilder> builders_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;

    std::vector<Behaviour*> live_;  // awake, enabled and active, in order of enabling
    std::size_t liveHoles_ = 0;
    std::vector<Ref<Behaviour>> pendingStart_;
    std::vector<Ref<Behaviour>> startScratch_;
    std::vector<Ref<Node>> destroyQueue_;
    std::vector<Ref<Behaviour>> behaviourDestroyQueue_;
    struct DelayedDestroy {
        double dueTime;
        Ref<Node> node;
    };
    std::vector<DelayedDestroy> delayedDestroys_;
    double physicsAccumulator_ = 0;
    std::string pendingScene_;
    std::shared_ptr<SceneLoad> pendingAsync_;
    int asyncFramesLeft_ = 0;

    static inline Engine* current_ = nullptr;
};

inline Engine& engine() {
    return Engine::current();
}

}  // namespace platform
