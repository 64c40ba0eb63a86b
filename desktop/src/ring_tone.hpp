#pragma once

#include <cstdint>
#include <vector>

namespace kavex::desktop {

inline constexpr int ring_rate = 44100;

/// Three seconds of mono sound, made to be looped: a rising arpeggio, twice, and a rest.
std::vector<std::int16_t> ring_tone();

}  // namespace kavex::desktop
