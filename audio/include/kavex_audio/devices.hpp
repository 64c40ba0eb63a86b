#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "kavex_audio/device_layer.hpp"
#include "kavex_audio/far_tap.hpp"
#include "kavex_audio/jitter.hpp"

/// The default microphone and speaker. A start returns once the stream runs or has failed, within a few
/// seconds; dropping the handle stops the stream.
namespace kavex::audio {

using Devices = std::shared_ptr<DeviceLayer>;

/// Takes `frame_size` samples, and whether the device gave anything but zeros for them. It is called on
/// the system's audio thread and must not block. Should the system hang, it may outlive its `Capture`.
using FrameSink = std::move_only_function<void(Samples frame, bool nonzero)>;

/// Whether there is a microphone; nothing when the system does not tell promptly.
[[nodiscard]] std::optional<bool> has_microphone(DeviceLayer& devices);

class StreamThread;

class Capture {
public:
    /// With a tap, the echo of what went through it is taken out of the frames.
    [[nodiscard]] static Result<Capture> start_monitored(Devices devices, std::shared_ptr<FarTap> tap,
                                                         FrameSink sink);

private:
    explicit Capture(std::shared_ptr<StreamThread> thread) : thread_(std::move(thread)) {}

    std::shared_ptr<StreamThread> thread_;
};

class Playback {
public:
    [[nodiscard]] static Result<Playback> start(Devices devices, std::shared_ptr<Jitter> jitter);

    /// The tap, if there is one, gets every block that is played.
    [[nodiscard]] static Result<Playback> start_tapped(Devices devices, std::shared_ptr<Jitter> jitter,
                                                       std::shared_ptr<FarTap> tap);

    /// Plays a mono `sound` of `rate` Hz over and over.
    [[nodiscard]] static Result<Playback> start_loop(Devices devices, Samples sound, std::uint32_t rate);

private:
    explicit Playback(std::shared_ptr<StreamThread> thread) : thread_(std::move(thread)) {}

    [[nodiscard]] static Result<Playback> open(Devices devices, std::uint32_t rate,
                                               std::move_only_function<Block()> source);

    std::shared_ptr<StreamThread> thread_;
};

}  // namespace kavex::audio
