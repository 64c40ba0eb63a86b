#pragma once

#include "kavex_audio/device_layer.hpp"

namespace kavex::sound {

/// Asks the sound server itself, because cubeb neither tells a monitor from a microphone nor gives up on
/// a server that hangs. Without a server there is no device.
[[nodiscard]] audio::Result<std::optional<audio::StreamConfig>> default_device(audio::Direction direction,
                                                                               Duration limit);

}  // namespace kavex::sound
