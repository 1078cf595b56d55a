#pragma once
// What a passed campaign level asks of the scene when the next level opens with a story.

#include <string_view>

class StoryTransition {
  public:
    static constexpr std::string_view kServiceName = "StoryTransition";
    virtual ~StoryTransition() = default;

    /// Leaves the battle for the story scene: build mode off, shuttle mode, time back to full
    /// speed, the transition closing from the centre.
    virtual void LeaveForStory() {}
};
