#pragma once
// What a scene object that starts an in-level dialogue asks of the story player.

#include <string_view>

class Dialogues {
  public:
    static constexpr std::string_view kServiceName = "Dialogues";
    virtual ~Dialogues() = default;

    /// Plays the named dialogue over the running level.
    virtual void PlayDialogue(std::string_view /*story*/) {}
};
