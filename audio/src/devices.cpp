/*
 * Opens the default microphone and speaker. Each start packs its devices and callbacks into a job
 * for StreamThread, which picks the device, checks its format and starts the stream; the returned
 * handle shares that thread. Microphone passes sound on to the sink, and Speaker draws blocks from
 * a source. The ways to start a Playback differ in that source and its rate.
 */
#include "kavex_audio/devices.hpp"

#include "kavex_base/log.hpp"

#include "formats.hpp"
#include "microphone.hpp"
#include "speaker.hpp"
#include "stream_thread.hpp"

namespace kavex::audio {

namespace {

constexpr Logger logger{"kavex_audio::devices"};

constexpr Duration pick_limit = 3s;
// Short, because a call asks every second while its microphone is silent.
constexpr Duration probe_limit = 500ms;

std::string_view device_name(Direction direction) {
    return direction == Direction::Input ? "microphone" : "speaker";
}

// The two layers of pick fail differently: an error is passed on, while an empty optional means
// there is no such device. The checks protect the format conversions, which treat an unknown
// format as F32 and divide by the channel count.
Result<StreamConfig> usable_config(DeviceLayer& devices, Direction direction) {
    const auto name = device_name(direction);
    const auto picked = devices.pick(direction, pick_limit);
    if (!picked) return std::unexpected{picked.error()};
    if (!*picked) return std::unexpected{fmt::format("no {}", name)};

    const auto [rate, channels, format] = **picked;
    logger.info("{}: {} Hz, {} channels, {}", name, rate, channels, name_of(format));
    if (!is_supported(format)) {
        return std::unexpected{fmt::format("{} format {} is not supported", name, name_of(format))};
    }
    if (rate == 0 || channels == 0) {
        return std::unexpected{
            fmt::format("{} of {} Hz, {} channels is not supported", name, rate, channels)};
    }
    return **picked;
}

DeviceLayer::Complain log_errors(Direction direction) {
    return
        [direction](std::string_view error) { logger.warn("{} stream: {}", device_name(direction), error); };
}

DeviceLayer::Started build_in(DeviceLayer& devices, std::shared_ptr<FarTap> tap, FrameSink sink) {
    const auto config = usable_config(devices, Direction::Input);
    if (!config) return std::unexpected{config.error()};
    Microphone microphone{*config, std::move(tap), std::move(sink)};
    return devices.start_input(*config, std::move(microphone), log_errors(Direction::Input));
}

DeviceLayer::Started build_out(DeviceLayer& devices, std::uint32_t rate, Speaker::Source source) {
    const auto config = usable_config(devices, Direction::Output);
    if (!config) return std::unexpected{config.error()};
    Speaker speaker{*config, rate, std::move(source)};
    return devices.start_output(*config, std::move(speaker), log_errors(Direction::Output));
}

}  // namespace

// Looks only for a device: true does not promise that its format is supported, and a failed or
// late answer gives nothing rather than false.
std::optional<bool> has_microphone(DeviceLayer& devices) {
    const auto picked = devices.pick(Direction::Input, probe_limit);
    if (!picked) return std::nullopt;
    return picked->has_value();
}

Result<Capture> Capture::start_monitored(Devices devices, std::shared_ptr<FarTap> tap, FrameSink sink) {
    auto thread = StreamThread::start(
        [devices = std::move(devices), tap = std::move(tap), sink = std::move(sink)]() mutable {
            return build_in(*devices, std::move(tap), std::move(sink));
        });
    if (!thread) return std::unexpected{thread.error()};
    return Capture{std::move(*thread)};
}

Result<Playback> Playback::start(Devices devices, std::shared_ptr<Jitter> jitter) {
    return start_tapped(std::move(devices), std::move(jitter), nullptr);
}

Result<Playback> Playback::start_tapped(Devices devices, std::shared_ptr<Jitter> jitter,
                                        std::shared_ptr<FarTap> tap) {
    return open(std::move(devices), call_rate, [jitter = std::move(jitter), tap = std::move(tap)] {
        const Block block = jitter->pull();
        // The tap gets the very block that is returned, silence included, so the canceller
        // compares the microphone with what was handed out for playing.
        if (tap) tap->push(block);
        return block;
    });
}

Result<Playback> Playback::start_loop(Devices devices, Samples sound, std::uint32_t rate) {
    // With an empty sound the modulo below would divide by zero.
    if (sound.empty() || rate == 0) return std::unexpected{"nothing to play"};
    return open(std::move(devices), rate, [sound = std::move(sound), played = 0UZ]() mutable {
        Block block;
        // played runs on across blocks, so the loop has no seam: with a sound of 100 samples the
        // first block ends at index 59 and the next begins at 60.
        for (Sample& sample : block) sample = sound[played++ % sound.size()];
        return block;
    });
}

Result<Playback> Playback::open(Devices devices, std::uint32_t rate, Speaker::Source source) {
    // The job holds its own share of the devices, so the reference given to build_out stays valid
    // while it runs.
    auto thread =
        StreamThread::start([devices = std::move(devices), rate, source = std::move(source)]() mutable {
            return build_out(*devices, rate, std::move(source));
        });
    if (!thread) return std::unexpected{thread.error()};
    return Playback{std::move(*thread)};
}

}  // namespace kavex::audio
