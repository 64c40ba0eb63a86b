#include "echo.hpp"

#include <algorithm>
#include <cmath>
#include <mutex>

#include <api/audio/echo_canceller3_factory.h>
#include <modules/audio_processing/include/audio_processing.h>
#include <rtc_base/logging.h>

#include "kavex_base/log.hpp"

namespace kavex::audio {

namespace {

constexpr Logger logger{"kavex_audio::echo"};

// Until it has learnt the room, the library assumes an echo as loud as the speaker and mutes the user.
constexpr float assumed_echo_gain = 0.1F;
constexpr double audible_mean_square = 1e-5;
constexpr double least_energy = 1e-10;
constexpr std::size_t frames_a_second = call_rate / frame_size;

webrtc::StreamConfig call_format() {
    return webrtc::StreamConfig{call_rate, 1};
}

double mean_square(std::span<const Sample> samples) {
    constexpr double full_scale = 32768;
    std::int64_t sum = 0;
    for (const Sample sample : samples) sum += sample * sample;
    return static_cast<double>(sum) / (full_scale * full_scale) / static_cast<double>(samples.size());
}

void silence_library() {
    rtc::LogMessage::LogToDebug(rtc::LS_NONE);
    rtc::LogMessage::SetLogToStderr(false);
}

}  // namespace

void ProcessorRelease::operator()(webrtc::AudioProcessing* processor) const {
    processor->Release();
}

Processor make_processor() {
    static std::once_flag silenced;
    std::call_once(silenced, silence_library);

    webrtc::EchoCanceller3Config tuning;
    tuning.ep_strength.default_gain = assumed_echo_gain;
    webrtc::AudioProcessing::Config config;
    config.echo_canceller.enabled = true;
    config.echo_canceller.enforce_high_pass_filtering = true;
    return Processor{webrtc::AudioProcessingBuilder{}
                         .SetConfig(config)
                         .SetEchoControlFactory(std::make_unique<webrtc::EchoCanceller3Factory>(tuning))
                         .Create()
                         .release()};
}

EchoCanceller::EchoCanceller(std::shared_ptr<FarTap> tap)
    : processor_(make_processor()), tap_(std::move(tap)) {
    logger.info("echo: handling on (AEC3)");
}

EchoCanceller::~EchoCanceller() {
    logger.info("echo: end, {}", summary());
}

Samples EchoCanceller::process(std::span<const Sample> frame) {
    try {
        if (frame.size() == frame_size && !failed_) return cancel(frame);
    } catch (const std::exception&) {
        failed_ = true;
        logger.warn("echo: the canceller failed, the voice passes unchanged for the rest of the call");
    }
    return {frame.begin(), frame.end()};
}

Samples EchoCanceller::cancel(std::span<const Sample> frame) {
    const Samples far = tap_->drain();
    for (std::size_t at = 0; at < far.size(); at += block_size) {
        Block unused;
        processor_->ProcessReverseStream(&far[at], call_format(), call_format(), unused.data());
    }

    Samples cancelled(frame_size);
    for (std::size_t at = 0; at < frame_size; at += block_size) {
        cancel_block(frame.subspan(at, block_size), std::span{cancelled}.subspan(at, block_size));
    }

    if (!far.empty() && mean_square(far) > audible_mean_square) {
        ++far_active_frames_;
        near_energy_in_ += mean_square(frame);
        near_energy_out_ += mean_square(cancelled);
    }
    return cancelled;
}

void EchoCanceller::cancel_block(std::span<const Sample> block, std::span<Sample> cancelled) {
    const int status =
        processor_->ProcessStream(block.data(), call_format(), call_format(), cancelled.data());
    if (status != webrtc::AudioProcessing::kNoError) {
        std::ranges::copy(block, cancelled.begin());
        ++refused_blocks_;
    }
    // Asked after every block, because the library keeps its oldest unread report and drops newer ones.
    if (const auto delay = processor_->GetStatistics().delay_ms) delay_ms_ = *delay;
}

std::string EchoCanceller::summary() const {
    const double quieter_db =
        near_energy_in_ > 0 ? 10 * std::log10(near_energy_in_ / std::max(near_energy_out_, least_energy)) : 0;
    return fmt::format(
        "path {}, delay {}, microphone {:.1f} dB quieter while the caller spoke ({} s), refused {}",
        failed_ ? "failed, unchanged" : "AEC3", delay_ms_ ? fmt::format("{} ms", *delay_ms_) : "not found",
        quieter_db, far_active_frames_ / frames_a_second, refused_blocks_);
}

}  // namespace kavex::audio
