#pragma once
// The game's stories and dialogues, read from content/stories/: one file per story, named by
// the file (boss1.meeting.json is the story "boss1.meeting"). A file holds
//   {"type": "Memory" | "OracleTalk" | "Dialogue", "nextScene": "Main",
//    "frames": [{"sprite": SHAPE, "lines": [{"ru": TEXT, "en": TEXT, "duration": SECONDS}]}]}
// where a line without a duration waits for a tap. Every problem is reported as
// "stories/FILE:LINE: message" and its story is left out.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "story/story_model.h"

namespace Story {

class StoryLibrary {
  public:
    /// Reads every stories/*.json of the content folder. knownSprite tells whether a shape of
    /// that name exists; without it sprites are not checked.
    void load(const std::string& contentDir, std::vector<std::string>& errors,
              const std::function<bool(std::string_view)>& knownSprite = {});
    /// Takes one file's text (name as shown in messages, story name its stem).
    void add(const std::string& fileName, const std::string& text, std::vector<std::string>& errors,
             const std::function<bool(std::string_view)>& knownSprite = {});

    /// The story of that name, or null.
    const StoryContainer* find(std::string_view name) const;
    const std::map<std::string, StoryContainer, std::less<>>& stories() const { return stories_; }

  private:
    std::map<std::string, StoryContainer, std::less<>> stories_;
};

/// The game's library, read from the content folder on first use (problems go to the log).
const StoryLibrary& stories();

}  // namespace Story
