/*
 * Derives the story clock from the engine's real time by subtracting the time spent in stops, and
 * looks up whether a level's story was watched. A running stop is counted down by the reads of
 * time() themselves.
 */
#include "story/story_clock.h"

#include <algorithm>

#include "persistence/saves/campaign_progress.h"
#include "platform/engine.h"

namespace Story::StoryStuff {
namespace {

float realNow() {
    return static_cast<float>(platform::Engine::current().time().realTime());
}

constexpr const char* kCampaignFile = "campaign.save";

}  // namespace

float time() {
    const float now = realNow();
    // With no earlier stops, a one-second stop set at 10 gives 10 for reads at 10.4 and 11.2, then
    // 10.3 at 11.5.
    if (stopTimeLeft > 0) {
        const float elapsed = now - lastGetTime;
        stopTimeLeft -= elapsed;
        totalStopTime += elapsed;
        lastGetTime = now;
    }
    return now - totalStopTime;
}

void StopTimeFor(float seconds) {
    stopTimeLeft = seconds;
    lastGetTime = realNow();
}

bool GetStoryWatched(int levelId) {
    if (!CampaignProgressSaver::currentSession) {
        CampaignProgressSaver::LoadCampaignSave(kCampaignFile);
    }
    if (!CampaignProgressSaver::currentSession) return false;
    const auto& watched = CampaignProgressSaver::currentSession->preLevelStoriesWatched;
    wasStoryWatched = watched && std::ranges::find(*watched, levelId) != watched->end();
    return *wasStoryWatched;
}

}  // namespace Story::StoryStuff
