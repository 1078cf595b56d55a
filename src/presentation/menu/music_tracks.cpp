/*
 * Renders music from note tables into sample buffers and keeps the finished clips for the rest of
 * the run. A request by name looks in the cache first, then finds the score and renders it, either
 * on the calling thread for one track or on worker threads for several. Rendering computes each
 * sample from its time alone, apart from the drum noise, which carries a running state. The cache
 * has no lock and is touched by the calling thread, never by the workers, so requests must not
 * come from several threads at once.
 */
#include "presentation/menu/music_tracks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <future>
#include <map>
#include <string>

namespace music {
namespace {

constexpr int kRate = 44100;
constexpr float kTwoPi = 6.28318530718f;
constexpr std::size_t kTableSize = 4096;

// Sine by table: the tracks are long, and a debug build's std::sin per sample would cost the
// menu its first frame.
const std::array<float, kTableSize>& sineTable() {
    static const std::array<float, kTableSize> table = [] {
        std::array<float, kTableSize> t{};
        for (std::size_t i = 0; i < kTableSize; ++i) {
            t[i] = std::sin(kTwoPi * static_cast<float>(i) / kTableSize);
        }
        return t;
    }();
    return table;
}

// Phase in turns (0..1).
float sine(float phase) {
    // Subtracting the floor wraps negative phases as well: -0.25 becomes 0.75. A tiny negative
    // phase can round up to exactly 1, which would index one past the table; the remainder below
    // brings it back to entry 0.
    const float wrapped = phase - std::floor(phase);
    return sineTable()[static_cast<std::size_t>(wrapped * kTableSize) % kTableSize];
}

// Equal temperament around note 69 at 440 Hz: note 57 lies twelve semitones lower and gives 220
// Hz. Notes outside 0..127 are clamped, so a rest of -1 would sound as note 0 and has to be
// filtered out by the caller.
float midiToHz(int note) {
    static const std::array<float, 128> table = [] {
        std::array<float, 128> t{};
        for (std::size_t n = 0; n < t.size(); ++n) {
            t[n] = 440.0f * std::pow(2.0f, (static_cast<float>(n) - 69) / 12.0f);
        }
        return t;
    }();
    return table[static_cast<std::size_t>(std::clamp(note, 0, 127))];
}

/// One track: a tempo, one chord per bar (MIDI notes of a triad), a lead line of one note per
/// eighth (-1 rests) and how bright and busy it sounds.
struct Score {
    // Must point at text that lives for the whole run, as the string literals below do, because
    // trackNames hands out views of it.
    const char* name;
    float bpm;
    // The number of chords sets the length of the track.
    std::vector<std::array<int, 3>> chords;
    // Must not be empty, since render takes a remainder by its size. The scores below have 64
    // entries, eight bars of eight eighths; a shorter line would simply repeat.
    std::vector<int> lead;
    float brightness;
    bool drums;
};

const std::vector<Score>& scores() {
    static const std::vector<Score> all{
        // Calm, for the menu: A minor, F, C, G.
        {"Drift",
         84,
         {{57, 60, 64},
          {53, 57, 60},
          {48, 52, 55},
          {55, 59, 62},
          {57, 60, 64},
          {53, 57, 60},
          {50, 53, 57},
          {52, 56, 59}},
         {76, -1, 74, 72, -1, 69, -1, -1, 72, -1, 71, 69, -1, 67, -1, -1, 72, -1, 71, 67, -1, 64,
          -1, -1, 71, -1, 72, 74, -1, 71, -1, -1, 76, -1, 77, 76, -1, 74, -1, -1, 72, -1, 69, 72,
          -1, 74, -1, -1, 74, -1, 72, 69, -1, 65, -1, -1, 68, -1, 71, 74, -1, 76, -1, -1},
         0.15f,
         false},
        // On patrol: D minor, B flat, C, A, with drums.
        {"Patrol",
         112,
         {{50, 53, 57},
          {46, 50, 53},
          {48, 52, 55},
          {45, 49, 52},
          {50, 53, 57},
          {46, 50, 53},
          {43, 46, 50},
          {45, 49, 52}},
         {74, 74, -1, 77, -1, 76, 74, -1, 70, -1, 72, 74, -1, 72, 70, -1, 72, 72, -1, 76, -1, 74,
          72, -1, 73, -1, 76, 79, -1, 77, 76, -1, 74, -1, 77, 81, -1, 79, 77, -1, 74, -1, 70, 74,
          -1, 77, 74, -1, 70, -1, 74, 79, -1, 77, 74, -1, 73, 76, 79, 81, -1, 79, 76, -1},
         0.45f,
         true},
        // Far out: E minor, C, D, B minor, slow and wide.
        {"Nebula",
         70,
         {{52, 55, 59},
          {48, 52, 55},
          {50, 54, 57},
          {47, 50, 54},
          {52, 55, 59},
          {45, 48, 52},
          {47, 51, 54},
          {47, 51, 54}},
         {-1, -1, 79, -1, -1, -1, 78, -1, -1, -1, 76, -1, -1, -1, 74, -1, -1, -1, 74, -1, 76, -1,
          78, -1, -1, -1, 74, -1, -1, -1, 71, -1, -1, -1, 83, -1, -1, -1, 81, -1, -1, -1, 79, -1,
          76, -1, -1, -1, -1, -1, 78, -1, -1, -1, 75, -1, -1, -1, 71, -1, -1, -1, -1, -1},
         0.3f,
         false},
    };
    return all;
}

// Rises in a straight line to 1 during the attack, then decays exponentially. With attack 0.01 and
// decay 0.35 it is 0.5 at 0.005 seconds and about 0.37 at 0.36 seconds.
float envelope(float t, float attack, float decay) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

// A cheap repeatable noise for the drums.
struct Noise {
    // Must never be 0: the shifts and exclusive ors would then yield 0 for ever. render starts a
    // fresh generator per track, so a score sounds the same each time it is rendered.
    std::uint32_t state = 0x2545F491u;
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Maps the 32-bit state to the range -1..1.
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

std::shared_ptr<platform::AudioClip> render(const Score& score) {
    auto clip = std::make_shared<platform::AudioClip>();
    clip->name = score.name;
    clip->sampleRate = kRate;
    // At 84 beats a minute a beat lasts about 0.714 seconds and a bar about 2.857, so eight bars
    // come to roughly 22.9 seconds or 1,008,000 samples.
    const float beat = 60.0f / score.bpm;
    const float bar = beat * 4;
    const float eighth = beat / 2;
    const std::size_t bars = score.chords.size();
    const auto count = static_cast<std::size_t>(bar * static_cast<float>(bars) * kRate);
    clip->samples.resize(count);
    Noise noise;
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / kRate;
        // The limit keeps a rounding error near the end from reaching past the last chord.
        const std::size_t b = std::min(bars - 1, static_cast<std::size_t>(t / bar));
        const float inBar = t - bar * static_cast<float>(b);
        const auto& chord = score.chords[b];
        // Pad: the triad, swelling in and out with each bar.
        float pad = 0;
        // The second, quieter sine is slightly sharp, so the two drift in and out of phase: 220 Hz
        // against 220.66 Hz beats about twice in three seconds.
        for (int note : chord)
            pad += sine(midiToHz(note) * t) + 0.3f * sine(midiToHz(note) * 1.003f * t);
        // The level is 0 at both ends of a bar, rising over the first 0.4 seconds and falling over
        // the last 0.3, so the chord changes in silence and without a click.
        pad *= 0.045f * std::min(1.0f, std::min(inBar / 0.4f, (bar - inBar) / 0.3f));
        // Bass on the beats.
        const float inBeat = std::fmod(inBar, beat);
        // Plays the chord's first note an octave down, struck anew on each beat.
        const float bass =
            sine(midiToHz(chord[0] - 12) * t) * envelope(inBeat, 0.01f, 0.35f) * 0.16f;
        // Arpeggio on the eighths.
        const auto step = static_cast<std::size_t>(inBar / eighth);
        const float inStep = inBar - eighth * static_cast<float>(step);
        // Walks the triad an octave up as 0, 1, 2, 0, 1, 2, 0, 1 and starts over with the next
        // bar.
        const float arpHz = midiToHz(chord[step % 3] + 12);
        const float arp = (sine(arpHz * t) + score.brightness * sine(arpHz * 2 * t)) *
                          envelope(inStep, 0.004f, 0.12f) * 0.06f;
        // Lead: one note an eighth, held until the next note.
        const std::size_t leadStep = static_cast<std::size_t>(t / eighth) % score.lead.size();
        float lead = 0;
        std::size_t from = leadStep;
        float since = t - eighth * std::floor(t / eighth);
        // On a rest, steps back to the last written note and adds an eighth to its age per step,
        // so the note keeps decaying instead of being struck again. Two rests after a note, its
        // age is two eighths plus the time into the current one. The limit of four eighths ends
        // the search even in a line of nothing but rests, and the search wraps from the start of
        // the line to its end.
        while (score.lead[from] < 0 && since < 4 * eighth) {
            from = (from + score.lead.size() - 1) % score.lead.size();
            since += eighth;
        }
        if (score.lead[from] >= 0) {
            const float hz = midiToHz(score.lead[from]);
            const float vibrato = 1 + 0.004f * sine(5.5f * t);
            lead = (sine(hz * vibrato * t) + 0.25f * sine(hz * 3 * t)) *
                   envelope(since, 0.02f, 0.6f) * 0.09f;
        }
        float drums = 0;
        if (score.drums) {
            const float kickT = inBeat;
            // The kick's pitch starts near 140 Hz and drops quickly towards 50 Hz.
            drums += sine((50 + 90 * std::exp(-kickT * 30)) * kickT) *
                     envelope(kickT, 0.002f, 0.12f) * 0.22f;
            // Shifted by half a beat, so the hat strikes between the kicks: an eighth into the bar
            // the sum is one whole beat and the remainder 0.
            const float hatT = std::fmod(inBar + eighth, beat);
            drums += noise.next() * envelope(hatT, 0.001f, 0.03f) * 0.05f;
        }
        clip->samples[i] = std::clamp(pad + bass + arp + lead + drums, -1.0f, 1.0f);
    }
    return clip;
}

}  // namespace

std::vector<std::string_view> trackNames() {
    std::vector<std::string_view> names;
    for (const Score& s : scores()) names.emplace_back(s.name);
    return names;
}

namespace {

// The transparent comparison lets a string_view be looked up without building a string.
std::map<std::string, std::shared_ptr<const platform::AudioClip>, std::less<>>& cache() {
    static std::map<std::string, std::shared_ptr<const platform::AudioClip>, std::less<>> made;
    return made;
}

const Score* scoreOf(std::string_view name) {
    for (const Score& s : scores()) {
        if (name == s.name) return &s;
    }
    return nullptr;
}

}  // namespace

// An unknown name is not remembered. A known one missing from the cache is rendered before the
// call returns, so the caller waits for it.
std::shared_ptr<const platform::AudioClip> track(std::string_view name) {
    if (auto it = cache().find(name); it != cache().end()) return it->second;
    const Score* score = scoreOf(name);
    return score ? cache().emplace(std::string(name), render(*score)).first->second : nullptr;
}

std::vector<std::shared_ptr<const platform::AudioClip>> tracks(
    const std::vector<std::string>& names) {
    // The tables are built before the workers share them.
    sineTable();
    midiToHz(0);
    std::vector<std::pair<std::string, std::future<std::shared_ptr<platform::AudioClip>>>> work;
    for (const std::string& name : names) {
        const Score* score = scoreOf(name);
        // Unknown names get no worker here; the last loop turns them into null entries.
        if (!score || cache().count(name) != 0) continue;
        // A name listed twice would otherwise be rendered twice, as the cache is not filled until
        // the workers are done.
        const bool queued =
            std::any_of(work.begin(), work.end(), [&](const auto& w) { return w.first == name; });
        // The async policy forces a thread of its own; a deferred task would run one after another
        // in the loop below.
        if (!queued) work.emplace_back(name, std::async(std::launch::async, render, *score));
    }
    // Waits for the workers in order and fills the cache on the calling thread. An exception
    // thrown in a worker comes out of get here.
    for (auto& [name, clip] : work) cache().emplace(name, clip.get());
    std::vector<std::shared_ptr<const platform::AudioClip>> out;
    // Looks the names up again, so the result has one entry per requested name, in order, with
    // repeated names sharing a clip.
    for (const std::string& name : names) out.push_back(track(name));
    return out;
}

}  // namespace music
