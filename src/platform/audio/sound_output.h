#pragma once
// The sound output: plays every audible audio source of the running scenes and their
// one-shots through SDL_mixer, at the source's volume times the mixer's group volume
// ("SFXVolume" or "MusicVolume") and "GlobalVolume". Headless runs use the silent output,
// which only drains the one-shots.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

class Engine;
class AudioMixer;
struct AudioClip;

class SoundOutput {
  public:
    /// The device output; falls back to the silent one (with a logged warning) when no audio
    /// device can be opened.
    static std::unique_ptr<SoundOutput> open();
    static std::unique_ptr<SoundOutput> silent();
    virtual ~SoundOutput() = default;
    /// Follows the sources of the engine's scenes; call once per frame after engine.frame().
    virtual void update(Engine& engine, const AudioMixer* mixer) = 0;
    virtual bool isSilent() const = 0;
    /// Channels playing now (0 for the silent output).
    virtual int playingChannels() const = 0;
};

/// 16-bit stereo samples of a mono clip at a gain, as the mixer plays them.
std::vector<std::int16_t> toStereo16(const AudioClip& clip);

}  // namespace platform
