#include "default_device.hpp"

#include <algorithm>

#include <pulse/pulseaudio.h>

#include "kavex_base/owned.hpp"

namespace kavex::sound {

namespace {

using Clock = std::chrono::steady_clock;
using Config = std::optional<audio::StreamConfig>;

// The server converts whatever a device has beyond these.
constexpr std::uint32_t max_rate = 192000;
constexpr std::uint16_t max_channels = 2;

audio::StreamConfig config_of(const pa_sample_spec& native) {
    return {.rate = std::min(native.rate, max_rate),
            .channels = std::min<std::uint16_t>(native.channels, max_channels),
            .format = native.format == PA_SAMPLE_S16NE ? audio::SampleFormat::I16 : audio::SampleFormat::F32};
}

void take_source(pa_context*, const pa_source_info* source, int, void* config) {
    // A monitor would let the caller hear the desktop's own sound.
    if (!source || source->monitor_of_sink != PA_INVALID_INDEX) return;
    *static_cast<Config*>(config) = config_of(source->sample_spec);
}

void take_sink(pa_context*, const pa_sink_info* sink, int, void* config) {
    if (sink) *static_cast<Config*>(config) = config_of(sink->sample_spec);
}

void hang_up(pa_context* context) {
    pa_context_disconnect(context);
    pa_context_unref(context);
}

/// False when the time ran out first.
bool run_while(pa_mainloop* loop, Clock::time_point deadline, auto waiting) {
    while (waiting()) {
        const auto left = std::chrono::ceil<std::chrono::microseconds>(deadline - Clock::now());
        if (left <= 0us || pa_mainloop_prepare(loop, static_cast<int>(left.count())) < 0) return false;
        if (pa_mainloop_poll(loop) < 0 || pa_mainloop_dispatch(loop) < 0) return false;
    }
    return true;
}

}  // namespace

audio::Result<Config> default_device(audio::Direction direction, Duration limit) {
    const auto deadline = Clock::now() + limit;
    const std::unexpected no_answer{"the sound server does not answer"};
    Config config;

    const Owned<pa_mainloop, pa_mainloop_free> loop{pa_mainloop_new()};
    if (!loop) return no_answer;
    const Owned<pa_context, hang_up> context{pa_context_new(pa_mainloop_get_api(loop.get()), "Kavex")};
    if (!context) return no_answer;
    if (pa_context_connect(context.get(), nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) return config;

    const auto state = [&] { return pa_context_get_state(context.get()); };
    if (!run_while(loop.get(), deadline, [&] { return state() < PA_CONTEXT_READY; })) return no_answer;

    const Owned<pa_operation, pa_operation_unref> question{
        direction == audio::Direction::Input
            ? pa_context_get_source_info_by_name(context.get(), "@DEFAULT_SOURCE@", take_source, &config)
            : pa_context_get_sink_info_by_name(context.get(), "@DEFAULT_SINK@", take_sink, &config)};
    const auto unanswered = [&] {
        return question && pa_operation_get_state(question.get()) == PA_OPERATION_RUNNING;
    };
    if (!run_while(loop.get(), deadline, unanswered)) return no_answer;
    return config;
}

}  // namespace kavex::sound
