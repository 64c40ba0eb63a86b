#pragma once

#include <cmath>
#include <numbers>
#include <span>

#include "kavex_audio/sample.hpp"

namespace kavex::audio {

inline Samples tone(double hertz, std::size_t count, double rate = call_rate) {
    Samples samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double seconds = static_cast<double>(i) / rate;
        samples[i] = static_cast<Sample>(8000 * std::sin(2 * std::numbers::pi * hertz * seconds));
    }
    return samples;
}

/// The pitch of a pure tone, from how often it rises through zero.
inline double pitch(std::span<const Sample> samples, double rate = call_rate) {
    int rises = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) rises += samples[i - 1] < 0 && samples[i] >= 0;
    return rises * rate / static_cast<double>(samples.size());
}

inline double decibels(std::span<const Sample> samples) {
    double energy = 1;
    for (const Sample sample : samples) energy += sample * sample;
    return 10 * std::log10(energy / static_cast<double>(samples.size()));
}

}  // namespace kavex::audio
