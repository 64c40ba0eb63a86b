#pragma once

#include "kavex_audio/devices.hpp"

namespace kavex::sound {

/// The devices of the desktop's sound server: PulseAudio, or PipeWire in its place. Nothing is
/// connected until a device is asked for, so the server may come and go.
audio::Devices system_devices();

}  // namespace kavex::sound
