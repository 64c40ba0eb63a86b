/*
 * Runs WebRTC's echo canceller on blocks of 10 ms. The speaker's sound goes in through render and
 * the microphone's through capture, which writes the cleaned block; render should come first, so
 * that the canceller knows a sound before its echo arrives. Each Aec3 owns one processor, which
 * learns from block to block.
 */
#include "aec3.hpp"

#include <mutex>
#include <vector>

#include <api/audio/echo_canceller3_factory.h>
#include <modules/audio_processing/include/audio_processing.h>
#include <rtc_base/logging.h>

namespace kavex::audio {

namespace {

// Until it has learnt the room, the library assumes an echo as loud as the speaker and mutes the user.
constexpr float assumed_echo_gain = 0.1F;

void silence_library() {
    rtc::LogMessage::LogToDebug(rtc::LS_NONE);
    rtc::LogMessage::SetLogToStderr(false);
}

webrtc::AudioProcessing* make_processor() {
    // The library's log settings hold for the whole process, so one call does for every processor.
    static std::once_flag silenced;
    std::call_once(silenced, silence_library);

    webrtc::EchoCanceller3Config tuning;
    tuning.ep_strength.default_gain = assumed_echo_gain;
    webrtc::AudioProcessing::Config config;
    config.echo_canceller.enabled = true;
    config.echo_canceller.enforce_high_pass_filtering = true;
    // release hands over the smart pointer's reference without dropping it; the deleter in Aec3
    // later gives it back through Release.
    return webrtc::AudioProcessingBuilder{}
        .SetConfig(config)
        .SetEchoControlFactory(std::make_unique<webrtc::EchoCanceller3Factory>(tuning))
        .Create()
        .release();
}

}  // namespace

Aec3::Aec3(int rate)
    : rate_(rate),
      processor_(make_processor(), [](webrtc::AudioProcessing* processor) { processor->Release(); }) {}

void Aec3::render(std::span<const std::int16_t> block) {
    const webrtc::StreamConfig mono{rate_, 1};
    // The library writes an output for this direction too, which nobody reads.
    std::vector<std::int16_t> unused(block.size());
    processor_->ProcessReverseStream(block.data(), mono, mono, unused.data());
}

bool Aec3::capture(std::span<const std::int16_t> block, std::span<std::int16_t> cancelled) {
    const webrtc::StreamConfig mono{rate_, 1};
    return processor_->ProcessStream(block.data(), mono, mono, cancelled.data()) ==
           webrtc::AudioProcessing::kNoError;
}

std::optional<int> Aec3::delay_ms() {
    const auto delay = processor_->GetStatistics().delay_ms;
    return delay ? std::optional{*delay} : std::nullopt;
}

}  // namespace kavex::audio
