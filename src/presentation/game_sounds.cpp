/*
 * Builds each sound as an array of float samples from sine waves, noise and envelopes. A request
 * enters through get, which looks in a cache, has make pick the generator by name on a miss,
 * scales the result down if it is too loud and stores it. Later requests for that name share the
 * same read-only clip. The generators keep no state between calls, so a clip comes out the same
 * each time it is built.
 */
#include "presentation/game_sounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>

#include "platform/log.h"

namespace GameSounds {
namespace {

constexpr int kRate = 44100;
constexpr float kTwoPi = 6.2831853f;

// A xorshift generator with a fixed seed, which must not be zero or it would return the same value
// for ever. The low 24 bits, 0 to 16777215, are divided to 0..2 and shifted to -1..1.
struct Noise {
    std::uint32_t state = 0x12345678u;
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state & 0xffffff) / 8388607.5f - 1.0f;
    }
};

std::shared_ptr<platform::AudioClip> clip(std::string name, float seconds) {
    auto c = std::make_shared<platform::AudioClip>();
    c->name = std::move(name);
    c->sampleRate = kRate;
    c->samples.assign(static_cast<std::size_t>(seconds * kRate), 0.0f);
    return c;
}

// A straight rise to 1 over attack seconds, then an exponential fall. Both parts equal 1 at t =
// attack, so the level does not jump; decay seconds later it is about 0.37.
float envelope(float t, float attack, float decay) {
    return t < attack ? t / attack : std::exp(-(t - attack) / decay);
}

std::shared_ptr<platform::AudioClip> shot() {
    auto c = clip("shot", 0.18f);
    Noise n;
    float phase = 0;
    for (std::size_t i = 0; i < c->samples.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // The phase is summed sample by sample because the pitch moves, from 900 Hz down to 216 Hz
        // at 0.18 s. Multiplying the changing frequency by t would make it fall twice as fast.
        phase += kTwoPi * (900 - 3800 * t) / kRate;
        const float square = std::sin(phase) > 0 ? 1.0f : -1.0f;
        c->samples[i] = (0.5f * square + 0.3f * n.next()) * envelope(t, 0.003f, 0.04f) * 0.6f;
    }
    return c;
}

std::shared_ptr<platform::AudioClip> laserHum() {
    // A whole number of cycles of each partial, so the loop joins without a click.
    auto c = clip("laserHum", 1.0f);
    for (std::size_t i = 0; i < c->samples.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // Six cycles fit the one-second clip exactly, so the wobble too is back at its start when
        // the loop repeats.
        const float wobble = 1 + 0.2f * std::sin(kTwoPi * 6 * t);
        c->samples[i] =
            (0.35f * std::sin(kTwoPi * 110 * t) + 0.2f * std::sin(kTwoPi * 220 * t) * wobble +
             0.08f * std::sin(kTwoPi * 330 * t)) *
            0.7f;
    }
    return c;
}

std::shared_ptr<platform::AudioClip> explosion() {
    auto c = clip("explosion", 1.2f);
    Noise n;
    float low = 0;
    for (std::size_t i = 0; i < c->samples.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // The share of new noise let through falls from 0.27 towards 0.02, so the rumble gets
        // duller as it dies away.
        const float cutoff = 0.02f + 0.25f * std::exp(-t * 4);
        low += (n.next() - low) * cutoff;
        // With t inside the bracket as well, the pitch heard is 60 - 60t: 60 Hz at the start and
        // 30 Hz at half a second.
        const float thump = std::sin(kTwoPi * (60 - 30 * t) * t) * std::exp(-t * 6);
        c->samples[i] = (low * 1.6f + thump * 0.6f) * envelope(t, 0.005f, 0.35f);
    }
    return c;
}

std::shared_ptr<platform::AudioClip> pickup() {
    auto c = clip("pickup", 0.3f);
    const std::array<float, 3> notes{880, 1108.7f, 1318.5f};
    for (std::size_t i = 0; i < c->samples.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // The clip lasts longer than three 0.08 s notes, so the index is capped and the last note
        // rings on. At t = 0.1, k is 1 and local is 0.02.
        const std::size_t k = std::min<std::size_t>(2, static_cast<std::size_t>(t / 0.08f));
        const float local = t - 0.08f * static_cast<float>(k);
        c->samples[i] = std::sin(kTwoPi * notes[k] * t) * envelope(local, 0.004f, 0.06f) * 0.45f;
    }
    return c;
}

std::shared_ptr<platform::AudioClip> click() {
    auto c = clip("click", 0.04f);
    for (std::size_t i = 0; i < c->samples.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        c->samples[i] = std::sin(kTwoPi * 2200 * t) * std::exp(-t * 180) * 0.5f;
    }
    return c;
}

