/*
 * Synthesises the ring as 16-bit samples: two runs of the same three rising notes, mixed and
 * followed by silence. Notes overlap, so they are summed as floats first and limited only at the
 * end.
 */
#include "ring_tone.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace kavex::desktop {
namespace {

struct Note {
    float pitch;  ///< Radians a second.
    std::size_t first_sample;
};

constexpr float e5 = 4142.2529F;
constexpr float g5 = 4925.9546F;
constexpr float b5 = 6206.3423F;
// Starts are counted in samples, so another ring_rate would change the rhythm but not the pitch.
// The last note ends at 48510 + 27342 = 75852, which must not exceed tone_samples.
constexpr auto notes =
    std::to_array<Note>({{e5, 0}, {g5, 7497}, {b5, 14994}, {e5, 33516}, {g5, 41013}, {b5, 48510}});

constexpr std::size_t tone_samples = 3 * ring_rate;
constexpr std::size_t note_samples = 27342;

/// A struck bell: a quick rise and a long decay, faded out so that the note ends without a click.
float sample_of(const Note& note, std::size_t index) {
    constexpr float rise_seconds = 0.008F;
    constexpr float decay_per_second = 6;
    constexpr float loudness = 0.34F;

    const float t = static_cast<float>(index) / ring_rate;
    const float fade = 1 - static_cast<float>(index) / note_samples;
    // The fade falls in a straight line, to one half at sample 13671, while the rise reaches full
    // level after 8 ms.
    const float envelope = fade * std::exp(-decay_per_second * t) * std::min(t / rise_seconds, 1.0F);
    const float phase = note.pitch * t;
    return envelope * (std::sin(phase) + 0.35F * std::sin(2 * phase) + 0.12F * std::sin(3 * phase)) *
           loudness;
}

}  // namespace

std::vector<std::int16_t> ring_tone() {
    std::vector<float> mix(tone_samples);
    for (const Note& note : notes) {
        for (std::size_t i = 0; i < note_samples; ++i) mix[note.first_sample + i] += sample_of(note, i);
    }
    std::vector<std::int16_t> samples(tone_samples);
    std::ranges::transform(mix, samples.begin(), [](float level) {
        // One note can near 0.34 * 1.47 = 0.5 and three may sound together, so the sum is clamped
        // before a conversion that could not hold it.
        return static_cast<std::int16_t>(std::clamp(level, -1.0F, 1.0F) * 32767);
    });
    return samples;
}

}  // namespace kavex::desktop
