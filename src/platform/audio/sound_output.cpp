/*
 * Mirrors the scenes' audio sources onto SDL_mixer channels once per frame. Each update gathers
 * the sources, ends channels that no longer match theirs, refreshes the volume of the rest, and
 * then starts one-shots and audible sources that have no channel. Clips are converted to 16-bit
 * stereo on first use, and the mixer's chunks point into that cached data. If the device cannot be
 * opened, a silent output takes over.
 */
#include "platform/audio/sound_output.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace platform {
namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 32;

// Walks the tree depth first and also returns disabled or stopped sources, so callers must filter
// them.
void collectSources(Node* n, std::vector<AudioSource*>& out) {
    for (const auto& b : n->behaviours()) {
        if (auto* s = dynamic_cast<AudioSource*>(b.get())) out.push_back(s);
    }
    for (const auto& c : n->children()) collectSources(c.get(), out);
}

float groupGain(const AudioMixer* mixer, const std::string& group) {
    if (!mixer) return 1;
    float db = 0;
    float gain = 1;
    // Multiplying gains adds decibels: a group at -20 dB under a global -20 dB gives 0.1 * 0.1 =
    // 0.01. A parameter the mixer does not expose leaves the gain unchanged.
    if (mixer->GetFloat(group, db)) gain *= AudioMixer::decibelsToGain(db);
    if (mixer->GetFloat("GlobalVolume", db)) gain *= AudioMixer::decibelsToGain(db);
    return gain;
}

class SilentOutput final : public SoundOutput {
  public:
    void update(Engine& engine, const AudioMixer*) override {
        std::vector<AudioSource*> sources;
        collectSources(engine.activeScene().root(), sources);
        collectSources(engine.persistentScene().root(), sources);
        // The result is discarded on purpose: without draining, each source's one-shot queue would
        // keep growing.
        for (AudioSource* s : sources) s->takeOneShots();
    }
    bool isSilent() const override { return true; }
    int playingChannels() const override { return 0; }
};