std::shared_ptr<platform::AudioClip> sweep(std::string name, float from, float to) {
    auto c = clip(std::move(name), 0.5f);
    float phase = 0;
    const float len = 0.5f;
    for (std::size_t i = 0; i < c->samples.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // The pitch moves by equal ratios, not equal steps: from 900 to 180 Hz it passes about 402
        // Hz halfway, not 540.
        const float f = from * std::pow(to / from, t / len);
        phase += kTwoPi * f / kRate;
        const float fade = std::min(1.0f, std::min(t / 0.02f, (len - t) / 0.05f));
        c->samples[i] = (std::sin(phase) * 0.4f + std::sin(phase * 0.5f) * 0.2f) * fade;
    }
    return c;
}

std::shared_ptr<platform::AudioClip> noise() {
    auto c = clip("noise", 2.0f);
    Noise n;
    float pink = 0;
    for (auto& s : c->samples) {
        // A running average that keeps mostly the low part of the noise and makes it quiet, hence
        // the gain of 3 below.
        pink = pink * 0.97f + n.next() * 0.03f;
        s = pink * 3.0f;
    }
    return c;
}

// A loop of chords and an arpeggio; each note starts and ends inside the loop.
std::shared_ptr<platform::AudioClip> music(std::string name,
                                           const std::array<std::array<float, 3>, 4>& chords,
                                           float beat, float brightness) {
    const float bar = beat * 4;
    auto c = clip(std::move(name), bar * 4);
    for (std::size_t i = 0; i < c->samples.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // With a beat of 0.5 a bar is 2 s, so t = 5 gives bar 2 and inBar 1. The cap keeps the
        // index valid if rounding reaches 4 at the very end.
        const std::size_t b = std::min<std::size_t>(3, static_cast<std::size_t>(t / bar));
        const float inBar = t - bar * static_cast<float>(b);
        const auto& chord = chords[b];
        float pad = 0;
        for (float f : chord) pad += std::sin(kTwoPi * f * t) * 0.08f;
        // The pad fades at both ends of a bar, which hides the chord change and the loop point.
        pad *= std::min(1.0f, std::min(inBar / 0.2f, (bar - inBar) / 0.2f));
        // Eight half-beat steps per bar run through the chord as 0 1 2 0 1 2 0 1, an octave up.
        const std::size_t step = static_cast<std::size_t>(inBar / (beat / 2));
        const float inStep = inBar - (beat / 2) * static_cast<float>(step);
        const float note = chord[step % 3] * 2;
        const float arp =
            (std::sin(kTwoPi * note * t) + brightness * std::sin(kTwoPi * note * 2 * t)) *
            envelope(inStep, 0.005f, 0.09f) * 0.12f;
        const float bass = std::sin(kTwoPi * chord[0] * 0.5f * t) * 0.12f;
        c->samples[i] = pad + arp + bass;
    }
    return c;
}

std::shared_ptr<platform::AudioClip> make(std::string_view name) {
    if (name == "shot") return shot();
    if (name == "laserHum") return laserHum();
    if (name == "explosion") return explosion();
    if (name == "pickup") return pickup();
    if (name == "click") return click();
    if (name == "slowDown") return sweep("slowDown", 900, 180);
    if (name == "speedUp") return sweep("speedUp", 180, 900);
    if (name == "noise") return noise();
    if (name == "musicMenu") {
        return music("musicMenu",
                     {{{220, 261.6f, 329.6f},
                       {174.6f, 220, 261.6f},
                       {196, 246.9f, 293.7f},
                       {164.8f, 207.7f, 246.9f}}},
                     0.5f, 0.2f);
    }
    if (name == "musicBattle") {
        return music("musicBattle",
                     {{{146.8f, 174.6f, 220},
                       {130.8f, 164.8f, 196},
                       {116.5f, 146.8f, 174.6f},
                       {130.8f, 164.8f, 196}}},
                     0.3f, 0.6f);
    }
    return nullptr;
}

}  // namespace

// This list is separate from the chain in make, so a new sound has to be added to both.
std::vector<std::string_view> names() {
    return {"shot",     "laserHum", "explosion", "pickup",    "click",
            "slowDown", "speedUp",  "noise",     "musicMenu", "musicBattle"};
}

std::shared_ptr<const platform::AudioClip> get(std::string_view name) {
    // std::less<> lets find take the string_view without building a string.
    static std::map<std::string, std::shared_ptr<const platform::AudioClip>, std::less<>> cache;
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    std::shared_ptr<platform::AudioClip> made = make(name);
    if (made) {
        // Keep every clip below full scale so mixing never clips harshly.
        float peak = 0;
        for (float v : made->samples) peak = std::max(peak, std::abs(v));
        // Clips are only ever turned down: a peak of 1.8 halves every sample, while one of 0.5 is
        // left alone.
        if (peak > 0.9f) {
            for (float& v : made->samples) v *= 0.9f / peak;
        }
    }
    std::shared_ptr<const platform::AudioClip> c = made;
    // A failed name is not cached, so asking for it again logs again.
    if (!c) {
        platform::Log::warning("no sound named '" + std::string(name) + "'");
        return nullptr;
    }
    cache.emplace(std::string(name), c);
    return c;
}

}  // namespace GameSounds
