/*
 * Takes the echo out of microphone frames and keeps score of how well that went. For each whole
 * frame, process drains the tap, renders that sound and then cancels the frame block by block.
 * Nothing but the tap is locked, so process and summary belong on one thread.
 */
#include "echo.hpp"

#include <algorithm>
#include <cmath>

#include "kavex_base/log.hpp"

namespace kavex::audio {

namespace {

constexpr Logger logger{"kavex_audio::echo"};

// 50 dB below full scale, or an RMS of about 104 out of 32768.
constexpr double audible_mean_square = 1e-5;
constexpr double least_energy = 1e-10;
constexpr std::size_t frames_a_second = call_rate / frame_size;

double mean_square(std::span<const Sample> samples) {
    constexpr double full_scale = 32768;
    std::int64_t sum = 0;
    for (const Sample sample : samples) sum += sample * sample;
    return static_cast<double>(sum) / (full_scale * full_scale) / static_cast<double>(samples.size());
}

}  // namespace

EchoCanceller::EchoCanceller(std::shared_ptr<FarTap> tap) : tap_(std::move(tap)) {
    logger.info("echo: handling on (AEC3)");
}

EchoCanceller::~EchoCanceller() {
    logger.info("echo: end, {}", summary());
}

Samples EchoCanceller::process(std::span<const Sample> frame) {
    try {
        if (frame.size() == frame_size && !failed_) return cancel(frame);
    } catch (const std::exception&) {
        // This is final: the tap is no longer drained from here on, and its own capacity bounds
        // it.
        failed_ = true;
        logger.warn("echo: the canceller failed, the voice passes unchanged for the rest of the call");
    }
    return {frame.begin(), frame.end()};
}

Samples EchoCanceller::cancel(std::span<const Sample> frame) {
    const Samples far = tap_->drain();
    for (std::size_t at = 0; at < far.size(); at += block_size) {
        processor_.render(std::span{far}.subspan(at, block_size));
    }

    Samples cancelled(frame_size);
    for (std::size_t at = 0; at < frame_size; at += block_size) {
        cancel_block(frame.subspan(at, block_size), std::span{cancelled}.subspan(at, block_size));
    }

    // The test for empty must come first, as mean_square divides by the size. The user's own voice
    // counts in both sums and pulls the figure towards 0 dB.
    if (!far.empty() && mean_square(far) > audible_mean_square) {
        ++far_active_frames_;
        near_energy_in_ += mean_square(frame);
        near_energy_out_ += mean_square(cancelled);
    }
    return cancelled;
}

void EchoCanceller::cancel_block(std::span<const Sample> block, std::span<Sample> cancelled) {
    if (!processor_.capture(block, cancelled)) {
        // cancelled starts out as zeros, so the user's voice is put back as it was heard.
        std::ranges::copy(block, cancelled.begin());
        ++refused_blocks_;
    }
    if (const auto delay = processor_.delay_ms()) delay_ms_ = delay;
}

std::string EchoCanceller::summary() const {
    // Energies of 0.5 in and 0.005 out give 20 dB; the floor avoids a division by zero when the
    // output is silent.
    const double quieter_db =
        near_energy_in_ > 0 ? 10 * std::log10(near_energy_in_ / std::max(near_energy_out_, least_energy)) : 0;
    return fmt::format(
        "path {}, delay {}, microphone {:.1f} dB quieter while the caller spoke ({} s), refused {}",
        failed_ ? "failed, unchanged" : "AEC3", delay_ms_ ? fmt::format("{} ms", *delay_ms_) : "not found",
        quieter_db, far_active_frames_ / frames_a_second, refused_blocks_);
}

}  // namespace kavex::audio