class MixerOutput final : public SoundOutput {
  public:
    ~MixerOutput() override {
        // Playback must halt before the chunks are freed, and the device closes before the cached
        // samples go, since members are destroyed after this body.
        Mix_HaltChannel(-1);
        for (auto& [ch, p] : playing_) {
            if (p.chunk) Mix_FreeChunk(p.chunk);
        }
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool start() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) != 0) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        Mix_AllocateChannels(kChannels);
        return true;
    }

    void update(Engine& engine, const AudioMixer* mixer) override {
        sources_.clear();
        collectSources(engine.activeScene().root(), sources_);
        collectSources(engine.persistentScene().root(), sources_);
        // Channels whose source is gone, stopped or sought elsewhere end.
        for (auto it = playing_.begin(); it != playing_.end();) {
            Playing& p = it->second;
            AudioSource* s = p.source.get();
            const bool finished = !Mix_Playing(it->first);
            // One-shots have no source, so only finishing ends them. For a source, a changed seek
            // count means Play, PlayDelayed or setTime was called; ending the channel here lets
            // the loop below start it again at the new time.
            const bool stale = p.source ? (!s || !s->isAudible() || s->clip.get() != p.clip ||
                                           s->seekCount() != p.seek || !s->isActiveAndEnabled())
                                        : false;
            if (finished || stale) {
                Mix_HaltChannel(it->first);
                if (p.chunk) Mix_FreeChunk(p.chunk);
                it = playing_.erase(it);
            } else {
                // Volumes are reapplied each frame so that mixer and source changes are heard
                // while playing. A one-shot keeps the volume it started with.
                if (s) Mix_Volume(it->first, volumeOf(s->volume * groupGain(mixer, s->mixerGroup)));
                ++it;
            }
        }
        for (AudioSource* s : sources_) {
            const float gain = groupGain(mixer, s->mixerGroup);
            // One-shots are taken before the checks below, so they play even when the source
            // itself is disabled or stopped.
            for (auto& [clip, scale] : s->takeOneShots())
                start(nullptr, *clip, 0, false, s->volume * scale * gain);
            if (!s->isActiveAndEnabled() || !s->isAudible() || !s->clip || onChannel(s)) continue;
            start(s, *s->clip, s->time(), s->loop, s->volume * gain);
        }
    }

    bool isSilent() const override { return false; }
    int playingChannels() const override { return Mix_Playing(-1); }

  private:
    // What one channel plays. The clip and seek count are those at the start, kept for comparison
    // with the source's current ones.
    struct Playing {
        Ref<AudioSource> source;
        const AudioClip* clip = nullptr;
        std::uint32_t seek = 0;
        Mix_Chunk* chunk = nullptr;  // a view into the cached samples
    };

    static int volumeOf(float v) {
        // Maps a gain to SDL_mixer's 0 to 128 scale: 0.5 becomes 64, and anything above 1 is
        // capped at 128.
        return std::clamp(static_cast<int>(std::lround(v * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
    }

    bool onChannel(const AudioSource* s) const {
        for (const auto& [ch, p] : playing_) {
            if (p.source == s) return true;
        }
        return false;
    }

    const std::vector<std::int16_t>& samplesOf(const AudioClip& clip) {
        // Map nodes do not move when others are inserted, so chunks already playing keep valid
        // sample pointers as more clips are cached.
        auto it = cache_.find(&clip);
        if (it == cache_.end()) it = cache_.emplace(&clip, toStereo16(clip)).first;
        return it->second;
    }

    void start(AudioSource* source, const AudioClip& clip, float from, bool loop, float volume) {
        const std::vector<std::int16_t>& data = samplesOf(clip);
        const std::size_t frames = data.size() / 2;
        // Counts stereo frames: 0.5 s is frame 22050, which begins at element 44100 of the
        // interleaved data. Negative times count as 0, and a position at or past the end starts
        // from the beginning.
        std::size_t offset = static_cast<std::size_t>(std::max(0.0f, from) * kRate);
        if (offset >= frames) offset = 0;
        // SDL_mixer does not copy these samples, so the cached vector must outlive the chunk. The
        // length is in bytes: 44100 frames take 44100 * 2 * 2 = 176400.
        Mix_Chunk* chunk = Mix_QuickLoad_RAW(
            reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(data.data() + offset * 2)),
            static_cast<Uint32>((frames - offset) * 2 * sizeof(std::int16_t)));
        if (!chunk) return;
        const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        // With all 32 channels busy the sound is dropped. A source is tried again next frame at
        // its current time, but a one-shot is lost.
        if (channel < 0) {
            Mix_FreeChunk(chunk);
            return;
        }
        Mix_Volume(channel, volumeOf(volume));
        // A channel can finish after this frame's sweep and be reused at once, so its old chunk is
        // freed before the entry is overwritten.
        if (auto old = playing_.find(channel); old != playing_.end()) {
            if (old->second.chunk) Mix_FreeChunk(old->second.chunk);
        }
        playing_[channel] = {source, &clip, source ? source->seekCount() : 0, chunk};
    }

    std::vector<AudioSource*> sources_;
    std::map<int, Playing> playing_;
    // Clips live as long as the game holds them; the converted samples are kept by address.
    std::map<const AudioClip*, std::vector<std::int16_t>> cache_;
};

}  // namespace

std::vector<std::int16_t> toStereo16(const AudioClip& clip) {
    std::vector<std::int16_t> out(clip.samples.size() * 2);
    for (std::size_t i = 0; i < clip.samples.size(); ++i) {
        const float v = std::clamp(clip.samples[i], -1.0f, 1.0f);
        // Scaling by 32767 keeps both ends within 16 bits: -1 becomes -32767, and 0.5 becomes
        // 16384 after rounding.
        const auto s = static_cast<std::int16_t>(std::lround(v * 32767));
        out[2 * i] = out[2 * i + 1] = s;
    }
    return out;
}

std::unique_ptr<SoundOutput> SoundOutput::silent() {
    return std::make_unique<SilentOutput>();
}

std::unique_ptr<SoundOutput> SoundOutput::open() {
    auto out = std::make_unique<MixerOutput>();
    if (out->start()) return out;
    Log::warning(std::string("no sound device, playing silently: ") + Mix_GetError());
    return silent();
}

}  // namespace platform
