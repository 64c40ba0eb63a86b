/*
 * Makes and measures the sounds of the tests: tones, spoken sentences, a simulated echo, and
 * simple figures for pitch and loudness. Speech comes in whole frames and its echo keeps that
 * length, so both can be cut by `frame_size`.
 */
#pragma once

#include <cmath>
#include <cstdio>
#include <numbers>
#include <span>

#include "kavex_audio/sample.hpp"
#include "kavex_base/owned.hpp"

namespace kavex::audio {

inline Samples tone(double hertz, std::size_t count, double rate = call_rate) {
    Samples samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double seconds = static_cast<double>(i) / rate;
        samples[i] = static_cast<Sample>(8000 * std::sin(2 * std::numbers::pi * hertz * seconds));
    }
    return samples;
}

/// `words` as espeak-ng speaks them, at the rate of a call.
inline Samples speech(const std::string& words) {
    // The 44 bytes of a WAV header, counted in samples.
    constexpr std::size_t header_samples = 22;
    constexpr std::size_t spoken_rate = 22050;
    // The shell gets the words in single quotes, so they must not contain an apostrophe.
    const Owned<FILE, pclose> speaker{popen(("espeak-ng --stdout '" + words + "'").c_str(), "r")};
    // Room for a minute; longer speech is cut there, shorter shrinks to what was read.
    Samples spoken(60 * spoken_rate);
    spoken.resize(std::fread(spoken.data(), sizeof(Sample), spoken.size(), speaker.get()));

    Samples samples;
    for (std::size_t i = 0; header_samples + i * spoken_rate / call_rate < spoken.size(); ++i) {
        // Takes the nearest earlier sample without smoothing: number 160 falls on 220.5 and reads
        // 220.
        samples.push_back(spoken[header_samples + i * spoken_rate / call_rate] / 2);
    }
    samples.resize(samples.size() / frame_size * frame_size);
    return samples;
}

inline Samples long_speech() {
    return speech(
        "Hello, it is me. I am calling about the flat on the second floor, the one with the balcony. "
        "Could we come and see it on Thursday afternoon, or would the weekend suit you better? "
        "My sister would like to come along, because she knows a great deal about old houses, "
        "and we could be there by half past three if the trains are running on time.");
}

/// What a microphone hears of `played`: the direct sound after 80 ms, and a weaker reflection.
inline Samples echo_in_a_room(const Samples& played) {
    constexpr std::size_t direct = samples_in(std::chrono::milliseconds{80});
    constexpr std::size_t reflected = samples_in(std::chrono::milliseconds{95});
    Samples heard(played.size());
    // Starting at the longer delay keeps both indices from going below 0. The two shares add up to
    // half, so the sum cannot overflow.
    for (std::size_t i = reflected; i < heard.size(); ++i) {
        heard[i] = static_cast<Sample>(0.4 * played[i - direct] + 0.1 * played[i - reflected]);
    }
    return heard;
}

/// The pitch of a pure tone, from how often it rises through zero.
inline double pitch(std::span<const Sample> samples, double rate = call_rate) {
    int rises = 0;
    // A pure tone rises through zero once a cycle, so rises divided by seconds give hertz.
    for (std::size_t i = 1; i < samples.size(); ++i) rises += samples[i - 1] < 0 && samples[i] >= 0;
    return rises * rate / static_cast<double>(samples.size());
}

inline double decibels(std::span<const Sample> samples) {
    // Starting from 1 keeps the logarithm finite for silence: 320 zeros give about -25. Levels are
    // relative to a sample value of 1, so a tone peaking at 8000 gives about 75.
    double energy = 1;
    for (const Sample sample : samples) energy += sample * sample;
    return 10 * std::log10(energy / static_cast<double>(samples.size()));
}

}  // namespace kavex::audio
