#pragma once
// The memory notice: before a story of the Memory type the battle tells the player that what
// follows is a memory, during the pause before it leaves for the story.

#include <functional>
#include <set>
#include <string>

#include "platform/node.h"
#include "story/story_library.h"

namespace Story {

/// The names of the library's full-screen stories of the Memory type.
std::set<std::string, std::less<>> MemoryStoryNames(const StoryLibrary& library);

/// Builds the notice on the canvas, hidden until the level driver shows it.
platform::Node* buildMemoryNotice(platform::Node* canvas);

}  // namespace Story
